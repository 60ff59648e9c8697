#include "shell/WizardPage.h"

#include "platform/Button.h"
#include "shell/TabStops.h"
#include "shell/WizardFrame.h"

namespace {
// Escape belongs to a combo box while its list is dropped down: it closes the list.
bool IsDroppedComboBox(CWnd* wnd) {
    return wnd != nullptr && wnd->GetClassName() == "ComboBox" &&
           wnd->SendMessage(CB_GETDROPPEDSTATE) != 0;
}
} // namespace

CWizardPage::CWizardPage(UINT templateId) : CChildDialog(templateId, nullptr) {}

int CWizardPage::OnCreate(CREATESTRUCT* cs) {
    if (CChildDialog::OnCreate(cs) == -1) {
        return -1;
    }
    // The caption's text stays the window text, which the frame shows in its title.
    ModifyStyle(WS_CAPTION, 0);
    return 0;
}

void CWizardPage::OnClose() {
    if (m_pSheet != nullptr) {
        m_pSheet->OnCancel();
    }
}

void CWizardPage::OnOK() {}

// Cancelling is the frame's business; Escape and WM_CLOSE are handed to it
// explicitly, so a stray IDCANCEL must not end a modeless page.
void CWizardPage::OnCancel() {}

BOOL CWizardPage::OnInitDialog() {
    CChildDialog::OnInitDialog();
    return TRUE;
}

BOOL CWizardPage::PreTranslateMessage(MSG* msg) {
    if (msg->message != WM_KEYDOWN || m_pSheet == nullptr) {
        return CChildDialog::PreTranslateMessage(msg);
    }
    switch (msg->wParam) {
    case VK_RETURN:
        m_pSheet->PressDefaultButton();
        return TRUE;
    case VK_ESCAPE:
        if (IsDroppedComboBox(msg->hwnd)) {
            return CChildDialog::PreTranslateMessage(msg);
        }
        m_pSheet->OnCancel();
        return TRUE;
    case VK_TAB: {
        CWnd* first = FirstTabStop(*this);
        if (first == nullptr) {
            break;
        }
        CWnd* last = LastTabStop(*this);
        if (IsTabKey(*msg, false) && IsSameWindow(msg->hwnd, last)) {
            m_pSheet->FocusFirstButton();
            // No page button keeps the default look once the focus has left the page.
            if (last->GetClassName() == "Button" &&
                (last->GetStyle() & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
                last->SendMessage(BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
            }
            return TRUE;
        }
        if (IsTabKey(*msg, true) && IsSameWindow(msg->hwnd, first)) {
            m_pSheet->FocusLastControl();
            return TRUE;
        }
        break;
    }
    default:
        break;
    }
    return CChildDialog::PreTranslateMessage(msg);
}
