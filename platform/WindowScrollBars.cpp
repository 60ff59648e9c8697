/*
 * Turns the mouse on a window's own scroll bars into scroll messages. Press finds the bar and part
 * under the pointer and keeps them in one shared record, which Drag reads to report thumb moves
 * and Release clears. The layout is computed anew on each call, so it follows the window's current
 * size and range. No scroll position is stored in the window here: its message handler has to do
 * that.
 */
#include "platform/WindowScrollBars.h"

#include "platform/Desktop.h"

namespace scrollbars {
namespace {
// Rounds down where plain division rounds towards zero: FloorDiv(-1, 8) is -1, not 0. The divisor
// must be positive.
int FloorDiv(int a, int b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// The cells whose centre pixel the rectangle covers, as the cell renderer
// draws a bar, back in pixels.
CRect SnapToCells(const CRect& r) {
    // Negating twice turns the floor into a ceiling. Were cells 8 wide, a rectangle from 5 to 20
    // would give col0 = 1 and col1 = 2, so only the cell from 8 to 16, whose centre 12 is covered.
    const int col0 = -FloorDiv(-(r.left - kCellWidth / 2), kCellWidth);
    const int col1 = FloorDiv(r.right - 1 - kCellWidth / 2, kCellWidth) + 1;
    const int row0 = -FloorDiv(-(r.top - kCellHeight / 2), kCellHeight);
    const int row1 = FloorDiv(r.bottom - 1 - kCellHeight / 2, kCellHeight) + 1;
    // When no centre is covered the far edge falls back to the near one, giving an empty
    // rectangle.
    return {col0 * kCellWidth, row0 * kCellHeight, std::max(col0, col1) * kCellWidth,
            std::max(row0, row1) * kCellHeight};
}

ScrollBarState& StateOf(HWND w, int bar) {
    return bar == SB_VERT ? w->vscroll : w->hscroll;
}

UINT MessageOf(int bar) {
    return bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
}

// The bar a press was taken on, while the button is held.
struct Held {
    HWND window = nullptr;
    int bar = SB_VERT;
    bool thumb = false;
    int grab = 0; // from the thumb's leading edge to where it was taken
    int pos = 0;  // the position the thumb was last dragged to
};

std::optional<Held>& Current() {
    static std::optional<Held> held;
    return held;
}

void Send(HWND w, int bar, UINT code, int pos = 0) {
    // The code takes the low word and the position the high word, as CWnd::WindowProc unpacks
    // them; lParam 0 means no scroll bar control.
    wintree::Send(w, MessageOf(bar), MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(pos)),
                  0);
}
} // namespace

std::optional<ScrollBarLayout> LayoutOf(HWND w, int bar) {
    const ScrollBarState& state = StateOf(w, bar);
    if (!state.Shown()) {
        return std::nullopt;
    }
    const bool vertical = bar == SB_VERT;
    const CRect client = w->ClientScreenRect();
    const PixelDevice* pixels = Desktop::Get().Pixels();
    const int size =
        pixels != nullptr ? pixels->ScrollBarSize() : (vertical ? kCellWidth : kCellHeight);
    // The bar lies just outside the client area, so with both bars shown the corner between them
    // belongs to neither.
    const CRect rect = vertical
                           ? CRect(client.right, client.top, client.right + size, client.bottom)
                           : CRect(client.left, client.bottom, client.right, client.bottom + size);
    if (pixels != nullptr) {
        return LayOutPixelScrollBar(rect, state, vertical);
    }
    return LayOutCellScrollBar(SnapToCells(rect), state, vertical);
}

bool Press(HWND w, CPoint screen) {
    Current().reset();
    for (const int bar : {SB_VERT, SB_HORZ}) {
        const std::optional<ScrollBarLayout> layout = LayoutOf(w, bar);
        if (!layout || !layout->bar.PtInRect(screen)) {
            continue;
        }
        // Starting from the current position keeps Drag silent until the thumb reaches a different
        // one.
        Held held{w, bar, false, 0, StateOf(w, bar).pos};
        switch (ScrollBarPartAt(*layout, screen)) {
        case ScrollBarPart::LineUp:
            Send(w, bar, SB_LINEUP);
            break;
        case ScrollBarPart::LineDown:
            Send(w, bar, SB_LINEDOWN);
            break;
        case ScrollBarPart::PageUp:
            Send(w, bar, SB_PAGEUP);
            break;
        case ScrollBarPart::PageDown:
            Send(w, bar, SB_PAGEDOWN);
            break;
        case ScrollBarPart::Thumb:
            held.thumb = true;
            held.grab =
                layout->vertical ? screen.y - layout->thumb.top : screen.x - layout->thumb.left;
            break;
        case ScrollBarPart::None:
            break;
        }
        // The handler may have destroyed the window, and a dead handle must not be held; the press
        // still counts as used.
        if (Desktop::Get().IsLive(w)) {
            Current() = held;
        }
        return true;
    }
    return false;
}

void Drag(CPoint screen) {
    std::optional<Held>& held = Current();
    if (!held || !held->thumb || !Desktop::Get().IsLive(held->window)) {
        return;
    }
    const std::optional<ScrollBarLayout> layout = LayoutOf(held->window, held->bar);
    if (!layout) {
        return;
    }
    const int pos =
        ScrollBarPositionAt(*layout, StateOf(held->window, held->bar), screen, held->grab);
    // Pointer moves that stay on the same position send nothing.
    if (pos != held->pos) {
        held->pos = pos;
        Send(held->window, held->bar, SB_THUMBTRACK, pos);
    }
}

void Release() {
    // The hold is copied and cleared before sending, so the handlers called below already find no
    // bar held.
    const std::optional<Held> held = Current();
    Current().reset();
    if (!held || !Desktop::Get().IsLive(held->window)) {
        return;
    }
    if (held->thumb) {
        Send(held->window, held->bar, SB_THUMBPOSITION, held->pos);
    }
    // The SB_THUMBPOSITION handler may have destroyed the window.
    if (Desktop::Get().IsLive(held->window)) {
        Send(held->window, held->bar, SB_ENDSCROLL);
    }
}
} // namespace scrollbars
