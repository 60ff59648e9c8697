/*
 * Works out where a scroll bar's arrows, track and thumb lie, names the part under a point and
 * turns a dragged point back into a position. Both public layout functions go through LayOut,
 * which measures along the bar so that one calculation serves both directions. ScrollBarPartAt and
 * ScrollBarPositionAt read the finished layout, so they need one made from the current bar and
 * state. An empty thumb marks a bar with nothing to drag.
 */
#include "platform/ScrollBarLayout.h"

#include <algorithm>

namespace {
// Lengths along the bar: its start, its length and its width across.
int Start(const CRect& r, bool vertical) {
    return vertical ? r.top : r.left;
}
int Length(const CRect& r, bool vertical) {
    return vertical ? r.Height() : r.Width();
}
int Across(const CRect& r, bool vertical) {
    return vertical ? r.Width() : r.Height();
}
// The part of the bar from offset a to offset b along it.
CRect Piece(const CRect& bar, bool vertical, int a, int b) {
    return vertical ? CRect(bar.left, bar.top + a, bar.right, bar.top + b)
                    : CRect(bar.left + a, bar.top, bar.left + b, bar.bottom);
}

// For a bar 17 wide and 200 long with positions 0 to 3, the arrows take 17 each and the track is
// 166. The thumb is 166 / 4 = 41 long, and position 2 puts it at 2 * 125 / 3 = 83 along the track.
ScrollBarLayout LayOut(const CRect& bar, const ScrollBarState& state, bool vertical, int arrow,
                       int minThumb, bool oneCellThumb) {
    ScrollBarLayout l;
    l.bar = bar;
    l.vertical = vertical;
    const int length = Length(bar, vertical);
    // On a short bar the arrows share the length: at 10 pixels an arrow of 17 shrinks to 5 and the
    // track is empty.
    arrow = std::clamp(arrow, 0, length / 2);
    l.first = Piece(bar, vertical, 0, arrow);
    l.last = Piece(bar, vertical, length - arrow, length);
    l.track = Piece(bar, vertical, arrow, length - arrow);
    const int track = length - 2 * arrow;
    const long long range = static_cast<long long>(state.maxPos) - state.minPos;
    // Returns with the arrows and track set but no thumb; this also keeps the divisions below from
    // a zero range.
    if (range <= 0 || track < minThumb || track <= 0) {
        return l;
    }
    const int thumb =
        oneCellThumb ? minThumb : std::max(minThumb, static_cast<int>(track / (range + 1)));
    const long long pos = std::clamp<long long>(state.pos - state.minPos, 0, range);
    if (oneCellThumb) {
        // The thumb's cell among the track's cells.
        const int cells = track / minThumb;
        // Rounds down as ThumbIndex in ScreenComposer.cpp does, so the thumb found by the mouse is
        // the one drawn on the cells.
        const int index = static_cast<int>(pos * (cells - 1) / range);
        l.thumb = Piece(bar, vertical, arrow + index * minThumb, arrow + (index + 1) * minThumb);
        return l;
    }
    const int offset = static_cast<int>(pos * (track - thumb) / range);
    l.thumb = Piece(bar, vertical, arrow + offset, arrow + offset + thumb);
    return l;
}
} // namespace

ScrollBarLayout LayOutPixelScrollBar(const CRect& bar, const ScrollBarState& state, bool vertical) {
    const int side = Across(bar, vertical);
    // No thumb on a track shorter than a square: the arrows are all there is room for.
    ScrollBarLayout l = LayOut(bar, state, vertical, side, std::max(1, side / 2), false);
    if (Length(l.track, vertical) <= side) {
        l.thumb = CRect();
    }
    return l;
}

ScrollBarLayout LayOutCellScrollBar(const CRect& bar, const ScrollBarState& state, bool vertical) {
    const int cell = vertical ? kCellHeight : kCellWidth;
    return LayOut(bar, state, vertical, cell, cell, true);
}

ScrollBarPart ScrollBarPartAt(const ScrollBarLayout& l, CPoint point) {
    if (!l.bar.PtInRect(point)) {
        return ScrollBarPart::None;
    }
    if (l.first.PtInRect(point)) {
        return ScrollBarPart::LineUp;
    }
    if (l.last.PtInRect(point)) {
        return ScrollBarPart::LineDown;
    }
    // Without a thumb there is no page up or page down either, so the track does not react.
    if (l.thumb.IsRectEmpty()) {
        return ScrollBarPart::None;
    }
    if (l.thumb.PtInRect(point)) {
        return ScrollBarPart::Thumb;
    }
    const int at = l.vertical ? point.y : point.x;
    return at < Start(l.thumb, l.vertical) ? ScrollBarPart::PageUp : ScrollBarPart::PageDown;
}

int ScrollBarPositionAt(const ScrollBarLayout& l, const ScrollBarState& state, CPoint point,
                        int grab) {
    const long long range = static_cast<long long>(state.maxPos) - state.minPos;
    const int free = Length(l.track, l.vertical) - Length(l.thumb, l.vertical);
    // With no range or no room to move, the position stays as it is, and the division below is
    // avoided.
    if (range <= 0 || free <= 0) {
        return state.pos;
    }
    const int at = (l.vertical ? point.y : point.x) - grab - Start(l.track, l.vertical);
    // Dragging past either end holds the thumb at that end. Adding half of free undoes the
    // rounding down in LayOut: offset 83 of 125 with a range of 3 gives (249 + 62) / 125 = 2,
    // where plain division would give 1 and make the thumb slip back when it is grabbed.
    const int offset = std::clamp(at, 0, free);
    // The nearest position to that offset.
    return state.minPos + static_cast<int>((offset * range + free / 2) / free);
}
