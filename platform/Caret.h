#pragma once

// The text caret: one per desktop, owned by the window that has the focus
// (the edit control creates it on WM_SETFOCUS and destroys it on
// WM_KILLFOCUS). The screen composition asks CaretScreenCell() when it
// presents the screen and hands the cell to the back end.

#include <optional>

#include "platform/Wnd.h"

BOOL CreateCaret(HWND owner, int width, int height);
BOOL DestroyCaret();
BOOL SetCaretPos(int x, int y); // client pixels of the owner
BOOL ShowCaret(HWND owner);
BOOL HideCaret(HWND owner);
HWND GetCaretOwner();

// The screen cell of the caret: the cell holding the caret's top-left pixel,
// when a caret exists, is shown, and its owner is a visible window; otherwise
// none.
std::optional<CPoint> CaretScreenCell();
