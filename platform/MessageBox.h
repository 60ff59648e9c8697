#pragma once

// Message boxes. The window platform installs the presenter that shows the real
// dialog; without one, the text goes to standard error and the answer is IDOK.

#include "platform/WinTypes.h"

#include <functional>

class CWnd;

// A null caption shows as "Error".
int MessageBox(CWnd* owner, const CString& text, const char* caption, UINT type);
// The caption is the application's name.
int AfxMessageBox(const CString& text, UINT type = MB_OK);

using MessageBoxPresenter =
    std::function<int(CWnd* owner, const CString& text, const CString& caption, UINT type)>;
// An empty presenter restores the headless form.
void SetMessageBoxPresenter(MessageBoxPresenter presenter);
