#pragma once

// The message loop of a modal dialog. It posts WM_NULL when it starts; every
// message it takes (posted ones first, then the back end's input turned into
// messages) passes the pre-translation chain — PreTranslateMessage of the
// target window and of each ancestor up to the modal dialog — and is otherwise
// dispatched, key messages to the window that has the focus at that moment.
// When nothing is waiting it paints what is invalid and presents the screen.
//
// Alt: a key with Alt held is a WM_KEYDOWN whose lParam carries
// KF_ALTDOWN_LPARAM, and GetKeyState(VK_MENU) reports Alt down.
//
// When the input runs out (or there is no back end), the dialog gets WM_CLOSE,
// as from its close box, and is ended with IDCANCEL if it is still open; the
// loops outside it do the same, so a run always ends.

class CDialog;

void RunModalLoop(CDialog& dialog, const bool& ended);
