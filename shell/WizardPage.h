#pragma once

// A page of the wizard frame: a modeless child dialog without caption that
// hands Tab, Shift+Tab, Enter and Escape over to its frame.

#include "shell/ChildDialog.h"

class CWizardPage : public CChildDialog {
public:
    explicit CWizardPage(UINT templateId);

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    int OnCreate(CREATESTRUCT* cs) override;
    void OnClose() override;
    void OnOK() override; // a page never closes itself
    void OnCancel() override;
};
