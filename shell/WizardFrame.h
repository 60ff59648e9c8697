#pragma once

// The wizard frame: a modal dialog with a page area and the buttons Back,
// Next, Finish and Cancel, which shows one page at a time. A page's dialog is
// made the first time the page is shown or asked for, as a property sheet
// makes its pages, so that the first screen waits for the first page only.

#include <vector>

#include "platform/Button.h"
#include "platform/Dialog.h"
#include "platform/Static.h"

class CWizardPage;

class CWizardFrame : public CDialog {
public:
    CWizardFrame(UINT templateId, int startPage, CWnd* parent);

    void AddPage(CWizardPage* page);
    BOOL ShowPage(int index);
    int GetCurrentPage() const { return m_nCurPage; }
    // The page at that index, its dialog made first while the frame is open.
    CWizardPage* GetPage(int index);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }

    // The frame side of the keyboard hand-over, called by the pages.
    void PressDefaultButton();
    virtual void FocusLastControl();
    virtual void FocusFirstButton();

    virtual void OnFinish() = 0;
    virtual void OnNext() = 0;
    virtual void OnBack() = 0;
    virtual void OnPageChanged() {}
    // The page's dialog has just been made and initialised, still hidden.
    virtual void OnPageMade(int index) {}
    void OnCancel() override;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    CString KeyHelp() const override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    bool IsPageMade(int index) const;

    CStatic m_wndPageArea;
    CButton m_btnFinish;
    CButton m_btnNext;
    CButton m_btnBack;
    CButton m_btnCancel;
    int m_nCurPage;
    CString m_strTitle;
    std::vector<CWizardPage*> m_pages;

private:
    // The page object without making its dialog, or null.
    CWizardPage* PageObject(int index) const;
    // Makes the page's dialog in the page area, once a call; a page whose
    // dialog cannot be made stays out of the wizard without a report.
    void MakePage(int index);

    // Which pages' dialogs this call of the frame has made (or tried to).
    std::vector<bool> m_pageMade;
};
