#pragma once

// The mouse on a window's own scroll bars (outside its client area): an arrow
// scrolls a line, the track beside the thumb a page, and the thumb follows the
// pointer while the button is held, each reported to the window as WM_VSCROLL
// or WM_HSCROLL, and SB_ENDSCROLL when the button is let go.

#include <optional>

#include "platform/ScrollBarLayout.h"

namespace scrollbars {
// The parts of one of a window's bars (SB_VERT or SB_HORZ) in screen pixels,
// as the open back end shows them; none while the bar is hidden.
std::optional<ScrollBarLayout> LayoutOf(HWND w, int bar);
// A press at a screen point of the window; false when it is on none of its bars.
bool Press(HWND w, CPoint screen);
// The held thumb follows the pointer.
void Drag(CPoint screen);
// The button is let go: a dragged thumb's last position, then the end of the scroll.
void Release();
} // namespace scrollbars
