#pragma once

// Puts the desktop's picture together: which window owns each screen cell (the
// topmost, deepest visible window covering the cell's centre pixel), the full
// repaint in Z order (top-level windows bottom to top, each parent before its
// children) with the non-client parts (caption, border, scroll bars), and
// presenting the screen with the caret to the back end.

#include <span>

#include "platform/WindowImpl.h"

class CDialog;

namespace composer {
// The window that shows in that cell; null for the bare desktop.
HWND CellOwner(int col, int row);
// The owners of a screen row's cells, one a column, as CellOwner gives them; empty
// for a row off the screen. Valid until the layout or the screen size next changes.
std::span<const HWND> CellOwnerRow(int row);
// The deepest visible window under a screen pixel; with enabledOnly, disabled
// windows are not entered (their parent gets the point) and a disabled
// top-level window gives null.
HWND WindowFromPoint(CPoint screen, bool enabledOnly);
// Repaints everything when anything is invalid.
void Compose();
// Composes, then hands the screen, the caret cell, the cursor and the key help
// of the dialog that has the focus to the back end.
void Present();
// The top-level dialog that holds the focus, else the innermost modal one; null for none.
CDialog* FocusDialog();
} // namespace composer
