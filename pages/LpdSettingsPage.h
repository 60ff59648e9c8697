#pragma once

// The line printer daemon of a display session: its host and its printer
// (queue) name, stored as typed.

#include "platform/Edit.h"
#include "shell/SettingsPage.h"

class CLpdSettingsPage : public CSettingsPage {
public:
    CLpdSettingsPage();

    BOOL OnLeavePage() override;
    BOOL IsFinalPage() override { return FALSE; }
    void LoadFromSettings(const CConnectionSettings& settings) override;

protected:
    void DoDataExchange(CDataExchange* dx) override;

private:
    CEdit m_editLpdHostAddress;
    CEdit m_editLpdPrinterName;
};
