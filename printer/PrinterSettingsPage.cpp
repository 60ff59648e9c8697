/*
 * Runs the wizard page for a connection's local printer. OnInitDialog fills the lists and sets
 * starting values, LoadFromSettings selects what a record holds, and OnActivatePage shows the
 * controls that suit the session. Most choices stay in the controls until OnLeavePage writes them
 * to the shared record and then prepares the printer tables. The port-setting dialog and the
 * translation table editor work on the record directly, without waiting for the page to be left.
 */
#include "printer/PrinterSettingsPage.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <iterator>
#include <span>

#include "catalog/CatalogLookups.h"
#include "catalog/DbcsCatalogs.h"
#include "catalog/TextHelpers.h"
#include "printer/ComPortDlg.h"
#include "printer/ControlCodeTables.h"
#include "printer/TransparentCode.h"
#include "resources/ResourceIds.h"
#include "store/ConnectionSettings.h"
#include "xlate/TranslationTableEdit.h"

namespace {
constexpr UINT kTemplateId = IDD_PRINTER_SETTINGS;

using namespace PrinterSettingsIds;

// The order matters: kLptIndex refers to the position of LPT1: in this list.
constexpr const char* kPrinterPorts[] = {"LPT1:", "COM1:"};
constexpr const char* kPrinterTypeSection = "PRINT";
constexpr const char* kPrinterCodePageSection = "PRNCodePageID";

// The initial texts, in the record's order: lead code 1, end code 1, lead code 2, end code 2.
constexpr std::array<const char*, kTransparentCodeCount> kInitialCodes = {"6A", "5B", "79", "00"};

constexpr int kLptIndex = 0;

void Show(CWnd& control, bool visible) {
    control.ShowWindow(visible ? SW_SHOW : SW_HIDE);
}

bool DbcsCatalogsEnabled() {
    return g_bDbcsCatalogs != 0;
}
} // namespace

CPrinterSettingsPage::CPrinterSettingsPage() : CSettingsPage(kTemplateId) {}

void CPrinterSettingsPage::DoDataExchange(CDataExchange* dx) {
    CSettingsPage::DoDataExchange(dx);
    // Binds the controls and moves no values; LoadFromSettings and OnLeavePage do that.
    DDX_Control(dx, IDC_PRINTER_PORT_LABEL, m_stcPrinterPort);
    DDX_Control(dx, IDC_PRINTER_PORT, m_cboPrinterPort);
    DDX_Control(dx, IDC_PRINTER_TYPE_LABEL, m_stcPrinterType);
    DDX_Control(dx, IDC_PRINTER_TYPE, m_cboPrinterType);
    DDX_Control(dx, IDC_PRINTER_CODE_PAGE_LABEL, m_stcPrinterCodePage);
    DDX_Control(dx, IDC_PRINTER_CODE_PAGE, m_cboPrinterCodePage);
    DDX_Control(dx, IDC_TRANSPARENT_CODES, m_grpTransparentCodes);
    DDX_Control(dx, IDC_LEAD_CODE_1_LABEL, m_stcLeadCode1);
    DDX_Control(dx, IDC_LEAD_CODE_1, m_editLeadCode1);
    DDX_Control(dx, IDC_LEAD_CODE_2_LABEL, m_stcLeadCode2);
    DDX_Control(dx, IDC_LEAD_CODE_2, m_editLeadCode2);
    DDX_Control(dx, IDC_END_CODE_1_LABEL, m_stcEndCode1);
    DDX_Control(dx, IDC_END_CODE_1, m_editEndCode1);
    DDX_Control(dx, IDC_END_CODE_2_LABEL, m_stcEndCode2);
    DDX_Control(dx, IDC_END_CODE_2, m_editEndCode2);
    DDX_Control(dx, IDC_FORM_FEED_AFTER_COPY, m_chkFormFeedAfterCopy);
    DDX_Control(dx, IDC_DEFAULT, m_btnDefault);
    DDX_Control(dx, IDC_ADVANCED, m_btnAdvanced);
    DDX_Control(dx, IDC_PORT_SETTING, m_btnPortSetting);
}

BOOL CPrinterSettingsPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    // A new choice of port runs UpdatePortSettingButton, so the button follows the list while the
    // page is open.
    static const CommandEntry<CPrinterSettingsPage> kCommands[] = {
        {IDC_DEFAULT, BN_CLICKED, &CPrinterSettingsPage::OnDefault},
        {IDC_ADVANCED, BN_CLICKED, &CPrinterSettingsPage::OnAdvanced},
        {IDC_PORT_SETTING, BN_CLICKED, &CPrinterSettingsPage::OnPortSetting},
        {IDC_PRINTER_PORT, CBN_SELCHANGE, &CPrinterSettingsPage::UpdatePortSettingButton},
    };
    // The base class sees a command only when no entry of the table has handled it.
    return DispatchCommand(this, kCommands, wParam) || CSettingsPage::OnCommand(wParam, lParam);
}

BOOL CPrinterSettingsPage::OnInitDialog() {
    CSettingsPage::OnInitDialog();
    m_chkFormFeedAfterCopy.SetCheck(GetSettings().m_bFormFeedAfterCopy ? BST_CHECKED
                                                                       : BST_UNCHECKED);
    const CString database = GetModuleDirectory() + kCatalogDatabase;
    FillComboFromCatalog(m_cboPrinterType, database, kPrinterTypeSection);
    AddComboStrings(m_cboPrinterPort, kPrinterPorts, static_cast<int>(std::size(kPrinterPorts)));
    // With the catalogs off, the code page list stays empty and hidden, and selecting entry 0
    // below leaves it without a selection.
    if (DbcsCatalogsEnabled()) {
        FillComboFromCatalog(m_cboPrinterCodePage, database, kPrinterCodePageSection);
    } else {
        ShowPrinterCodePage(false);
    }
    // First entries serve as the starting choice, so the lists must be filled before this point.
    m_cboPrinterPort.SetCurSel(0);
    m_cboPrinterType.SetCurSel(0);
    m_cboPrinterCodePage.SetCurSel(0);
    SetInitialCodes();
    return TRUE;
}

void CPrinterSettingsPage::SetInitialCodes() {
    // The array follows the record's order, which alternates lead and end codes: entry 1 belongs
    // to end code 1, not to lead code 2.
    m_editLeadCode1.SetWindowText(kInitialCodes[0]);
    m_editEndCode1.SetWindowText(kInitialCodes[1]);
    m_editLeadCode2.SetWindowText(kInitialCodes[2]);
    m_editEndCode2.SetWindowText(kInitialCodes[3]);
}

void CPrinterSettingsPage::ShowTransparentCodes(bool visible) {
    // The frame, labels and edits are switched together so that no label is left without its
    // field.
    for (CWnd* control : std::initializer_list<CWnd*>{
             &m_grpTransparentCodes, &m_stcLeadCode1, &m_editLeadCode1, &m_stcLeadCode2,
             &m_editLeadCode2, &m_stcEndCode1, &m_editEndCode1, &m_stcEndCode2, &m_editEndCode2}) {
        Show(*control, visible);
    }
}

void CPrinterSettingsPage::ShowPrinterCodePage(bool visible) {
    Show(m_cboPrinterCodePage, visible);
    Show(m_stcPrinterCodePage, visible);
}

BOOL CPrinterSettingsPage::OnActivatePage() {
    // The record is read again on each activation, so visibility follows its current session type
    // and printer flags.
    const CConnectionSettings& settings = GetSettings();
    const bool printer = settings.m_bPrinter != FALSE;
    // A TN3270 display session with an associated printer shows the codes; a display session
    // without one hides them.
    ShowTransparentCodes(
        printer || (settings.m_nSessionType == kSessionTn3270 && settings.m_bAssociatedPrinter));
    ShowPrinterCodePage(DbcsCatalogsEnabled());
    // The form feed after a copy applies to display sessions, so a printer session hides the box.
    Show(m_chkFormFeedAfterCopy, !printer);
    return TRUE;
}

BOOL CPrinterSettingsPage::OnLeavePage() {
    CConnectionSettings& settings = GetSettings();
    GetComboSelection(m_cboPrinterType, settings.m_strPrinterType, TRUE);
    GetComboSelection(m_cboPrinterPort, settings.m_strPrinterPort, TRUE);
    GetComboSelection(m_cboPrinterCodePage, settings.m_strPrinterCodePage, TRUE);
    // The box is hidden for a printer session, so its state is not written and the record keeps
    // its flag.
    if (!settings.m_bPrinter) {
        settings.m_bFormFeedAfterCopy = m_chkFormFeedAfterCopy.GetCheck() == BST_CHECKED;
    }
    // Joined in the order ScanTransparentCode reads them; the initial texts give 6A,5B,79,00. The
    // texts are not checked here.
    settings.m_strTransparentCode =
        JoinTransparentCode(m_editLeadCode1.GetWindowText(), m_editEndCode1.GetWindowText(),
                            m_editLeadCode2.GetWindowText(), m_editEndCode2.GetWindowText());
    // Both calls take the printer type from the list itself. Existing translation rows are kept,
    // while the control codes are read again to match the type now selected.
    PreparePrinterTable();
    ReloadControlCodes();
    return TRUE;
}

// Only a single-byte TN3270 display session goes on, to the LPD Settings page.
BOOL CPrinterSettingsPage::IsFinalPage() {
    const CConnectionSettings& settings = GetSettings();
    return settings.m_bPrinter || settings.m_nSessionType != kSessionTn3270 || settings.m_bDbcs;
}

void CPrinterSettingsPage::LoadFromSettings(const CConnectionSettings& settings) {
    SelectComboByName(m_cboPrinterType, settings.m_strPrinterType);
    SelectComboByName(m_cboPrinterPort, settings.m_strPrinterPort);
    // Called after the port is selected, because the button's visibility is worked out from the
    // list's current selection.
    UpdatePortSettingButton();
    SelectComboByName(m_cboPrinterCodePage, settings.m_strPrinterCodePage);
    if (!settings.m_bPrinter) {
        m_chkFormFeedAfterCopy.SetCheck(settings.m_bFormFeedAfterCopy ? BST_CHECKED
                                                                      : BST_UNCHECKED);
        return;
    }
    // Fields the stored code lacks keep their initial texts.
    const TransparentCodeFields fields = ScanTransparentCode(settings.m_strTransparentCode);
    // Same order as the scanned fields and kInitialCodes, so one index serves all three.
    CEdit* const edits[] = {&m_editLeadCode1, &m_editEndCode1, &m_editLeadCode2, &m_editEndCode2};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // A stored code of 6A,5B fills the first two edits, and the other two get 79 and 00. The
        // field is tested before it is dereferenced, since a missing one holds no number.
        edits[i]->SetWindowText(fields[i] ? IntToHex(static_cast<int>(*fields[i]), 2)
                                          : CString(kInitialCodes[i]));
    }
}

// This and the next method forward to the free functions of the same names. The leading :: is
// required: without it the name would resolve to the member, which takes no arguments.
void CPrinterSettingsPage::PreparePrinterTable() {
    ::PreparePrinterTable(GetSettings(), GetPrinterTypeKey(m_cboPrinterType));
}

void CPrinterSettingsPage::ReloadControlCodes() {
    ::ReloadControlCodes(GetSettings(), GetPrinterTypeKey(m_cboPrinterType));
}

// Changes the controls and not the record, which takes the new values in OnLeavePage. The
// form-feed box and the port-setting string are left alone.
void CPrinterSettingsPage::OnDefault() {
    m_cboPrinterPort.SetCurSel(0);
    m_cboPrinterType.SetCurSel(0);
    m_cboPrinterCodePage.SetCurSel(0);
    SetInitialCodes();
}

void CPrinterSettingsPage::OnAdvanced() {
    // Gives the editor a filled table to open with. Rows already present, including those edited
    // earlier, are not rebuilt here or in OnLeavePage.
    PreparePrinterTable();
    EditTranslationRows(GetSettings().m_arrPrinterCodes, TRUE);
}

void CPrinterSettingsPage::OnPortSetting() {
    CComPortDlg dialog(nullptr);
    dialog.SetPortSetting(GetSettings().m_strPortSetting);
    // Anything but OK leaves the stored string as it was.
    if (dialog.DoModal() == IDOK) {
        GetSettings().m_strPortSetting = dialog.GetPortSetting();
    }
}

void CPrinterSettingsPage::UpdatePortSettingButton() {
    // COM1: has index 1 and shows the button; LPT1: has no serial settings to edit and hides it.
    Show(m_btnPortSetting, m_cboPrinterPort.GetCurSel() != kLptIndex);
}
