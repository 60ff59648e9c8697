/*
 * Runs six drop-down lists from one table. Each row of kLineSettings gives the group box, the
 * list, its strings and the item selected at first, and the row number is also the index into
 * m_grpSettings and m_cboSettings. The controls must be bound first, then filled, then selected,
 * because the selection goes by position.
 */
#include "pages/SerialSettingsPage.h"

#include <iterator>
#include <span>

#include "catalog/CatalogLookups.h"
#include "resources/ResourceIds.h"

namespace {
constexpr UINT kTemplateId = IDD_SERIAL_SETTINGS;

using namespace SerialSettingsIds;

constexpr const char* kBaudRates[] = {"110",  "300",   "600",   "1200",  "2400",  "4800",
                                      "9600", "19200", "38400", "57600", "115200"};
constexpr const char* kParities[] = {"None", "Odd", "Even", "Mark", "Space"};
constexpr const char* kFlowControls[] = {"None", "Input", "Output", "In/Out", "Hardware"};
constexpr const char* kDataBits[] = {"6", "7", "8"};
constexpr const char* kStopBits[] = {"1", "1.5", "2"};
constexpr const char* kTransmitLimits[] = {"100",  "300",   "600",   "1200",  "2400",     "4800",
                                           "9600", "19200", "38400", "57600", "Unlimited"};

// The span refers to one of the string arrays above without copying it; those arrays live as long
// as the program, so it stays valid.
struct LineSetting {
    int groupId;
    int listId;
    std::span<const char* const> items;
    int initialItem;
};

// The last number counts from 0: 6 in the baud rate row is "9600", 10 in the transmit limit row is
// "Unlimited". A string inserted before the initial item means raising that number.
constexpr LineSetting kLineSettings[] = {
    {IDC_BAUD_RATE_GROUP, IDC_BAUD_RATE, kBaudRates, 6},                 // 9600
    {IDC_PARITY_GROUP, IDC_PARITY, kParities, 0},                        // None
    {IDC_FLOW_CONTROL_GROUP, IDC_FLOW_CONTROL, kFlowControls, 1},        // Input
    {IDC_DATA_BITS_GROUP, IDC_DATA_BITS, kDataBits, 2},                  // 8
    {IDC_STOP_BITS_GROUP, IDC_STOP_BITS, kStopBits, 0},                  // 1
    {IDC_TRANSMIT_LIMIT_GROUP, IDC_TRANSMIT_LIMIT, kTransmitLimits, 10}, // Unlimited
};
} // namespace

CSerialSettingsPage::CSerialSettingsPage() : CSettingsPage(kTemplateId) {
    // The count is private to the class, so the check sits in a member. A row added without
    // raising the count stops the build.
    static_assert(std::size(kLineSettings) == kLineSettingCount);
}

void CSerialSettingsPage::DoDataExchange(CDataExchange* dx) {
    CSettingsPage::DoDataExchange(dx);
    for (std::size_t i = 0; i < kLineSettingCount; ++i) {
        DDX_Control(dx, kLineSettings[i].groupId, m_grpSettings[i]);
        DDX_Control(dx, kLineSettings[i].listId, m_cboSettings[i]);
    }
    DDX_Control(dx, IDC_LOCAL_ECHO, m_chkLocalEcho);
    DDX_Control(dx, IDC_DEFAULT, m_btnDefault);
}

BOOL CSerialSettingsPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    static const CommandEntry<CSerialSettingsPage> kCommands[] = {
        {IDC_DEFAULT, BN_CLICKED, &CSerialSettingsPage::OnDefault},
    };
    return DispatchCommand(this, kCommands, wParam) || CSettingsPage::OnCommand(wParam, lParam);
}

BOOL CSerialSettingsPage::OnInitDialog() {
    CSettingsPage::OnInitDialog();
    for (std::size_t i = 0; i < kLineSettingCount; ++i) {
        const std::span<const char* const> items = kLineSettings[i].items;
        AddComboStrings(m_cboSettings[i], items.data(), static_cast<int>(items.size()));
    }
    SelectInitialItems();
    return TRUE;
}

void CSerialSettingsPage::SelectInitialItems() {
    for (std::size_t i = 0; i < kLineSettingCount; ++i) {
        m_cboSettings[i].SetCurSel(kLineSettings[i].initialItem);
    }
}

void CSerialSettingsPage::OnDefault() {
    SelectInitialItems();
    // The check box has no row in the table and is reset separately.
    m_chkLocalEcho.SetCheck(BST_UNCHECKED);
}
