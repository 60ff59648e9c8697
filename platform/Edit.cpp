/*
 * Forwards each call as a message to the control's window, where the selection and the limit are
 * kept.
 */
#include "platform/Edit.h"

void CEdit::SetSel(int start, int end, BOOL noScroll) {
    (void)noScroll;
    ::SendMessage(m_hWnd, EM_SETSEL, static_cast<WPARAM>(static_cast<LPARAM>(start)), end);
}

void CEdit::GetSel(int& start, int& end) const {
    const auto sel = static_cast<std::uintptr_t>(::SendMessage(m_hWnd, EM_GETSEL));
    // The lower position comes first, whichever end the caret is at.
    start = LOWORD(sel);
    end = HIWORD(sel);
}

void CEdit::SetLimitText(UINT maxChars) {
    ::SendMessage(m_hWnd, EM_LIMITTEXT, maxChars);
}

UINT CEdit::GetLimitText() const {
    return static_cast<UINT>(::SendMessage(m_hWnd, EM_GETLIMITTEXT));
}
