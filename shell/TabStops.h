#pragma once

// The first and last tab stop of a dialog, as the keyboard hand-over between
// the wizard frame and its pages sees them.

#include "platform/Wnd.h"

// What GetNextDlgTabItem gives with no start control, when that is an enabled,
// visible tab stop; else null.
CWnd* FirstTabStop(const CWnd& dialog);
// The item GetNextDlgTabItem gives backwards from the first tab stop; else null.
CWnd* LastTabStop(const CWnd& dialog);
// Whether the message is a WM_KEYDOWN of Tab, with Shift down or up as asked.
bool IsTabKey(const MSG& msg, bool shift);
// Whether both name the same window (window objects may be stand-ins).
bool IsSameWindow(const CWnd* a, const CWnd* b);
