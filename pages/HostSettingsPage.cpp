/*
 * Fills, checks and stores the page that says which host to connect to. OnInitDialog fills the
 * form feed list and puts in starting texts, LoadFromSettings replaces them with a stored record,
 * OnActivatePage fits the visible controls to the session, and OnLeavePage validates before it
 * copies the controls into the record that GetSettings returns. Activation reads the session type,
 * printer and DBCS fields, so these must be set before the page is activated. The host print
 * transform flag is written in three methods, each time as the check mark limited by
 * TakesHostPrintTransform.
 */
#include "pages/HostSettingsPage.h"

#include <initializer_list>
#include <iterator>

#include "catalog/CatalogLookups.h"
#include "catalog/TextHelpers.h"
#include "pages/HostFieldChecks.h"
#include "platform/MessageBox.h"
#include "platform/Resources.h"
#include "resources/ResourceIds.h"
#include "store/ConnectionSettings.h"

namespace {
constexpr UINT kTemplateId = IDD_HOST_SETTINGS;

using namespace HostSettingsIds;

// String-table messages of the page's checks.

constexpr const char* kFormFeeds[] = {"CONT", "CUT", "AUTOCUT"};
// pages/TerminalClass.cpp keeps its own constant for the same session type, so the two numbers
// have to change together.
constexpr int kSessionTypeAscii = 2;

// Host print transform (with font and form feed) is offered to single-byte
// TN5250 printer sessions only.
bool TakesHostPrintTransform(const CConnectionSettings& settings) {
    return settings.m_bPrinter && settings.m_nSessionType == 0 && !settings.m_bDbcs;
}

void ShowMessage(UINT id) {
    AfxMessageBox(LoadStringResource(id), MB_OK);
}

void Show(CWnd& control, bool visible) {
    control.ShowWindow(visible ? SW_SHOW : SW_HIDE);
}

void ShowAll(std::initializer_list<CWnd*> controls, bool visible) {
    for (CWnd* control : controls) {
        Show(*control, visible);
    }
}
} // namespace

CHostSettingsPage::CHostSettingsPage() : CSettingsPage(kTemplateId) {}

void CHostSettingsPage::DoDataExchange(CDataExchange* dx) {
    CSettingsPage::DoDataExchange(dx);
    DDX_Control(dx, IDC_HOST_LABEL, m_stcHost);
    DDX_Control(dx, IDC_HOST, m_editHost);
    DDX_Control(dx, IDC_PORT_LABEL, m_stcPort);
    DDX_Control(dx, IDC_PORT, m_editPort);
    DDX_Control(dx, IDC_DEVICE_NAME_LABEL, m_stcDeviceName);
    DDX_Control(dx, IDC_TERMINAL_ID_LABEL, m_stcTerminalId);
    DDX_Control(dx, IDC_DEVICE_NAME, m_editDeviceName);
    DDX_Control(dx, IDC_MESSAGE_QUEUE_LABEL, m_stcMessageQueue);
    DDX_Control(dx, IDC_MESSAGE_QUEUE, m_editMessageQueue);
    DDX_Control(dx, IDC_LIBRARY_LABEL, m_stcLibrary);
    DDX_Control(dx, IDC_LIBRARY, m_editLibrary);
    DDX_Control(dx, IDC_FONT_LABEL, m_stcFont);
    DDX_Control(dx, IDC_FONT, m_editFont);
    DDX_Control(dx, IDC_FORM_FEED_LABEL, m_stcFormFeed);
    DDX_Control(dx, IDC_FORM_FEED, m_cboFormFeed);
    DDX_Control(dx, IDC_ECHO, m_chkEcho);
    DDX_Control(dx, IDC_HOST_PRINT_TRANSFORM, m_chkHostPrintTransform);
    DDX_Control(dx, IDC_DEFAULT, m_btnDefault);
}

BOOL CHostSettingsPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    static const CommandEntry<CHostSettingsPage> kCommands[] = {
        {IDC_HOST_PRINT_TRANSFORM, BN_CLICKED, &CHostSettingsPage::OnHostPrintTransformClicked},
        {IDC_DEFAULT, BN_CLICKED, &CHostSettingsPage::OnDefault},
    };
    // A command found in the table ends here; the base class sees only what DispatchCommand does
    // not handle.
    return DispatchCommand(this, kCommands, wParam) || CSettingsPage::OnCommand(wParam, lParam);
}

BOOL CHostSettingsPage::OnInitDialog() {
    CSettingsPage::OnInitDialog();
    AddComboStrings(m_cboFormFeed, kFormFeeds, static_cast<int>(std::size(kFormFeeds)));
    SetInitialTexts();
    return TRUE;
}

// Shared by OnInitDialog and OnDefault. The form feed list must already be filled, because its
// first item, "CONT", is selected by position.
void CHostSettingsPage::SetInitialTexts() {
    m_editHost.SetWindowText("");
    m_editPort.SetWindowText("23");
    m_editDeviceName.SetWindowText("");
    m_editMessageQueue.SetWindowText("QSYSOPR");
    m_editLibrary.SetWindowText("*LIBL");
    m_editFont.SetWindowText("011");
    m_cboFormFeed.SetCurSel(0);
}

// Works out the visible controls from the record at each activation, so a session type changed
// elsewhere takes effect here. A DBCS TN5250 printer, for example, gets message queue and library
// but no font, form feed or host print transform.
BOOL CHostSettingsPage::OnActivatePage() {
    CConnectionSettings& settings = GetSettings();
    const bool printer = settings.m_bPrinter != FALSE;
    const bool ascii = settings.m_nSessionType == kSessionTypeAscii;
    const bool tn5250Printer = printer && settings.m_nSessionType == 0;

    // The transform box gets the wider TN5250 condition here and the stricter single-byte one
    // below. The later call decides, so the two must keep their order.
    ShowAll({&m_stcMessageQueue, &m_editMessageQueue, &m_stcLibrary, &m_editLibrary,
             &m_chkHostPrintTransform},
            tn5250Printer);
    // Both labels belong to the one field m_editDeviceName, and the opposite conditions show
    // exactly one of them.
    Show(m_stcDeviceName, !ascii);
    Show(m_chkEcho, ascii);
    Show(m_stcTerminalId, ascii);

    // Font, form feed and host print transform belong to single-byte TN5250
    // printers.
    const bool singleByteTn5250Printer = TakesHostPrintTransform(settings);
    ShowAll({&m_stcFont, &m_stcFormFeed, &m_chkHostPrintTransform, &m_editFont, &m_cboFormFeed},
            singleByteTn5250Printer);
    // A box that was checked earlier may just have been hidden, and its flag must not stay set for
    // a session that cannot use it.
    settings.m_bHostPrintTransform =
        m_chkHostPrintTransform.GetCheck() == BST_CHECKED && singleByteTn5250Printer;
    return TRUE;
}

// All checks come before the first write, so a rejected host or port leaves the record as it was.
// Host and port are stored trimmed, in the form that was checked; the other texts are not trimmed.
BOOL CHostSettingsPage::OnLeavePage() {
    const CString host = Trim(m_editHost.GetWindowText());
    if (host.empty()) {
        ShowMessage(IDS_HOST_REQUIRED);
        return FALSE;
    }
    if (!IsValidHostAddress(host)) {
        ShowMessage(IDS_IP_ADDRESS_INVALID);
        return FALSE;
    }
    const CString port = Trim(m_editPort.GetWindowText());
    if (port.empty()) {
        ShowMessage(IDS_PORT_REQUIRED);
        return FALSE;
    }
    if (!IsValidPortNumber(port)) {
        ShowMessage(IDS_PORT_INVALID);
        return FALSE;
    }

    CConnectionSettings& settings = GetSettings();
    settings.m_strHostAddress = host;
    settings.m_strPortNumber = port;
    settings.m_strDeviceName = m_editDeviceName.GetWindowText();
    settings.m_strMessageQueue = m_editMessageQueue.GetWindowText();
    settings.m_strLibrary = m_editLibrary.GetWindowText();
    settings.m_strFont = m_editFont.GetWindowText();
    GetComboSelectionIndex(m_cboFormFeed, settings.m_strFormFeed, TRUE);
    // The box stays checked while it is hidden for other sessions; only a
    // single-byte TN5250 printer takes it.
    settings.m_bHostPrintTransform =
        m_chkHostPrintTransform.GetCheck() == BST_CHECKED && TakesHostPrintTransform(settings);
    // For other session types the record keeps the echo value it had.
    if (settings.m_nSessionType == kSessionTypeAscii) {
        settings.m_bEcho = m_chkEcho.GetCheck() == BST_CHECKED;
    }
    return TRUE;
}

// Copies the record into the controls unchecked; validation waits for OnLeavePage. An empty form
// feed leaves the list at its current item.
void CHostSettingsPage::LoadFromSettings(const CConnectionSettings& settings) {
    m_editHost.SetWindowText(settings.m_strHostAddress);
    m_editPort.SetWindowText(settings.m_strPortNumber);
    m_editDeviceName.SetWindowText(settings.m_strDeviceName);
    m_editLibrary.SetWindowText(settings.m_strLibrary);
    m_editMessageQueue.SetWindowText(settings.m_strMessageQueue);
    m_editFont.SetWindowText(settings.m_strFont);
    if (!settings.m_strFormFeed.empty()) {
        SelectComboByName(m_cboFormFeed, settings.m_strFormFeed);
    }
    m_chkHostPrintTransform.SetCheck(settings.m_bHostPrintTransform ? BST_CHECKED : BST_UNCHECKED);
    if (settings.m_nSessionType == kSessionTypeAscii) {
        m_chkEcho.SetCheck(settings.m_bEcho ? BST_CHECKED : BST_UNCHECKED);
    }
}

// Updates the record at the click, so the flag is current while the page is still open.
void CHostSettingsPage::OnHostPrintTransformClicked() {
    CConnectionSettings& settings = GetSettings();
    settings.m_bHostPrintTransform =
        m_chkHostPrintTransform.GetCheck() == BST_CHECKED && TakesHostPrintTransform(settings);
}

void CHostSettingsPage::OnDefault() {
    // This empties the host address too, so OnLeavePage refuses until one is entered again.
    SetInitialTexts();
    m_chkEcho.EnableWindow(FALSE);
    m_chkEcho.SetCheck(BST_UNCHECKED);
    // SetCheck sends no BN_CLICKED, so OnHostPrintTransformClicked does not run; the record takes
    // over the cleared box in OnLeavePage.
    m_chkHostPrintTransform.SetCheck(BST_UNCHECKED);
}
