/*
 * Gives a button window a typed interface: GetButtonStyle reads the window style, and the other
 * methods send messages, so no check state is kept here.
 */
#include "platform/Button.h"

int CButton::GetCheck() const {
    return static_cast<int>(::SendMessage(m_hWnd, BM_GETCHECK));
}

void CButton::SetCheck(int check) {
    ::SendMessage(m_hWnd, BM_SETCHECK, static_cast<WPARAM>(check));
}

UINT CButton::GetButtonStyle() const {
    return GetStyle() & 0xFF;
}

void CButton::SetButtonStyle(UINT style, BOOL redraw) {
    ::SendMessage(m_hWnd, BM_SETSTYLE, style, redraw);
}

void CButton::Click() {
    ::SendMessage(m_hWnd, BM_CLICK);
}
