#pragma once

// The transport of an ASCII session: TCP/IP or a serial line. The page only
// reports the session kind to the wizard; it neither reads nor writes the
// connection record.

#include "platform/Button.h"
#include "platform/ComboBox.h"
#include "platform/Static.h"
#include "shell/SettingsPage.h"

class CConnectionTypePage : public CSettingsPage {
public:
    CConnectionTypePage();

    BOOL OnInitDialog() override;
    BOOL OnLeavePage() override { return TRUE; }
    BOOL IsFinalPage() override { return FALSE; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void OnTcpIp();
    void OnSerial();
    void OnDefault();
    void EnablePortList(bool enable);

    CButton m_grpConnectType;
    CButton m_radTcpIp;
    CButton m_radSerial;
    CStatic m_stcConnectionTo;
    CComboBox m_cboPort;
    CButton m_btnDefault;
};
