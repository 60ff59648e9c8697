// The connection record and its registry layout below Software\TAVEK\Corvane.

#include "platform/Cursor.h"
#include "store/ConnectionSettings.h"
#include "support/FilledRecord.h"
#include "support/MemoryRegistryHost.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Op = MemoryRegistryHost::Op;

// The root has no trailing backslash, so every path adds its own separator. The order tests cut
// paths at kBase.size() + 6, six being the length of "\Main\".
const std::string kBase = "HKEY_LOCAL_MACHINE\\Software\\TAVEK\\Corvane";

// The last component of rest is the value name and what stands before it are subkeys. Item("Main",
// "Printer Setting\\Commands\\00") names the value 00 in the key Commands, not a key 00.
std::string Item(const std::string& connection, const std::string& rest) {
    return kBase + "\\" + connection + "\\" + rest;
}

// Shared ground for the registry tests: an in-memory host with only the base key in it. Tests that
// loop over cases put a second host and scope on top, and the records they create then work on
// that inner host.
class ConnectionSettingsTest : public ::testing::Test {
protected:
    ConnectionSettingsTest() { m_host.CreateKeyPath(kBase); }

    // The value names the host holds directly in a key of connection Main.
    std::vector<std::string> Names(const std::string& subKey = "") const {
        return m_host.ValueNames(subKey.empty() ? kBase + "\\Main" : kBase + "\\Main\\" + subKey);
    }
    // An absent value comes back as "<missing>", so a test can tell it from a value stored as an
    // empty string. The empty list row in ListRowsAreNamedWithAtLeastTwoDigits depends on that
    // difference.
    std::string Text(const std::string& rest) const {
        return m_host.GetText(Item("Main", rest)).value_or("<missing>");
    }

    MemoryRegistryHost m_host;
    // Declared after m_host on purpose: members are built in order and destroyed in reverse, so
    // the scope ends while the host it refers to is still alive.
    ScopedRegistryHost m_scope{m_host};
};

using Kind = qorvel::test::RecordKind;
using qorvel::test::FillRecord;

TEST(ConnectionSettingsRecord, FreshRecordHasTheDefaults) {
    const CConnectionSettings s;
    // The fields are listed by hand, so a text field added to the record is checked here only once
    // its address is added too.
    for (const CString* text :
         {&s.m_strLpdHostAddress,  &s.m_strLpdPrinterName, &s.m_strName,
          &s.m_strHostAddress,     &s.m_strPortNumber,     &s.m_strDeviceId,
          &s.m_strDeviceName,      &s.m_strLanguage,       &s.m_strKeyboardType,
          &s.m_strTransparentCode, &s.m_strPrinterType,    &s.m_strMessageQueue,
          &s.m_strLibrary,         &s.m_strFont,           &s.m_strFormFeed,
          &s.m_strPrinterModel,    &s.m_strPaperSource1,   &s.m_strPaperSource2,
          &s.m_strEnvelopeHopper,  &s.m_strCustomObject,   &s.m_strCustomLibrary,
          &s.m_strPrinterCodePage, &s.m_strPrinterPort,    &s.m_strPortSetting}) {
        EXPECT_TRUE(text->empty()) << *text;
    }
    EXPECT_TRUE(s.m_arrDisplayCodes.empty() && s.m_arrPrinterCodes.empty() &&
                s.m_arrCommands.empty());
    // These three start TRUE, and the defaults stay visible after a load: Load leaves a field
    // alone when the session does not own its value. That is why the round trip below expects
    // m_bNumericLock TRUE for a TN5250 display.
    EXPECT_TRUE(s.m_bNumericLock && s.m_bFormFeedAfterCopy && s.m_bDbcs);
    EXPECT_FALSE(s.m_bHostPrintTransform || s.m_bCodepage899 || s.m_bPrinter ||
                 s.m_bAssociatedPrinter || s.m_bFullScreen || s.m_bEcho);
    EXPECT_EQ(s.m_nSessionType, 0);
    EXPECT_EQ(s.m_wLocalPort, 0);
    // Fatal on failure, because the next line dereferences the pointer.
    ASSERT_TRUE(s.m_pRegistry);
    EXPECT_EQ(s.m_pRegistry->GetKeyFullPath(), kBase);
}

// The first hex digit of the ID decides both results. In the table an odd digit (1, 3, 5, F) gives
// a printer and an even one a display; 2 and 3 give session type 1, 4 gives type 2 and the others
// 0. So "30" before the comma is a type 1 printer, and "50" a printer of type 0.
TEST_F(ConnectionSettingsTest, LoadDerivesPrinterAndSessionTypeFromDeviceId) {
    const struct {
        const char* deviceId; // null: no value stored
        BOOL printer;
        int sessionType;
    } cases[] = {
        {"07,\"3477-FC\"", FALSE, 0},
        {"1F,x", TRUE, 0},
        {"20,x", FALSE, 1},
        {"30,\"3287\"", TRUE, 1},
        {"4A,x", FALSE, 2},
        {"50,x", TRUE, 0},
        {"6F,x", FALSE, 0},
        {"F0,x", TRUE, 0},
        {"30", FALSE, 0}, // no comma counts as ID 0
        {"", FALSE, 0},
        {nullptr, FALSE, 0},
    };
    for (const auto& c : cases) {
        // A host for each row, so that the row with no Device ID finds an empty registry and not
        // the ID of the row before it.
        MemoryRegistryHost host;
        ScopedRegistryHost scope(host);
        if (c.deviceId != nullptr) {
            host.SetText(Item("Main", "Device ID"), c.deviceId);
        }
        CConnectionSettings s;
        s.Load("Main");
        const char* id = c.deviceId != nullptr ? c.deviceId : "(missing)";
        EXPECT_EQ(s.m_strName, "Main");
        EXPECT_EQ(s.m_bPrinter, c.printer) << id;
        EXPECT_EQ(s.m_nSessionType, c.sessionType) << id;
    }
}

// Which values exist for which session, and in which order Save writes them.
TEST_F(ConnectionSettingsTest, SaveWritesTheValuesOfItsSessionInOrder) {
    using Names = std::vector<std::string>;
    // The lists are compared as whole vectors, so a name that is missing, added or written at
    // another place fails the test.
    const Names common = {"Host Address", "Port Number", "Device ID", "Device Name",
                          "Language",     "Full Screen", "Local Port"};
    // Written for display sessions as well as printers, which is why Printer Setting is expected
    // for every kind below.
    const Names printerCommon = {"Attach Printer", "Printer Port", "Port Setting", "PRNCodePageID"};
    // "Form Feed" exists in both setting keys but belongs to two fields: under Display Setting it
    // is the flag m_bFormFeedAfterCopy, under Printer Setting the text m_strFormFeed.
    const Names display = {"LPD Host Address", "LPD Printer Name", "Form Feed"};
    const Names printer = {"Transparent Code", "Message Queue",       "Library", "Font",
                           "Form Feed",        "Host Print Transform"};
    const Names hpt = {"Printer Model",
                       "Paper Source 1",
                       "Paper Source 2",
                       "Envelope Hopper",
                       "ASCII Codepage 899 support",
                       "Custom Object",
                       "Custom Library"};
    // Concatenates the parts in the order given, so the order of the arguments is itself part of
    // the expectation.
    const auto join = [](std::initializer_list<Names> parts) {
        Names all;
        for (const Names& p : parts) {
            all.insert(all.end(), p.begin(), p.end());
        }
        return all;
    };
    const struct {
        Kind kind;
        Names connection;
        Names printerSetting;
        Names displaySetting; // empty: no such key
        bool keyboard;
        bool displayCodes;
    } cases[] = {
        {Kind::Tn5250Display, common, printerCommon, display, true, true},
        {Kind::Tn3270Display, common, printerCommon,
         join({display, {"Associated Printer", "Numeric Lock"}}), true, true},
        {Kind::Tn5250Printer, common, join({printerCommon, printer}), {}, false, false},
        {Kind::PrinterHpt, common, join({printerCommon, printer, hpt}), {}, false, false},
        {Kind::Ascii, join({common, {"Echo"}}), printerCommon, display, true, true},
    };
    for (const auto& c : cases) {
        // Save leaves Keyboard Setting and the connection's own values in place, so on a shared
        // host the printer rows would still show the Type value an earlier display row had
        // written.
        MemoryRegistryHost host;
        ScopedRegistryHost scope(host);
        host.CreateKeyPath(kBase);
        CConnectionSettings s;
        FillRecord(s, c.kind);
        s.Save();
        const int kind = static_cast<int>(c.kind);
        EXPECT_EQ(host.ValueNames(kBase + "\\Main"), c.connection) << kind;
        EXPECT_EQ(host.ValueNames(kBase + "\\Main\\Printer Setting"), c.printerSetting) << kind;
        // The key is checked apart from its values because a missing key and an empty one both
        // give an empty list of names.
        EXPECT_EQ(host.HasKey(kBase + "\\Main\\Display Setting"), !c.displaySetting.empty())
            << kind;
        EXPECT_EQ(host.ValueNames(kBase + "\\Main\\Display Setting"), c.displaySetting) << kind;
        EXPECT_EQ(host.ValueNames(kBase + "\\Main\\Keyboard Setting"),
                  c.keyboard ? Names{"Type"} : Names{})
            << kind;
        EXPECT_EQ(host.ValueNames(kBase + "\\Main\\Display Setting\\Convert Codes"),
                  c.displayCodes ? (Names{"00", "01"}) : Names{})
            << kind;
        // Convert codes and commands of the printer are stored for all five kinds; the expected
        // rows follow the three codes and two commands that FillRecord puts into the record.
        EXPECT_EQ(host.ValueNames(kBase + "\\Main\\Printer Setting\\Convert Codes"),
                  (Names{"00", "01", "02"}))
            << kind;
        EXPECT_EQ(host.ValueNames(kBase + "\\Main\\Printer Setting\\Commands"), (Names{"00", "01"}))
            << kind;
    }
}

// Host print transform is a TN5250 printer's: a TN3270 printer whose record
// still carries the flag stores it cleared and none of the transform's values.
TEST_F(ConnectionSettingsTest, ATn3270PrinterNeverStoresTheTransform) {
    CConnectionSettings s;
    FillRecord(s, Kind::PrinterHpt);
    s.m_strDeviceId = "30,\"3287-1\"";
    // Changing the ID text does not by itself change the session fields. This call turns the
    // record into a printer of session type 1, as ID 30 does in the table above.
    s.DeriveSessionFromDeviceId();
    // Confirms that deriving the session left the flag set. If it had been cleared here, the
    // checks below would pass without Save having done anything about it.
    ASSERT_TRUE(s.m_bHostPrintTransform);
    s.Save();
    const std::string printer = kBase + "\\Main\\Printer Setting\\";
    EXPECT_EQ(m_host.GetText(printer + "Host Print Transform"), "0");
    for (const char* name : {"Printer Model", "Paper Source 1", "Paper Source 2", "Envelope Hopper",
                             "ASCII Codepage 899 support", "Custom Object", "Custom Library"}) {
        // Asks for the value's existence, since a transform value stored as empty text would be
        // wrong here too.
        EXPECT_FALSE(m_host.HasValue(printer + name)) << name;
    }
}

TEST_F(ConnectionSettingsTest, SaveOrderInterleavesKeysAsTheLayoutSays) {
    CConnectionSettings s;
    FillRecord(s, Kind::Tn3270Display);
    // One row in each list keeps the expected order short while still showing where each list
    // falls among the other values.
    s.m_arrPrinterCodes = {"p"};
    s.m_arrDisplayCodes = {"d"};
    s.m_arrCommands = {"c"};
    s.Save();
    std::vector<std::string> order;
    for (const std::string& path : m_host.Paths(Op::SetValue)) {
        // Works because every value written lies below Main, so "...\Corvane\Main\Host Address"
        // becomes "Host Address". A write directly in the base key would be cut in the wrong place
        // or make substr throw.
        order.push_back(path.substr(kBase.size() + 6)); // after "\Main\"
    }
    // The keys are not written one after the other: both code lists come before the plain printer
    // values, and Commands stands between Port Setting and PRNCodePageID. Load reads in this same
    // order, so a change here concerns both directions.
    const std::vector<std::string> expected = {"Host Address",
                                               "Port Number",
                                               "Device ID",
                                               "Device Name",
                                               "Language",
                                               "Full Screen",
                                               "Local Port",
                                               "Printer Setting\\Convert Codes\\00",
                                               "Display Setting\\Convert Codes\\00",
                                               "Printer Setting\\Attach Printer",
                                               "Printer Setting\\Printer Port",
                                               "Printer Setting\\Port Setting",
                                               "Printer Setting\\Commands\\00",
                                               "Printer Setting\\PRNCodePageID",
                                               "Keyboard Setting\\Type",
                                               "Display Setting\\LPD Host Address",
                                               "Display Setting\\LPD Printer Name",
                                               "Display Setting\\Form Feed",
                                               "Display Setting\\Associated Printer",
                                               "Display Setting\\Numeric Lock"};
    EXPECT_EQ(order, expected);
    // The Local Port is chosen first; then the two setting keys are deleted
    // before anything is written.
    std::vector<MemoryRegistryHost::Call> changes;
    // Key creations are kept as well, so that a key made before the two deletions would show up as
    // the first change.
    for (const MemoryRegistryHost::Call& call : m_host.Calls()) {
        if (call.op == Op::CreateKey || call.op == Op::DeleteKey || call.op == Op::SetValue) {
            changes.push_back(call);
        }
    }
    // Searching for the first deletion is enough, because the checks on changes[0] below prove
    // that no creation or write came earlier. Without any deletion the range would be empty and
    // all_of true, which those same checks also catch.
    const auto firstChange =
        std::find_if(m_host.Calls().begin(), m_host.Calls().end(),
                     [](const auto& call) { return call.op == Op::DeleteKey; });
    // Key enumerations and value queries, such as the search for a free port, have to be finished
    // by now. A read that fails after a deletion would leave the connection half removed.
    EXPECT_TRUE(std::all_of(firstChange, m_host.Calls().end(), [](const auto& call) {
        return call.op != Op::EnumKeys && call.op != Op::QueryValue;
    })) << "a read after the first change";
    // Stops the test before it indexes into a list that is too short.
    ASSERT_GE(changes.size(), 2u);
    // The connection does not exist yet in this test, so both deletions are requested without
    // regard to whether there is a key to delete.
    EXPECT_EQ(changes[0].op, Op::DeleteKey);
    EXPECT_EQ(changes[0].path, kBase + "\\Main\\Display Setting");
    EXPECT_EQ(changes[1].op, Op::DeleteKey);
    EXPECT_EQ(changes[1].path, kBase + "\\Main\\Printer Setting");
}

TEST_F(ConnectionSettingsTest, SaveThenLoadGivesTheSameRecordForEverySession) {
    for (const Kind kind : {Kind::Tn5250Display, Kind::Tn3270Display, Kind::Tn5250Printer,
                            Kind::PrinterHpt, Kind::Ascii}) {
        // The base key is not created here, so this also covers Save building the whole path on an
        // empty registry.
        MemoryRegistryHost host;
        ScopedRegistryHost scope(host);
        CConnectionSettings saved;
        FillRecord(saved, kind);
        saved.Save();
        CConnectionSettings loaded;
        loaded.Load("Main");
        const int k = static_cast<int>(kind);
        const bool printer = kind == Kind::Tn5250Printer || kind == Kind::PrinterHpt;
        EXPECT_EQ(loaded.m_strHostAddress, saved.m_strHostAddress) << k;
        EXPECT_EQ(loaded.m_strPortNumber, saved.m_strPortNumber) << k;
        EXPECT_EQ(loaded.m_strDeviceId, saved.m_strDeviceId) << k;
        EXPECT_EQ(loaded.m_strDeviceName, saved.m_strDeviceName) << k;
        EXPECT_EQ(loaded.m_strLanguage, saved.m_strLanguage) << k;
        EXPECT_EQ(loaded.m_bFullScreen, TRUE) << k;
        // Compared with the constant, not with the saved record: no other connection is stored, so
        // Save assigns the first port.
        EXPECT_EQ(loaded.m_wLocalPort, kFirstLocalPort) << k;
        EXPECT_EQ(loaded.m_bPrinter, saved.m_bPrinter) << k;
        EXPECT_EQ(loaded.m_nSessionType, saved.m_nSessionType) << k;
        EXPECT_EQ(loaded.m_arrPrinterCodes, saved.m_arrPrinterCodes) << k;
        EXPECT_EQ(loaded.m_arrCommands, saved.m_arrCommands) << k;
        // A printer session neither stores nor loads display codes, so whatever the saved record
        // carried, the loaded list is empty.
        EXPECT_EQ(loaded.m_arrDisplayCodes, printer ? CStringArray{} : saved.m_arrDisplayCodes)
            << k;
        EXPECT_EQ(loaded.m_strPrinterType, saved.m_strPrinterType) << k;
        EXPECT_EQ(loaded.m_strPrinterPort, saved.m_strPrinterPort) << k;
        EXPECT_EQ(loaded.m_strPortSetting, saved.m_strPortSetting) << k;
        EXPECT_EQ(loaded.m_strPrinterCodePage, saved.m_strPrinterCodePage) << k;
        EXPECT_EQ(loaded.m_strKeyboardType, printer ? "" : saved.m_strKeyboardType) << k;
        EXPECT_EQ(loaded.m_strLpdHostAddress, printer ? "" : saved.m_strLpdHostAddress) << k;
        // For a printer TRUE is the untouched default, for a display FALSE is the stored value.
        // The two Numeric Lock results below work the same way, with only the TN3270 display
        // storing it.
        EXPECT_EQ(loaded.m_bFormFeedAfterCopy, printer ? TRUE : FALSE) << k;
        EXPECT_EQ(loaded.m_bAssociatedPrinter, kind == Kind::Tn3270Display) << k;
        EXPECT_EQ(loaded.m_bNumericLock, kind == Kind::Tn3270Display ? FALSE : TRUE) << k;
        EXPECT_EQ(loaded.m_strMessageQueue, printer ? "QSYSOPR" : "") << k;
        EXPECT_EQ(loaded.m_strFormFeed, printer ? "CUT" : "") << k;
        EXPECT_EQ(loaded.m_bHostPrintTransform, kind == Kind::PrinterHpt) << k;
        EXPECT_EQ(loaded.m_strPrinterModel, kind == Kind::PrinterHpt ? "*HP4" : "") << k;
        EXPECT_EQ(loaded.m_strCustomLibrary, kind == Kind::PrinterHpt ? "LIB" : "") << k;
        EXPECT_EQ(loaded.m_bCodepage899, kind == Kind::PrinterHpt) << k;
        EXPECT_EQ(loaded.m_bEcho, kind == Kind::Ascii) << k;
    }
}

// Load reads value by value in the layout's order, and only what the session owns.
TEST_F(ConnectionSettingsTest, LoadReadsInTheLayoutOrder) {
    using Names = std::vector<std::string>;
    const Names session = {"Host Address", "Port Number", "Device ID", "Device Name",
                           "Language",     "Full Screen", "Local Port"};
    const Names printerCodes = {"[Printer Setting\\Convert Codes]",
                                "Printer Setting\\Convert Codes\\00"};
    const Names displayCodes = {"[Display Setting\\Convert Codes]",
                                "Display Setting\\Convert Codes\\00"};
    const Names port = {"Printer Setting\\Attach Printer", "Printer Setting\\Printer Port",
                        "Printer Setting\\Port Setting",   "[Printer Setting\\Commands]",
                        "Printer Setting\\Commands\\00",   "Printer Setting\\PRNCodePageID"};
    const Names display = {"Keyboard Setting\\Type", "Display Setting\\LPD Host Address",
                           "Display Setting\\LPD Printer Name", "Display Setting\\Form Feed"};
    const Names tn3270 = {"Display Setting\\Associated Printer", "Display Setting\\Numeric Lock"};
    const Names printer = {
        "Printer Setting\\Transparent Code", "Printer Setting\\Message Queue",
        "Printer Setting\\Library",          "Printer Setting\\Font",
        "Printer Setting\\Form Feed",        "Printer Setting\\Host Print Transform"};
    const Names hpt = {"Printer Setting\\Printer Model",
                       "Printer Setting\\Paper Source 1",
                       "Printer Setting\\Paper Source 2",
                       "Printer Setting\\Envelope Hopper",
                       "Printer Setting\\ASCII Codepage 899 support",
                       "Printer Setting\\Custom Object",
                       "Printer Setting\\Custom Library"};
    const auto join = [](std::initializer_list<Names> parts) {
        Names all;
        for (const Names& p : parts) {
            all.insert(all.end(), p.begin(), p.end());
        }
        return all;
    };
    // Echo lies directly in the connection's key, yet it is read last, after Display Setting. It
    // follows the session, which is known only once Device ID has been read.
    const struct {
        Kind kind;
        Names expected;
    } cases[] = {
        {Kind::Tn5250Display, join({session, printerCodes, displayCodes, port, display})},
        {Kind::Tn3270Display, join({session, printerCodes, displayCodes, port, display, tn3270})},
        {Kind::Tn5250Printer, join({session, printerCodes, port, printer})},
        {Kind::PrinterHpt, join({session, printerCodes, port, printer, hpt})},
        {Kind::Ascii, join({session, printerCodes, displayCodes, port, display, {"Echo"}})},
    };
    for (const auto& c : cases) {
        MemoryRegistryHost host;
        ScopedRegistryHost scope(host);
        CConnectionSettings saved;
        FillRecord(saved, c.kind);
        // A single row in each list gives exactly one row name per enumeration, as the expected
        // lists above spell out.
        saved.m_arrDisplayCodes = {"d"};
        saved.m_arrPrinterCodes = {"p"};
        saved.m_arrCommands = {"c"};
        saved.Save();
        // Drops the calls made by Save, so that what remains was made by Load alone.
        host.ClearCalls();
        CConnectionSettings loaded;
        loaded.Load("Main");
        // Each read once, in order: an enumeration as "[key]", a value by its path.
        Names reads;
        for (const MemoryRegistryHost::Call& call : host.Calls()) {
            const std::string path = call.path.substr(kBase.size() + 6); // after "\Main\"
            const std::string read = call.op == Op::EnumValues ? "[" + path + "]" : path;
            // Calls in a row for the same path count as one read, as when a value is queried more
            // than once to fetch it. A return to a path after another read is still listed twice
            // and fails the comparison.
            if (reads.empty() || reads.back() != read) {
                reads.push_back(read);
            }
        }
        EXPECT_EQ(reads, c.expected) << static_cast<int>(c.kind);
    }
}

TEST_F(ConnectionSettingsTest, LoadGivesLayoutDefaultsForMissingValues) {
    m_host.SetText(Item("Main", "Device ID"), "30,\"3287\"");
    CConnectionSettings printer;
    printer.Load("Main");
    // This default comes from Load and not from the constructor, which leaves the field empty. The
    // display below never gets it, because Transparent Code is a printer's value.
    EXPECT_EQ(printer.m_strTransparentCode, "6A,5B,79,00");
    EXPECT_FALSE(printer.m_bHostPrintTransform);

    // Replacing the ID turns the same stored connection into a TN3270 display, the session that
    // owns Associated Printer and Numeric Lock.
    m_host.SetText(Item("Main", "Device ID"), "21,\"3278\"");
    CConnectionSettings display;
    display.Load("Main");
    EXPECT_FALSE(display.m_bAssociatedPrinter);
    EXPECT_TRUE(display.m_bNumericLock);
    EXPECT_TRUE(display.m_bFormFeedAfterCopy);
    EXPECT_TRUE(display.m_strTransparentCode.empty());

    CConnectionSettings missing;
    // Loading a connection that is not stored is no error: the record takes the name, keeps its
    // defaults and has port 0, so a later Save assigns one.
    missing.Load("Nobody");
    EXPECT_EQ(missing.m_strName, "Nobody");
    EXPECT_TRUE(missing.m_strHostAddress.empty());
    EXPECT_EQ(missing.m_wLocalPort, 0);
}

TEST_F(ConnectionSettingsTest, LoadReadsOnlyTheValuesOfItsSession) {
    // Values a TN5250 display does not own are never read.
    m_host.SetText(Item("Main", "Device ID"), "07,x");
    // These values differ from the defaults of their fields, so each one would show in the record
    // if Load took it over.
    m_host.SetText(Item("Main", "Echo"), "1");
    m_host.SetText(Item("Main", "Display Setting\\Associated Printer"), "1");
    m_host.SetText(Item("Main", "Printer Setting\\Transparent Code"), "old");
    m_host.SetText(Item("Main", "Printer Setting\\Host Print Transform"), "1");
    CConnectionSettings s;
    s.Load("Main");
    EXPECT_FALSE(s.m_bEcho);
    EXPECT_FALSE(s.m_bAssociatedPrinter);
    EXPECT_TRUE(s.m_strTransparentCode.empty());
    EXPECT_FALSE(s.m_bHostPrintTransform);
    // The fields alone could not reveal a value that was read and then dropped, so the queried
    // paths are checked as well.
    for (const std::string& path : m_host.Paths(Op::QueryValue)) {
        EXPECT_EQ(path.find("Echo"), std::string::npos);
        EXPECT_EQ(path.find("Transparent Code"), std::string::npos);
    }

    // A printer without host print transform does not read the transform values.
    m_host.SetText(Item("Main", "Device ID"), "10,x");
    // Has to overwrite the "1" stored above; otherwise this printer would own the transform values
    // and read Printer Model.
    m_host.SetText(Item("Main", "Printer Setting\\Host Print Transform"), "0");
    m_host.SetText(Item("Main", "Printer Setting\\Printer Model"), "*HP4");
    m_host.SetText(Item("Main", "Display Setting\\Convert Codes\\00"), "d");
    CConnectionSettings p;
    p.Load("Main");
    EXPECT_TRUE(p.m_strPrinterModel.empty());
    EXPECT_TRUE(p.m_arrDisplayCodes.empty());
    // The text stored at the start is read now that the session is a printer, which shows that the
    // display skipped it because of its session and not because it was missing.
    EXPECT_EQ(p.m_strTransparentCode, "old");
}

// Load counts the non-empty values in the key and asks for that many names from 00 on. With 00, 01
// and 03 stored the count is 3, so 00, 01 and 02 are asked for; 02 is missing and 03 is never
// reached. With 01 empty the count is 2, so 02 stays out and only "a" is loaded.
TEST_F(ConnectionSettingsTest, NumberedListsReadOnlyAsManyNamesAsNonEmptyValues) {
    const struct {
        const char* what;
        std::vector<std::pair<const char*, const char*>> stored;
        CStringArray expected;
    } cases[] = {
        {"a gap hides what follows", {{"00", "a"}, {"01", "b"}, {"03", "d"}}, {"a", "b"}},
        {"in any host order", {{"01", "b"}, {"00", "a"}}, {"a", "b"}},
        {"other names count but are not rows", {{"00", "a"}, {"x", "y"}}, {"a"}},
        {"an empty value is not counted", {{"00", "a"}, {"01", ""}, {"02", "c"}}, {"a"}},
        {"three digits are not two", {{"000", "a"}}, {}},
        {"none", {}, {}},
    };
    for (const auto& c : cases) {
        MemoryRegistryHost host;
        ScopedRegistryHost scope(host);
        host.SetText(Item("Main", "Device ID"), "07,x");
        for (const auto& [name, text] : c.stored) {
            // Commands serves for all rows because every session reads this list, whatever its
            // device ID.
            host.SetText(Item("Main", std::string("Printer Setting\\Commands\\") + name), text);
        }
        CConnectionSettings s;
        s.Load("Main");
        EXPECT_EQ(s.m_arrCommands, c.expected) << c.what;
    }
}

TEST_F(ConnectionSettingsTest, ListRowsAreNamedWithAtLeastTwoDigits) {
    CConnectionSettings s;
    FillRecord(s, Kind::Tn5250Display);
    // Twelve rows run from 00 to 11, and the 101 commands from 00 to 100, so the last one takes a
    // third digit.
    s.m_arrDisplayCodes.assign(12, "40,41");
    s.m_arrCommands.assign(101, "c");
    s.m_arrPrinterCodes = {"a", "", "c"};
    s.Save();
    const auto rows = Names("Display Setting\\Convert Codes");
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_EQ(rows.front(), "00");
    EXPECT_EQ(rows.back(), "11");
    // Relies on the host giving names in the order they were written. Sorted as text, "99" would
    // come last and not "100".
    EXPECT_EQ(Names("Printer Setting\\Commands").back(), "100");
    // The empty row is written, and after a reload it and the last row are gone.
    EXPECT_EQ(Text("Printer Setting\\Convert Codes\\01"), "");
    CConnectionSettings loaded;
    loaded.Load("Main");
    // The stored rows are "a", "" and "c". Two of them are not empty, so only 00 and 01 are looked
    // up; 01 is empty and 02 is not asked for.
    EXPECT_EQ(loaded.m_arrPrinterCodes, CStringArray{"a"});
    EXPECT_EQ(loaded.m_arrDisplayCodes.size(), 12u);
    // Reading goes beyond two digits as writing does, so long lists survive a save and load.
    EXPECT_EQ(loaded.m_arrCommands.size(), 101u);
}

TEST_F(ConnectionSettingsTest, SaveRewritesSettingKeysButKeepsOtherValues) {
    CConnectionSettings old;
    FillRecord(old, Kind::Ascii);
    old.Save();
    // The printer saved next writes only its own two command rows, 00 and 01. Row 07 can therefore
    // disappear only by the deletion of the whole Printer Setting key.
    m_host.SetText(Item("Main", "Printer Setting\\Commands\\07"), "stale row");
    CConnectionSettings printer;
    FillRecord(printer, Kind::Tn5250Printer);
    // A port already in the record is stored as it is, in place of the one the first Save had
    // assigned.
    printer.m_wLocalPort = 35650;
    printer.Save();
    EXPECT_FALSE(m_host.HasValue(Item("Main", "Printer Setting\\Commands\\07")));
    EXPECT_FALSE(m_host.HasKey(kBase + "\\Main\\Display Setting"));
    // Left over from the ASCII record. Save deletes only Display Setting and Printer Setting, so
    // Keyboard Setting and the connection's own Echo outlast a change to a session that owns
    // neither.
    EXPECT_EQ(Text("Keyboard Setting\\Type"), "101,\"Enhanced Keyboard\"");
    EXPECT_EQ(Text("Echo"), "1");
    EXPECT_EQ(Text("Local Port"), "35650");

    // The way back from printer to display: Printer Setting is deleted and filled again, so the
    // printer's own values must not stay behind under a display.
    CConnectionSettings display;
    FillRecord(display, Kind::Tn5250Display);
    display.Save();
    for (const char* gone : {"Transparent Code", "Host Print Transform", "Message Queue"}) {
        EXPECT_FALSE(m_host.HasValue(Item("Main", std::string("Printer Setting\\") + gone)))
            << gone;
    }
}

TEST_F(ConnectionSettingsTest, SaveShowsTheWaitCursorAndRestoresThePreviousOne) {
    std::vector<Cursor> shown;
    SetCursorObserver([&](Cursor c) { shown.push_back(c); });
    SetCursor(Cursor::Arrow);
    // Setting the arrow may itself have been reported to the observer, so the list is emptied to
    // hold only what Save shows.
    shown.clear();
    CConnectionSettings s;
    FillRecord(s, Kind::Tn5250Display);
    s.Save();
    // The observer refers to the local list, so it has to be removed before the test returns; a
    // later cursor change would otherwise write to a destroyed vector.
    SetCursorObserver({});
    EXPECT_EQ(shown, (std::vector<Cursor>{Cursor::Wait, Cursor::Arrow}));
    EXPECT_EQ(GetCursor(), Cursor::Arrow);
}

TEST_F(ConnectionSettingsTest, LoadPassesOnAFailedDataRead) {
    // Gives Load a stored value to fetch, so that there is a data read for the host to fail.
    m_host.SetText(Item("Main", "Host Address"), "h");
    m_host.SetFailDataReads(true);
    CConnectionSettings s;
    EXPECT_THROW(s.Load("Main"), ERegistryException);
}

// Local ports: the lowest free number from 35600 upwards.
class LocalPortTest : public ConnectionSettingsTest {
protected:
    // Takes the port as text because the tests also store what is not a valid port, such as "abc"
    // or "-1". Storing again under the same name replaces the port.
    void Store(const std::string& name, const char* port) {
        m_host.SetText(Item(name, "Local Port"), port);
    }
    // The new record starts with port 0, so a port has to be searched for; a record that has one
    // would just keep it. The name matters because the connection's own stored port is left out of
    // the search.
    std::uint16_t Allocate(const std::string& own = "Main") {
        CConnectionSettings s;
        s.m_strName = own;
        return s.AllocateLocalPort();
    }
};

TEST_F(LocalPortTest, TakesTheLowestFreePortAboveTheFirst) {
    EXPECT_EQ(Allocate(), 35600);
    Store("A", "35600");
    Store("B", "35602");
    // 35600 and 35602 are taken, so the gap between them is filled before any higher number is
    // used.
    EXPECT_EQ(Allocate(), 35601);
    Store("C", "35601");
    Store("D", "0");
    m_host.CreateKeyPath(kBase + "\\NoPort");
    // With C the ports 35600 to 35602 are all taken. The port 0 of D and the key without a port
    // block nothing, so 35603 is next.
    EXPECT_EQ(Allocate(), 35603);
}

TEST_F(LocalPortTest, OwnStoredPortDoesNotBlockAndNameIgnoresCase) {
    Store("Main", "35600");
    Store("Other", "35601");
    // "MAIN" is the stored "Main", whose 35600 is therefore free for it. To "Third" both stored
    // ports belong to others, which leaves 35602.
    EXPECT_EQ(Allocate("MAIN"), 35600);
    EXPECT_EQ(Allocate("Third"), 35602);
}

// Letters beyond A to Z compare as the registry compares them.
TEST_F(LocalPortTest, OwnNameIgnoresTheCaseOfEveryLetter) {
    Store("Zürich", "35600");
    Store("Other", "35601");
    EXPECT_EQ(Allocate("ZÜRICH"), 35600);
    // Only letter case is ignored: u and ü are different letters, so "Zurich" is another
    // connection and finds both ports taken.
    EXPECT_EQ(Allocate("Zurich"), 35602);
}

TEST_F(LocalPortTest, AnAssignedPortIsKept) {
    Store("A", "35600");
    CConnectionSettings s;
    s.m_strName = "Main";
    // The same port as A's, set by hand. Allocation returns an assigned port without looking for a
    // clash, so it does not settle conflicts between stored connections.
    s.m_wLocalPort = 35600;
    EXPECT_EQ(s.AllocateLocalPort(), 35600);
}

TEST_F(LocalPortTest, WorstOrderForTheScanStillGivesTheNextPort) {
    // Descending order makes the restarting scan quadratic; the result is the same.
    for (int i = 0; i < 300; ++i) {
        // C0 gets 35899 and C299 gets 35600, so the ports fill the range without a gap and the
        // next free one is 35900.
        Store("C" + std::to_string(i), std::to_string(35600 + 299 - i).c_str());
    }
    EXPECT_EQ(Allocate(), 35900);
}

// The scan that restarts at every match, as a reference for the result.
std::uint16_t ScanAndRestart(const std::vector<int>& ports) {
    int p = kFirstLocalPort;
    for (std::size_t i = 0; i < ports.size(); ++i) {
        if (ports[i] != 0 && ports[i] == p) {
            ++p;
            // The loop's ++i wraps this back to 0, so the scan begins again with the raised port.
            // For {35601, 35600} the second entry raises p to 35601, the new pass meets the first
            // entry and raises it to 35602, and the last pass finds no match. It ends because p
            // only grows and the list is finite.
            i = static_cast<std::size_t>(-1);
        }
    }
    return static_cast<std::uint16_t>(p);
}

TEST_F(LocalPortTest, GivesWhatTheRestartingScanGivesForAnyOrder) {
    // A fixed seed gives the same fifty rounds on every run, so a failing round number can be
    // reproduced. Adding or removing a call of next() changes all the rounds after it.
    std::uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    for (int round = 0; round < 50; ++round) {
        MemoryRegistryHost host;
        ScopedRegistryHost scope(host);
        std::vector<int> ports;
        // From 0 to 11 connections; a round with none expects the first port.
        const int count = static_cast<int>(next() % 12);
        for (int i = 0; i < count; ++i) {
            // Near the first port, with repeats and unassigned ones.
            const int port = next() % 4 == 0 ? 0 : kFirstLocalPort + static_cast<int>(next() % 10);
            // The same port goes into the list and into the host, so the reference and
            // AllocateLocalPort judge the same data in the same order of names.
            ports.push_back(port);
            host.SetText(Item("C" + std::to_string(i), "Local Port"), std::to_string(port));
        }
        CConnectionSettings s;
        // None of the stored names is "Main", so no port is left out as the connection's own and
        // the reference needs no exception for it.
        s.m_strName = "Main";
        EXPECT_EQ(s.AllocateLocalPort(), ScanAndRestart(ports)) << round;
    }
}

// A stored port outside 1..65535 is not assigned: keeping its low 16 bits
// could collide with another connection's port.
TEST_F(LocalPortTest, StoredPortOutOfRangeCountsAsUnassigned) {
    Store("A", "35600");
    const struct {
        const char* stored;
        std::uint16_t loaded;
    } cases[] = {{"101136", 0}, {"-1", 0}, {"65536", 0}, {"65535", 65535}, {"1", 1}, {"abc", 0}};
    // Each row replaces Main's port and loads it into a new record, so no port carries over from
    // the row before. 65535 and 1 are the limits that still count as assigned.
    for (const auto& c : cases) {
        Store("Main", c.stored);
        CConnectionSettings s;
        s.Load("Main");
        EXPECT_EQ(s.m_wLocalPort, c.loaded) << c.stored;
    }
    // 101136 would be 35600 in 16 bits; it is reassigned instead.
    Store("Main", "101136");
    CConnectionSettings s;
    s.Load("Main");
    s.Save();
    // Load turned 101136 into 0, so Save searched for a port. A holds 35600, which makes 35601 the
    // lowest free one; 101136 - 65536 = 35600 would have been A's port.
    EXPECT_EQ(Text("Local Port"), "35601");
    // Another connection's out-of-range port blocks nothing.
    Store("A", "101136");
    // A no longer holds a usable port and Main has 35601, so the first port is free again.
    EXPECT_EQ(Allocate("New"), 35600);
}

} // namespace
