/*
 * Edits a serial port-setting string through five drop-down lists. SetPortSetting parses the
 * string into m_portSettings, OnInitDialog fills the lists and selects the matching entries, and
 * GetPortSetting formats the selections as a string again. Between the two, the index members
 * carry the selections, and DoDataExchange copies them to or from the lists. The string has to be
 * set before the dialog opens, because the lists take their selections from it during
 * OnInitDialog.
 */
#include "printer/ComPortDlg.h"

#include <array>
#include <string>

#include "catalog/CatalogLookups.h"
#include "resources/ResourceIds.h"

namespace {
using namespace ComPortIds;

// Parallel to kBaudTexts: the position chosen in the list picks the number here, so entry 11 means
// 57600 in both. A rate added to one array needs the same place in the other.
constexpr std::array<int, 15> kBaudRates = {110,   300,   600,    1200,   2400,
                                            4800,  9600,  14400,  19200,  38400,
                                            56000, 57600, 115200, 128000, 256000};
constexpr const char* kBaudTexts[] = {"110",   "300",   "600",    "1200",   "2400",
                                      "4800",  "9600",  "14400",  "19200",  "38400",
                                      "56000", "57600", "115200", "128000", "256000"};
// Positions in this and the next two lists are the numbers kept in ComPortSettings, so their order
// must match the lists in ComPortSettings.cpp.
constexpr const char* kParities[] = {"None", "Odd", "Even", "Mark", "Space"};
constexpr const char* kDataBits[] = {"5", "6", "7", "8"};
constexpr const char* kStopBits[] = {"1", "1.5", "2"};
constexpr const char* kFlowControls[] = {"None", "Xon/Xoff", "Hardware"};

constexpr int kDefaultBaudIndex = 6; // 9600
constexpr int kFlowNone = 0;
constexpr int kFlowXonXoff = 1;
constexpr int kFlowHardware = 2;
constexpr int kDataBitsCount = 4;
constexpr int kEightDataBits = 3;

template <std::size_t N> void Fill(CComboBox& list, const char* const (&texts)[N]) {
    AddComboStrings(list, texts, static_cast<int>(N));
}

// A list's selection index as an integer, -1 for none; an index outside the
// list leaves it without a selection.
void ExchangeIndex(CDataExchange* dx, CComboBox& list, int& index) {
    if (dx->m_bSaveAndValidate) {
        index = list.GetCurSel();
    } else {
        list.SetCurSel(index);
    }
}
} // namespace

CComPortDlg::CComPortDlg(CWnd* pParent) : CDialog(IDD_COM_PORT, pParent) {}

void CComPortDlg::SetPortSetting(const CString& text) {
    m_portSettings = ParsePortSetting(text);
}

CString CComPortDlg::GetPortSetting() const {
    return FormatPortSetting(ControlsToSettings());
}

void CComPortDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_BAUD_RATE, m_comboBaudRate);
    DDX_Control(dx, IDC_PARITY, m_comboParity);
    DDX_Control(dx, IDC_DATA_BITS, m_comboDataBits);
    DDX_Control(dx, IDC_STOP_BITS, m_comboStopBits);
    DDX_Control(dx, IDC_FLOW_CONTROL, m_comboFlowControl);
    // Follows the DDX_Control calls, since these exchanges work through the combo box members
    // bound there.
    ExchangeIndex(dx, m_comboBaudRate, m_nBaudIndex);
    ExchangeIndex(dx, m_comboParity, m_nParityIndex);
    ExchangeIndex(dx, m_comboFlowControl, m_nFlowIndex);
    ExchangeIndex(dx, m_comboDataBits, m_nDataBitsIndex);
    ExchangeIndex(dx, m_comboStopBits, m_nStopBitsIndex);
}

CString CComPortDlg::KeyHelp() const {
    return "Tab next field  Up/Down choose  Alt+Down list  Enter OK  Esc Cancel  F1 keys";
}

BOOL CComPortDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    Fill(m_comboBaudRate, kBaudTexts);
    Fill(m_comboParity, kParities);
    Fill(m_comboDataBits, kDataBits);
    Fill(m_comboStopBits, kStopBits);
    Fill(m_comboFlowControl, kFlowControls);
    SettingsToControls();
    return TRUE;
}

void CComPortDlg::SettingsToControls() {
    m_nParityIndex = m_portSettings.nParity;
    // A data-bits number outside the list opens with 8, so that OK without a
    // choice has a value to write.
    const int dataBits = m_portSettings.nDataBits;
    // A string with 9 data bits parses to 4, outside 0 to 3, and shows as 8; 7 parses to 2 and is
    // kept.
    m_nDataBitsIndex = dataBits >= 0 && dataBits < kDataBitsCount ? dataBits : kEightDataBits;
    m_nStopBitsIndex = m_portSettings.nStopBits;
    // Parsing yields hardware/Xon pairs 0/0, 0/1 or 2/0, so one of these branches matches.
    if (m_portSettings.nHardwareFlow == 0 && m_portSettings.nXonXoff == 0) {
        m_nFlowIndex = kFlowNone;
    } else if (m_portSettings.nXonXoff == 1) {
        m_nFlowIndex = kFlowXonXoff;
    } else if (m_portSettings.nHardwareFlow == 2) {
        m_nFlowIndex = kFlowHardware;
    }
    UpdateData(FALSE);
    // Selected by text, as the setting holds the rate and not an index. It must follow UpdateData,
    // which would otherwise reset the list from m_nBaudIndex.
    m_comboBaudRate.SelectString(0, std::to_string(m_portSettings.nBaudRate));
}

ComPortSettings CComPortDlg::ControlsToSettings() const {
    ComPortSettings settings;
    // Without a baud selection the index is -1 and 9600 is used. The other indexes are copied
    // unchecked, because FormatPortSetting replaces those outside their lists.
    const bool baudChosen = m_nBaudIndex >= 0 && m_nBaudIndex < static_cast<int>(kBaudRates.size());
    settings.nBaudRate =
        kBaudRates[static_cast<std::size_t>(baudChosen ? m_nBaudIndex : kDefaultBaudIndex)];
    settings.nParity = m_nParityIndex;
    settings.nDataBits = m_nDataBitsIndex;
    settings.nStopBits = m_nStopBitsIndex;
    // A flow index of -1 clears both flags, which is written as N.
    settings.nHardwareFlow = m_nFlowIndex == kFlowHardware ? 2 : 0;
    settings.nXonXoff = m_nFlowIndex == kFlowXonXoff ? 1 : 0;
    return settings;
}
