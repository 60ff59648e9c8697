#pragma once

// The local printer of a connection: its port (with the serial line settings
// of a COM port), its printer type, which selects the printer file and so the
// control codes and the printer translation table, the double-byte printer
// code page, the four transparent-mode codes, and for display sessions the
// form feed after a local copy.

#include "platform/Button.h"
#include "platform/ComboBox.h"
#include "platform/Edit.h"
#include "platform/Static.h"
#include "shell/SettingsPage.h"

class CPrinterSettingsPage : public CSettingsPage {
public:
    CPrinterSettingsPage();

    BOOL OnInitDialog() override;
    BOOL OnActivatePage() override;
    BOOL OnLeavePage() override;
    BOOL IsFinalPage() override;
    void LoadFromSettings(const CConnectionSettings& settings) override;

    // The record's tables from the printer file of the selected printer type.
    void PreparePrinterTable();
    void ReloadControlCodes();

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void OnDefault();
    void OnAdvanced();
    void OnPortSetting();
    void UpdatePortSettingButton();
    void SetInitialCodes();
    void ShowTransparentCodes(bool visible);
    void ShowPrinterCodePage(bool visible);

    CStatic m_stcPrinterPort;
    CComboBox m_cboPrinterPort;
    CStatic m_stcPrinterType;
    CComboBox m_cboPrinterType;
    CStatic m_stcPrinterCodePage;
    CComboBox m_cboPrinterCodePage;
    CButton m_grpTransparentCodes;
    CStatic m_stcLeadCode1;
    CEdit m_editLeadCode1;
    CStatic m_stcLeadCode2;
    CEdit m_editLeadCode2;
    CStatic m_stcEndCode1;
    CEdit m_editEndCode1;
    CStatic m_stcEndCode2;
    CEdit m_editEndCode2;
    CButton m_chkFormFeedAfterCopy;
    CButton m_btnDefault;
    CButton m_btnAdvanced;
    CButton m_btnPortSetting;
};
