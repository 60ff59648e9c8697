#pragma once

// The dialog manager: keyboard navigation inside one dialog (Tab order, radio
// groups, default button, mnemonics), and the procedure of the dialog class.

#include "platform/Wnd.h"

class CDialog;

inline constexpr const char* kDialogClassName = "#32770";

// The dialog class's procedure: keeps the default button (DM_GETDEFID,
// DM_SETDEFID) and turns WM_CLOSE into IDCANCEL.
LRESULT DialogWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

namespace dlgmgr {
// The next (or previous) enabled, visible tab stop among the dialog's own
// controls after control, wrapping; a tab stop that starts a radio group
// stands for the group's checked button. Without any tab stop: control itself.
HWND NextTabItem(HWND dialog, HWND control, bool previous);
// The next (or previous) enabled, visible control of control's group (from a
// WS_GROUP control to the one before the next WS_GROUP), wrapping.
HWND NextGroupItem(HWND dialog, HWND control, bool previous);
// Focuses a control as the dialog manager does (an edit's text is selected).
void GotoControl(HWND control);
// The default-button look follows the focus: a push button of a dialog that
// takes the focus wears it (and Enter presses it); when the focus leaves the
// dialog's push buttons, the look goes back to the button that wore it before
// (or to the dialog's default button, DM_GETDEFID). Called on every focus change.
void FocusMoved(HWND from, HWND to);
// Handles the key and character messages the dialog manager owns.
bool IsDialogMessage(HWND dialog, MSG* msg);
} // namespace dlgmgr
