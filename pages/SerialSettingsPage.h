#pragma once

// The serial line of an ASCII session: baud rate, parity, flow control, data
// bits, stop bits and transmit limit. The lists start at fixed defaults and
// nothing chosen here is stored: the record has no fields for the line.

#include <array>

#include "platform/Button.h"
#include "platform/ComboBox.h"
#include "shell/SettingsPage.h"

class CSerialSettingsPage : public CSettingsPage {
public:
    CSerialSettingsPage();

    BOOL OnInitDialog() override;
    BOOL OnLeavePage() override { return TRUE; }
    BOOL IsFinalPage() override { return FALSE; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void OnDefault();
    void SelectInitialItems();

    static constexpr std::size_t kLineSettingCount = 6;
    // One group box and its list per line setting, in the order of the page.
    std::array<CButton, kLineSettingCount> m_grpSettings;
    std::array<CComboBox, kLineSettingCount> m_cboSettings;
    CButton m_chkLocalEcho;
    CButton m_btnDefault;
};
