#pragma once

// The options with which the host converts its printer data stream for the
// local printer (host print transform): the host's printer model, two paper
// sources, the envelope hopper, a customising object with its library and
// support of ASCII code page 899.

#include "platform/Button.h"
#include "platform/ComboBox.h"
#include "platform/Edit.h"
#include "platform/Static.h"
#include "shell/SettingsPage.h"

class CHostPrintTransformPage : public CSettingsPage {
public:
    CHostPrintTransformPage();

    BOOL OnInitDialog() override;
    BOOL OnLeavePage() override;
    BOOL IsFinalPage() override { return FALSE; }
    void LoadFromSettings(const CConnectionSettings& settings) override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void OnDefault();
    void SelectFirstItems();
    void FitPrinterModelDropDown();

    CStatic m_stcPrinterModel;
    CComboBox m_cboPrinterModel;
    CStatic m_stcPaperSource1;
    CComboBox m_cboPaperSource1;
    CStatic m_stcPaperSource2;
    CComboBox m_cboPaperSource2;
    CStatic m_stcEnvelopeHopper;
    CComboBox m_cboEnvelopeHopper;
    CStatic m_stcCustomObject;
    CEdit m_editCustomObject;
    CStatic m_stcCustomLibrary;
    CEdit m_editCustomLibrary;
    CButton m_chkCodepage899;
    CButton m_btnDefault;
};
