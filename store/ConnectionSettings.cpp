/*
 * Moves one terminal connection between memory and its registry tree. Load takes the session type
 * and printer flag from the device ID, because those two decide which further values it reads.
 * Save branches on the same two members, so a value added to one method belongs in the matching
 * branch of the other. The name Load stores also selects the key Save writes to. Save without an
 * argument keeps the record's local port or picks one the other connections leave free, then hands
 * it to the overload that writes.
 */
#include "store/ConnectionSettings.h"

#include "catalog/TextHelpers.h"
#include "catalog/TextLines.h"
#include "platform/Cursor.h"
#include "store/RegistryKeys.h"
#include "text/CaseFold.h"

#include <string_view>
#include <vector>

namespace {

// Suffixes put straight after a connection's name, hence the leading backslash: "Office" becomes
// "Office\Display Setting".
constexpr const char* kDisplaySetting = "\\Display Setting";
constexpr const char* kDisplayCodes = "\\Display Setting\\Convert Codes";
constexpr const char* kKeyboardSetting = "\\Keyboard Setting";
constexpr const char* kPrinterSetting = "\\Printer Setting";
constexpr const char* kPrinterCodes = "\\Printer Setting\\Convert Codes";
constexpr const char* kCommands = "\\Printer Setting\\Commands";
constexpr const char* kDefaultTransparentCode = "6A,5B,79,00";
constexpr int kHighestPort = 65535;

// A stored port outside 1 to 65535 counts as not assigned: its low 16 bits
// could collide with another connection's port.
std::uint16_t PortOrUnassigned(int port) {
    // 101136 would be cut to 35600, the first port handed out, so it becomes 0 instead; negative
    // numbers do too.
    return (port >= 1 && port <= kHighestPort) ? static_cast<std::uint16_t>(port) : 0;
}

// Shows the wait cursor for its lifetime.
class WaitCursor {
public:
    // SetCursor returns the cursor it replaces. The destructor puts that one back, also when an
    // exception leaves the scope; a copy would restore it twice.
    WaitCursor() : m_previous(SetCursor(Cursor::Wait)) {}
    ~WaitCursor() { SetCursor(m_previous); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    Cursor m_previous;
};

} // namespace

// The registry object stays at the connections key, so the keys used by Load and Save start with
// the connection's name.
CConnectionSettings::CConnectionSettings() : m_pRegistry(std::make_unique<CRegistry>()) {
    m_pRegistry->SetRootKeyName(kMachineRoot);
    m_pRegistry->OpenKey(kConnectionsKey);
}

CConnectionSettings::~CConnectionSettings() = default;

void CConnectionSettings::DeriveSessionFromDeviceId() {
    // The second-lowest hex digit before the comma picks the session. "31," gives 0x31 and kind 3,
    // a TN3270 printer, as odd kinds are printers; "50," gives kind 5, which falls to the default,
    // a TN5250 printer. An ID without a comma counts as 0, a TN5250 display.
    const std::size_t comma = m_strDeviceId.find(',');
    const int id = comma == CString::npos ? 0 : HexToInt(m_strDeviceId.substr(0, comma));
    const unsigned kind = (static_cast<unsigned>(id) >> 4) & 0xFu;
    m_bPrinter = (kind & 1u) != 0 ? TRUE : FALSE;
    switch (kind) {
    case 2:
    case 3:
        m_nSessionType = kSessionTn3270;
        break;
    case 4:
        m_nSessionType = kSessionAscii;
        break;
    default:
        m_nSessionType = kSessionTn5250;
        break;
    }
}

// Appends to list; rows already in it stay.
void CConnectionSettings::ReadList(const CString& subKey, CStringArray& list) {
    CStringArray names;
    m_pRegistry->EnumValues(subKey, names);
    CTextLines lines;
    for (const CString& name : names) {
        lines.SetValue(name, m_pRegistry->GetString(subKey, name, ""));
    }
    // Only "00" up to the count of non-empty values are looked up: stored data
    // relies on an empty row dropping the last one too.
    const int count = static_cast<int>(lines.size());
    // With 00=A, 01 empty and 02=C the count is 2, so 00 and 01 are looked up and C is not
    // reached.
    for (int i = 0; i < count; ++i) {
        CString row = lines.GetValue(IntToString(i, 2));
        if (!row.empty()) {
            list.push_back(std::move(row));
        }
    }
}

// Names the rows "00", "01" and so on, as ReadList looks them up. It removes nothing, so a list
// shorter than the stored one depends on Save having deleted the setting keys first.
void CConnectionSettings::WriteList(const CString& subKey, const CStringArray& list) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        m_pRegistry->SetString(subKey, IntToString(static_cast<int>(i), 2), list[i]);
    }
}

// A missing value takes the default given with its name. Members belonging to a branch not taken
// mostly keep what they held before the call.
void CConnectionSettings::Load(const CString& name) {
    m_strName = name;
    CRegistry& reg = *m_pRegistry;
    const CString key = name;
    const CString display = name + kDisplaySetting;
    const CString printer = name + kPrinterSetting;

    m_strHostAddress = reg.GetString(key, "Host Address", "");
    m_strPortNumber = reg.GetString(key, "Port Number", "");
    m_strDeviceId = reg.GetString(key, "Device ID", "");
    m_strDeviceName = reg.GetString(key, "Device Name", "");
    m_strLanguage = reg.GetString(key, "Language", "");
    m_bAssociatedPrinter = FALSE;
    m_bFullScreen = reg.GetBool(key, "Full Screen", FALSE);
    m_wLocalPort = PortOrUnassigned(reg.GetInt(key, "Local Port", 0));
    // Must come after the device ID is read and before the first test of m_bPrinter or
    // m_nSessionType below.
    DeriveSessionFromDeviceId();

    ReadList(name + kPrinterCodes, m_arrPrinterCodes);
    if (!m_bPrinter) {
        ReadList(name + kDisplayCodes, m_arrDisplayCodes);
    }
    m_strPrinterType = reg.GetString(printer, "Attach Printer", "");
    m_strPrinterPort = reg.GetString(printer, "Printer Port", "");
    m_strPortSetting = reg.GetString(printer, "Port Setting", "");
    ReadList(name + kCommands, m_arrCommands);
    m_strPrinterCodePage = reg.GetString(printer, "PRNCodePageID", "");

    if (!m_bPrinter) {
        m_bHostPrintTransform = FALSE;
        m_strKeyboardType = reg.GetString(name + kKeyboardSetting, "Type", "");
        m_strLpdHostAddress = reg.GetString(display, "LPD Host Address", "");
        m_strLpdPrinterName = reg.GetString(display, "LPD Printer Name", "");
        // Not the "Form Feed" of the printer branch: this one is a flag under Display Setting,
        // that one a string under Printer Setting.
        m_bFormFeedAfterCopy = reg.GetBool(display, "Form Feed", TRUE);
        if (m_nSessionType == kSessionTn3270) {
            m_bAssociatedPrinter = reg.GetBool(display, "Associated Printer", FALSE);
            m_bNumericLock = reg.GetBool(display, "Numeric Lock", TRUE);
        }
    } else {
        m_strTransparentCode = reg.GetString(printer, "Transparent Code", kDefaultTransparentCode);
        m_strMessageQueue = reg.GetString(printer, "Message Queue", "");
        m_strLibrary = reg.GetString(printer, "Library", "");
        m_strFont = reg.GetString(printer, "Font", "");
        m_strFormFeed = reg.GetString(printer, "Form Feed", "");
        m_bHostPrintTransform = reg.GetBool(printer, "Host Print Transform", FALSE);
        if (m_bHostPrintTransform) {
            m_strPrinterModel = reg.GetString(printer, "Printer Model", "");
            m_strPaperSource1 = reg.GetString(printer, "Paper Source 1", "");
            m_strPaperSource2 = reg.GetString(printer, "Paper Source 2", "");
            m_strEnvelopeHopper = reg.GetString(printer, "Envelope Hopper", "");
            m_bCodepage899 = reg.GetBool(printer, "ASCII Codepage 899 support", FALSE);
            m_strCustomObject = reg.GetString(printer, "Custom Object", "");
            m_strCustomLibrary = reg.GetString(printer, "Custom Library", "");
        }
    }
    if (m_nSessionType == kSessionAscii) {
        m_bEcho = reg.GetBool(key, "Echo", FALSE);
    }
}

BOOL CConnectionSettings::UsesHostPrintTransform() const {
    return m_bPrinter && m_nSessionType == kSessionTn5250 && m_bHostPrintTransform ? TRUE : FALSE;
}

void CConnectionSettings::Save() {
    Save(AllocateLocalPort());
}

void CConnectionSettings::Save(std::uint16_t localPort) {
    const WaitCursor wait;
    CRegistry& reg = *m_pRegistry;
    const CString key = m_strName;
    const CString display = m_strName + kDisplaySetting;
    const CString printer = m_strName + kPrinterSetting;

    // The two setting keys are written from scratch; the connection key and
    // Keyboard Setting are only overwritten.
    reg.DeleteKey(display);
    reg.DeleteKey(printer);

    reg.SetString(key, "Host Address", m_strHostAddress);
    reg.SetString(key, "Port Number", m_strPortNumber);
    reg.SetString(key, "Device ID", m_strDeviceId);
    reg.SetString(key, "Device Name", m_strDeviceName);
    reg.SetString(key, "Language", m_strLanguage);
    reg.SetBool(key, "Full Screen", m_bFullScreen);
    // Stores the argument and leaves m_wLocalPort as it was. A record with port 0 therefore
    // allocates again at its next Save(), and gets the same number while the other connections'
    // ports are unchanged.
    reg.SetInt(key, "Local Port", localPort);

    WriteList(m_strName + kPrinterCodes, m_arrPrinterCodes);
    if (!m_bPrinter) {
        // Display Setting was deleted above and a printer writes nothing there, so a connection
        // turned from display to printer keeps no display values.
        WriteList(m_strName + kDisplayCodes, m_arrDisplayCodes);
    }
    reg.SetString(printer, "Attach Printer", m_strPrinterType);
    reg.SetString(printer, "Printer Port", m_strPrinterPort);
    reg.SetString(printer, "Port Setting", m_strPortSetting);
    WriteList(m_strName + kCommands, m_arrCommands);
    reg.SetString(printer, "PRNCodePageID", m_strPrinterCodePage);

    if (!m_bPrinter) {
        reg.SetString(m_strName + kKeyboardSetting, "Type", m_strKeyboardType);
        reg.SetString(display, "LPD Host Address", m_strLpdHostAddress);
        reg.SetString(display, "LPD Printer Name", m_strLpdPrinterName);
        reg.SetBool(display, "Form Feed", m_bFormFeedAfterCopy);
        if (m_nSessionType == kSessionTn3270) {
            reg.SetBool(display, "Associated Printer", m_bAssociatedPrinter);
            reg.SetBool(display, "Numeric Lock", m_bNumericLock);
        }
    } else {
        reg.SetString(printer, "Transparent Code", m_strTransparentCode);
        reg.SetString(printer, "Message Queue", m_strMessageQueue);
        reg.SetString(printer, "Library", m_strLibrary);
        reg.SetString(printer, "Font", m_strFont);
        reg.SetString(printer, "Form Feed", m_strFormFeed);
        // The raw flag can still be set on a TN3270 printer record. Asking the method stores FALSE
        // for it and leaves out the model, paper and custom object values, which Load would then
        // not read either.
        const BOOL transform = UsesHostPrintTransform();
        reg.SetBool(printer, "Host Print Transform", transform);
        if (transform) {
            reg.SetString(printer, "Printer Model", m_strPrinterModel);
            reg.SetString(printer, "Paper Source 1", m_strPaperSource1);
            reg.SetString(printer, "Paper Source 2", m_strPaperSource2);
            reg.SetString(printer, "Envelope Hopper", m_strEnvelopeHopper);
            reg.SetBool(printer, "ASCII Codepage 899 support", m_bCodepage899);
            reg.SetString(printer, "Custom Object", m_strCustomObject);
            reg.SetString(printer, "Custom Library", m_strCustomLibrary);
        }
    }
    if (m_nSessionType == kSessionAscii) {
        reg.SetBool(key, "Echo", m_bEcho);
    }
}

std::uint16_t CConnectionSettings::AllocateLocalPort() const {
    if (m_wLocalPort != 0) {
        return m_wLocalPort;
    }
    CRegistry registry;
    registry.SetRootKeyName(kMachineRoot);
    registry.OpenKey(kConnectionsKey);
    const CNameList names = registry.EnumSubKeyNames();
    // The registry's comparison: Zürich and ZÜRICH are one name.
    const auto last = names.end();
    // The connection's own key is left out of the scan, so that its stored port does not count as
    // taken by another. For a name not stored yet, own ends at end() and Without leaves out
    // nothing.
    auto own = names.begin();
    while (own != last && !qorvel::text::EqualsNoCaseUtf8(*own, m_strName)) {
        ++own;
    }
    // The lowest free port from the first one upwards: the same number the scan
    // that restarts at every match finds, in one pass over the ports.
    std::vector<bool> taken(kHighestPort + 1, false);
    for (const std::string_view name : names.Without(own)) {
        // PortOrUnassigned keeps the index within the 65536 entries. Missing or out-of-range ports
        // all mark entry 0, which the search below never looks at.
        taken[PortOrUnassigned(registry.GetInt(name, "Local Port", 0))] = true;
    }
    // With 35600, 35601 and 35603 taken this returns 35602. The counter is an int because a 16-bit
    // one would wrap after 65535 and never end the loop.
    for (int port = kFirstLocalPort; port <= kHighestPort; ++port) {
        if (!taken[static_cast<std::size_t>(port)]) {
            return static_cast<std::uint16_t>(port);
        }
    }
    // Every port is in use: leave it unassigned.
    return 0;
}
