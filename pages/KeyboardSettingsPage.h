#pragma once

// The physical keyboard of a display session, and the hand-over to the
// terminal's keyboard-layout library for further keyboard configuration.

#include "platform/Button.h"
#include "platform/ComboBox.h"
#include "platform/Static.h"
#include "shell/SettingsPage.h"

class CKeyboardSettingsPage : public CSettingsPage {
public:
    CKeyboardSettingsPage();

    BOOL OnInitDialog() override;
    BOOL OnLeavePage() override;
    void LoadFromSettings(const CConnectionSettings& settings) override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void OnAdvanced();

    CStatic m_stcKeyboardType;
    CComboBox m_cboKeyboardType;
    CButton m_btnAdvanced;
};
