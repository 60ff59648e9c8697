/*
 * Hands message boxes to the installed presenter, or prints caption and text to standard error
 * when there is none.
 */
#include "platform/MessageBox.h"

#include "platform/Application.h"

#include <cstdio>

namespace {

// Created on first use, so it is ready even for callers that run while other static objects are
// being initialized.
MessageBoxPresenter& Presenter() {
    static MessageBoxPresenter presenter;
    return presenter;
}

} // namespace

int MessageBox(CWnd* owner, const CString& text, const char* caption, UINT type) {
    const CString title = caption != nullptr ? CString(caption) : CString("Error");
    if (const MessageBoxPresenter& presenter = Presenter()) {
        return presenter(owner, text, title, type);
    }
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    return IDOK;
}

int AfxMessageBox(const CString& text, UINT type) {
    const CString caption = AfxGetAppName();
    return MessageBox(nullptr, text, caption.c_str(), type);
}

void SetMessageBoxPresenter(MessageBoxPresenter presenter) {
    Presenter() = std::move(presenter);
}
