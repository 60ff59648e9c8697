#pragma once

// Where the parts of a scroll bar lie: the two arrow buttons at its ends, the
// track between them and the thumb on it, which shows where the position
// stands in the range. A pixel device draws its bars from this layout and the
// mouse finds the part under it with the same numbers; on character cells each
// arrow and the thumb are one cell.

#include "platform/WindowImpl.h"
#include "platform/backends/Backend.h"

enum class ScrollBarPart { None, LineUp, LineDown, PageUp, PageDown, Thumb };

struct ScrollBarLayout {
    CRect bar;
    CRect first; // the arrow at the top (or left)
    CRect last;  // the arrow at the bottom (or right)
    CRect track; // between the arrows
    CRect thumb; // empty when the track has no room for one
    bool vertical = true;
};

// A bar of pixels: square arrow buttons, a thumb as long as the part of the
// range in view (at least half the bar's width).
ScrollBarLayout LayOutPixelScrollBar(const CRect& bar, const ScrollBarState& state, bool vertical);
// A bar of whole cells (cell pixels): one cell an arrow, one cell the thumb.
ScrollBarLayout LayOutCellScrollBar(const CRect& bar, const ScrollBarState& state, bool vertical);

ScrollBarPart ScrollBarPartAt(const ScrollBarLayout& layout, CPoint point);

// The position that puts the thumb's leading edge at point minus grab (the
// distance from that edge at which the thumb was taken), within the range.
int ScrollBarPositionAt(const ScrollBarLayout& layout, const ScrollBarState& state, CPoint point,
                        int grab);
