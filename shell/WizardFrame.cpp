/*
 * Runs a modal dialog that swaps pages above a shared set of buttons. ShowPage does the switch: it
 * asks the current page for leave, hides it, makes the target's dialog if needed, shows it, then
 * updates title and buttons. Page dialogs are children of the page area, so the frame's controls
 * have to be bound first. Derived classes decide what Back, Next and Finish do, while the frame
 * passes the keyboard focus between its buttons and the page.
 */
#include "shell/WizardFrame.h"

#include "resources/ResourceIds.h"
#include "shell/TabStops.h"
#include "shell/WizardPage.h"

namespace {
constexpr int kIdBack = WizardFrameIds::IDC_BACK;
constexpr int kIdNext = WizardFrameIds::IDC_NEXT;
constexpr int kIdFinish = WizardFrameIds::IDC_FINISH;
constexpr int kIdPageArea = WizardFrameIds::IDC_PAGE_AREA;
// Removed from a page window: WS_EX_WINDOWEDGE and its companion bit.
constexpr DWORD kPageExStyleRemoved = 0x00800100;
// Room the page leaves at the bottom of the page area.
constexpr int kPageAreaBottomGap = 32;

bool HasDefaultStyle(const CButton& button) {
    return (button.GetStyle() & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
}

// True for a key pressed while Alt is held, not just for Alt itself; either the message's own bit
// or the current key state is enough.
bool IsAltKey(const MSG& msg) {
    return (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) &&
           ((msg.lParam & KF_ALTDOWN_LPARAM) != 0 || GetKeyState(VK_MENU) < 0);
}

bool IsInside(const CWnd* w, const CWnd& dialog) {
    return IsSameWindow(w, &dialog) || (w != nullptr && dialog.IsChild(w));
}
} // namespace

CWizardFrame::CWizardFrame(UINT templateId, int startPage, CWnd* parent)
    : CDialog(templateId, parent), m_nCurPage(startPage) {}

// Keeps the bare pointer, so the page has to outlive its use by the frame. The order of calls
// fixes the page indices, and both vectors grow together so that one index serves both.
void CWizardFrame::AddPage(CWizardPage* page) {
    m_pages.push_back(page);
    m_pageMade.push_back(false);
    page->SetSheet(this);
}

CWizardPage* CWizardFrame::PageObject(int index) const {
    if (index < 0 || index >= GetPageCount()) {
        return nullptr;
    }
    return m_pages[static_cast<std::size_t>(index)];
}

CWizardPage* CWizardFrame::GetPage(int index) {
    MakePage(index);
    return PageObject(index);
}

void CWizardFrame::MakePage(int index) {
    CWizardPage* page = PageObject(index);
    // Only an open frame has a page area to make a page in.
    if (page == nullptr || m_pageMade[static_cast<std::size_t>(index)] ||
        !m_wndPageArea.IsWindow()) {
        return;
    }
    // Set before Create, so a page whose dialog fails is not tried again until the frame is next
    // opened.
    m_pageMade[static_cast<std::size_t>(index)] = true;
    if (!page->Create(page->GetTemplateId(), &m_wndPageArea)) {
        return;
    }
    CRect area;
    m_wndPageArea.GetClientRect(&area);
    page->ModifyStyle(WS_CAPTION, 0);
    page->ModifyStyleEx(kPageExStyleRemoved, 0);
    // A page area of 200 by 150 gives a page at 1, 0 that is 198 wide and 118 high.
    page->SetWindowPos(nullptr, 1, 0, area.Width() - 2, area.Height() - kPageAreaBottomGap,
                       SWP_NOZORDER | SWP_NOACTIVATE);
    // Only the current page is ever enabled; ShowPage enables the one it shows.
    page->EnableWindow(FALSE);
    OnPageMade(index);
}

// The flag is also set after a failed Create, so the window is tested as well.
bool CWizardFrame::IsPageMade(int index) const {
    const CWizardPage* page = PageObject(index);
    return page != nullptr && m_pageMade[static_cast<std::size_t>(index)] && page->IsWindow();
}

void CWizardFrame::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, kIdPageArea, m_wndPageArea);
    DDX_Control(dx, kIdFinish, m_btnFinish);
    DDX_Control(dx, kIdNext, m_btnNext);
    DDX_Control(dx, kIdBack, m_btnBack);
    DDX_Control(dx, IDCANCEL, m_btnCancel);
}

BOOL CWizardFrame::OnInitDialog() {
    CDialog::OnInitDialog();
    // Saved before ShowPage appends a page title, so that titles do not pile up from page to page.
    m_strTitle = GetWindowText();
    // Each opening of the frame makes its pages afresh, as they are shown.
    m_pageMade.assign(m_pages.size(), false);

    if (!m_pages.empty()) {
        ShowPage(m_nCurPage);
    }
    CenterWindow(CWnd::GetDesktopWindow());
    // Comes after ShowPage, which would enable Back for a start page other than 0.
    m_btnBack.EnableWindow(FALSE);
    return TRUE;
}

BOOL CWizardFrame::ShowPage(int index) {
    if (PageObject(index) == nullptr) {
        return FALSE;
    }
    CWizardPage* current = PageObject(m_nCurPage);
    // The page can refuse here, before anything has changed. Showing the current page again, as on
    // opening, skips the question.
    if (index != m_nCurPage && current != nullptr && !current->OnLeavePage()) {
        return FALSE;
    }

    m_btnBack.EnableWindow(index != 0);

    if (current != nullptr && current->IsWindow()) {
        current->ShowWindow(SW_HIDE);
        current->EnableWindow(FALSE);
    }

    // Made only now that the page is left: a page that keeps the user never
    // makes the next one.
    CWizardPage* target = GetPage(index);
    target->OnActivatePage();
    if (target->IsWindow()) {
        target->ShowWindow(SW_SHOW);
        target->EnableWindow(TRUE);
        target->UpdateWindow();
        if (CWnd* first = FirstTabStop(*target)) {
            target->GotoDlgCtrl(first); // an edit's text is selected, so typing replaces it
        }
    }

    // m_nCurPage still holds the old index here, so an override that calls GetCurrentPage gets the
    // page being left.
    OnPageChanged();
    m_nCurPage = index;

    const CString pageTitle = target->IsWindow() ? target->GetWindowText() : CString();
    SetWindowText(pageTitle.empty() ? m_strTitle : m_strTitle + " - " + pageTitle);

    if (index == GetPageCount() - 1 || target->IsFinalPage()) {
        m_btnNext.ShowWindow(SW_HIDE);
        m_btnNext.EnableWindow(FALSE);
        m_btnFinish.ShowWindow(SW_SHOW);
        m_btnFinish.EnableWindow(TRUE);
        if (!HasDefaultStyle(m_btnFinish)) {
            m_btnFinish.SetButtonStyle(BS_DEFPUSHBUTTON, TRUE);
        }
    } else {
        m_btnNext.ShowWindow(SW_SHOW);
        m_btnNext.EnableWindow(TRUE);
        SetDefID(kIdNext);
        m_btnFinish.ShowWindow(SW_HIDE);
        m_btnFinish.EnableWindow(FALSE);
    }

    m_btnCancel.EnableWindow(TRUE);
    return TRUE;
}

CString CWizardFrame::KeyHelp() const {
    return "Tab next  Space press  Enter Next/Finish  Esc Cancel  Alt+letter jump  F1 keys";
}

void CWizardFrame::OnCancel() {
    CDialog::OnCancel();
}

BOOL CWizardFrame::OnCommand(WPARAM wParam, LPARAM lParam) {
    static const CommandEntry<CWizardFrame> kCommands[] = {
        {kIdNext, BN_CLICKED, &CWizardFrame::OnNext},
        {kIdBack, BN_CLICKED, &CWizardFrame::OnBack},
        {kIdFinish, BN_CLICKED, &CWizardFrame::OnFinish},
    };
    return DispatchCommand(this, kCommands, wParam) || CDialog::OnCommand(wParam, lParam);
}

// Finish is tested before Next because ShowPage does not itself clear Next's default style when it
// hides that button; the enabled test passes over a hidden Finish.
void CWizardFrame::PressDefaultButton() {
    if (m_btnBack.IsWindowEnabled() && HasDefaultStyle(m_btnBack)) {
        OnBack();
    } else if (m_btnFinish.IsWindowEnabled() && HasDefaultStyle(m_btnFinish)) {
        OnFinish();
    } else if (HasDefaultStyle(m_btnNext)) {
        OnNext();
    }
}

// ShowPage disables the button it hides, so the enabled test skips that one too.
void CWizardFrame::FocusFirstButton() {
    for (CButton* button : {&m_btnBack, &m_btnNext, &m_btnFinish, &m_btnCancel}) {
        if (button->IsWindowEnabled()) {
            button->SetFocus();
            return;
        }
    }
    SetFocus();
}

void CWizardFrame::FocusLastControl() {
    if (CWnd* last = LastTabStop(*this)) {
        last->SetFocus();
    }
}

BOOL CWizardFrame::PreTranslateMessage(MSG* msg) {
    CWizardPage* page = PageObject(m_nCurPage);
    if (page != nullptr && page->IsWindow()) {
        // Shift+Tab on the frame's first tab stop enters the page at its last one, and Tab on the
        // frame's last enters at the page's first. If the page has no tab stop, the message goes
        // on to CDialog.
        if (IsTabKey(*msg, true) && IsSameWindow(msg->hwnd, FirstTabStop(*this))) {
            if (CWnd* last = LastTabStop(*page)) {
                page->GotoDlgCtrl(last);
                OnPageChanged();
                return TRUE;
            }
        } else if (IsTabKey(*msg, false) && IsSameWindow(msg->hwnd, LastTabStop(*this))) {
            if (CWnd* first = FirstTabStop(*page)) {
                page->GotoDlgCtrl(first);
                OnPageChanged();
                return TRUE;
            }
        } else if (IsAltKey(*msg) && !IsInside(msg->hwnd, *page)) {
            // Alt and a letter on the frame's buttons reaches the page's controls too.
            MSG forPage = *msg;
            // The copy is redirected, so CDialog still gets the original message when the page
            // does not take it.
            forPage.hwnd = page;
            if (page->IsDialogMessage(&forPage)) {
                return TRUE;
            }
        }
    }
    return CDialog::PreTranslateMessage(msg);
}
