#pragma once

// CComPortDlg: the modal dialog (template 150, "Com Port Setting") that edits
// a port-setting string as five list selections.
//
//   CComPortDlg dlg;
//   dlg.SetPortSetting(settings.m_strPortSetting);
//   if (dlg.DoModal() == IDOK)
//       settings.m_strPortSetting = dlg.GetPortSetting();

#include "platform/ComboBox.h"
#include "platform/Dialog.h"
#include "printer/ComPortSettings.h"

class CComPortDlg : public CDialog {
public:
    explicit CComPortDlg(CWnd* pParent = nullptr);

    // Before the dialog runs.
    void SetPortSetting(const CString& text);
    // After IDOK: the string of the selections.
    CString GetPortSetting() const;

    BOOL OnInitDialog() override;
    CString KeyHelp() const override;

protected:
    void DoDataExchange(CDataExchange* dx) override;

    void SettingsToControls();
    ComPortSettings ControlsToSettings() const;

    CComboBox m_comboBaudRate;
    CComboBox m_comboParity;
    CComboBox m_comboDataBits;
    CComboBox m_comboStopBits;
    CComboBox m_comboFlowControl;
    int m_nBaudIndex = -1;
    int m_nParityIndex = -1;
    int m_nFlowIndex = -1;
    int m_nDataBitsIndex = -1;
    int m_nStopBitsIndex = -1;
    ComPortSettings m_portSettings;
};
