#pragma once

// The first page: the connection's name, its session type (TN5250, TN3270,
// ASCII), display or printer, the device model, the keyboard language and
// three display options. It reports the session kind to the wizard, and
// prepares and edits the display translation table.

#include <array>

#include "platform/Button.h"
#include "platform/ComboBox.h"
#include "platform/Edit.h"
#include "platform/Static.h"
#include "shell/SettingsPage.h"

class CConnectionInfoPage : public CSettingsPage {
public:
    CConnectionInfoPage();

    BOOL OnInitDialog() override;
    BOOL OnLeavePage() override;
    void LoadFromSettings(const CConnectionSettings& settings) override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void OnSessionTypeChanged();
    void OnDisplayChosen();
    void OnPrinterChosen();
    void OnDefault();
    void OnAdvanced();
    void OnLanguageChanged();

    void PlaceModelLists();
    void ShowModelList(CComboBox& list);
    void SetCurrentModelList(CComboBox& list, int sessionKind);
    void ShowTn3270DisplayOptions(bool visible);
    void PreselectLanguage();
    void StoreLanguage();
    void PrepareDisplayTable();
    void EmptyDisplayTable();
    CComboBox& ModelList(int id);
    bool IsDisplayChecked() const;

    CStatic m_stcPrompt;
    CStatic m_stcName;
    CEdit m_editName;
    CStatic m_stcSessionType;
    CComboBox m_cboSessionType;
    CButton m_radDisplay;
    CButton m_radPrinter;
    CStatic m_stcModel;
    CComboBox m_cbo5250Display;
    CComboBox m_cbo3270Display;
    CComboBox m_cbo5250Printer;
    CComboBox m_cbo3270Printer;
    CComboBox m_cboAsciiDisplay;
    CStatic m_stcLanguage;
    CComboBox m_cboLanguage;
    CButton m_chkAssociatedPrinter;
    CButton m_chkNumericLock;
    CButton m_chkFullScreen;
    CButton m_btnDefault;
    CButton m_btnAdvanced;
    CStatic m_stcKeyboardType; // not used by the page; stays hidden
    CComboBox m_cboKeyboardType;

    // The five model lists, in the order 1019, 1026, 1027, 1028, 1029.
    std::array<CComboBox*, 5> m_arrModelLists;
    CComboBox* m_pCurModelList;
};
