#pragma once

// Where the host is and how the session names itself to it: host address,
// port, device name (terminal ID for ASCII sessions) and, for TN5250 printer
// sessions, the message queue, library, font, form feed and host print
// transform.

#include "platform/Button.h"
#include "platform/ComboBox.h"
#include "platform/Edit.h"
#include "platform/Static.h"
#include "shell/SettingsPage.h"

class CHostSettingsPage : public CSettingsPage {
public:
    CHostSettingsPage();

    BOOL OnInitDialog() override;
    BOOL OnActivatePage() override;
    BOOL OnLeavePage() override;
    void LoadFromSettings(const CConnectionSettings& settings) override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void OnHostPrintTransformClicked();
    void OnDefault();
    void SetInitialTexts();

    CStatic m_stcHost;
    CEdit m_editHost;
    CStatic m_stcPort;
    CEdit m_editPort;
    CStatic m_stcDeviceName;
    CStatic m_stcTerminalId;
    CEdit m_editDeviceName;
    CStatic m_stcMessageQueue;
    CEdit m_editMessageQueue;
    CStatic m_stcLibrary;
    CEdit m_editLibrary;
    CStatic m_stcFont;
    CEdit m_editFont;
    CStatic m_stcFormFeed;
    CComboBox m_cboFormFeed;
    CButton m_chkEcho;
    CButton m_chkHostPrintTransform;
    CButton m_btnDefault;
};
