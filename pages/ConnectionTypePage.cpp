/*
 * Lets the user choose between TCP/IP and a serial port for an ASCII session. A click on either
 * button switches the port list off or on and reports the matching session kind to the wizard. The
 * page opens with TCP/IP checked and the port list disabled.
 */
#include "pages/ConnectionTypePage.h"

#include <iterator>

#include "catalog/CatalogLookups.h"
#include "resources/ResourceIds.h"

namespace {
constexpr UINT kTemplateId = IDD_CONNECTION_TYPE;

using namespace ConnectionTypeIds;

// Session kinds this page switches between.
constexpr int kSessionKindAsciiTcpIp = 5;
// Tells the wizard that the session runs over a serial line; 5 is its TCP/IP counterpart.
constexpr int kSessionKindAsciiSerial = 6;

constexpr const char* kPorts[] = {"COM1:", "COM2:"};
} // namespace

CConnectionTypePage::CConnectionTypePage() : CSettingsPage(kTemplateId) {}

void CConnectionTypePage::DoDataExchange(CDataExchange* dx) {
    CSettingsPage::DoDataExchange(dx);
    DDX_Control(dx, IDC_CONNECT_TYPE_GROUP, m_grpConnectType);
    DDX_Control(dx, IDC_TCP_IP, m_radTcpIp);
    DDX_Control(dx, IDC_SERIAL, m_radSerial);
    DDX_Control(dx, IDC_CONNECTION_TO_LABEL, m_stcConnectionTo);
    DDX_Control(dx, IDC_PORT, m_cboPort);
    DDX_Control(dx, IDC_DEFAULT, m_btnDefault);
}

// Clicks on the three buttons are handled here; other commands go to the base class.
BOOL CConnectionTypePage::OnCommand(WPARAM wParam, LPARAM lParam) {
    static const CommandEntry<CConnectionTypePage> kCommands[] = {
        {IDC_TCP_IP, BN_CLICKED, &CConnectionTypePage::OnTcpIp},
        {IDC_SERIAL, BN_CLICKED, &CConnectionTypePage::OnSerial},
        {IDC_DEFAULT, BN_CLICKED, &CConnectionTypePage::OnDefault},
    };
    return DispatchCommand(this, kCommands, wParam) || CSettingsPage::OnCommand(wParam, lParam);
}

// The session kind is left alone: the first page has set it to 5 for ASCII,
// which agrees with TCP/IP checked here.
BOOL CConnectionTypePage::OnInitDialog() {
    CSettingsPage::OnInitDialog();
    // The ports must be in the list before the first one can be selected below.
    AddComboStrings(m_cboPort, kPorts, static_cast<int>(std::size(kPorts)));
    m_radTcpIp.SetCheck(BST_CHECKED);
    EnablePortList(false);
    m_cboPort.SetCurSel(0);
    return TRUE;
}

// Label and list change together, so the label does not look active beside a disabled list.
void CConnectionTypePage::EnablePortList(bool enable) {
    m_stcConnectionTo.EnableWindow(enable ? TRUE : FALSE);
    m_cboPort.EnableWindow(enable ? TRUE : FALSE);
}

void CConnectionTypePage::OnTcpIp() {
    EnablePortList(false);
    GetContext().SetSessionKind(kSessionKindAsciiTcpIp);
}

// The port list is usable only while the serial line is chosen.
void CConnectionTypePage::OnSerial() {
    EnablePortList(true);
    GetContext().SetSessionKind(kSessionKindAsciiSerial);
}

void CConnectionTypePage::OnDefault() {
    m_radTcpIp.SetCheck(BST_CHECKED);
    m_radSerial.SetCheck(BST_UNCHECKED);
    EnablePortList(false);
    m_cboPort.SetCurSel(0);
}
