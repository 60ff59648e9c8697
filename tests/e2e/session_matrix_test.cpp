// Every session kind and branch of the wizard end to end: created through the
// pages as a person types it, walked back to the first page and forward again,
// finished; then edited (every stored value shown on its page, the same values
// stored again), edited and cancelled (nothing changes), and renamed (the old
// trees go, the new ones hold the same values). Changing the session type of a
// stored connection follows the new kind's pages and keeps or drops the
// values a session no longer writes as the registry layout does.

#include <gtest/gtest.h>

#include <set>

#include "WizardRuns.h"

namespace e2e {
namespace {

constexpr const char* kSettingsKey = "HKEY_LOCAL_MACHINE\\Software\\TAVEK\\Corvane\\";
constexpr const char* kRegistrationKey =
    "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\WBT\\Clients\\Registration\\TAVEK\\Connections\\";

constexpr const char* kInfo = "Connection Information";
constexpr const char* kKeyboard = "Keyboard Settings";
constexpr const char* kType = "Connection Type";
constexpr const char* kHost = "Host Settings";
constexpr const char* kTransform = "Host Printer Transform";
constexpr const char* kSerial = "Serial Connection Settings";
constexpr const char* kPrinter = "Printer Settings";
constexpr const char* kLpd = "LPD Settings";

// The frame's buttons on the 80 x 24 screen; Next and Finish share a place.
constexpr const char* kClickBack = "click 30 20\n";
constexpr const char* kClickNext = "click 44 20\n";
constexpr const char* kEnter = "key Enter\n";

// Keys on the first page, whose focus starts in the name box.
constexpr const char* kTn3270 = "key Tab\nkey Down\n";
constexpr const char* kAscii = "key Tab\nkey Down\nkey Down\n";
constexpr const char* kTn5250Printer = "key Tab\nkey Tab\nkey Right\n";
constexpr const char* kTn3270Printer = "key Tab\nkey Down\nkey Tab\nkey Right\n";
// From the host box to the Host Print Transform box of a TN5250 printer.
constexpr const char* kToTransformBox =
    "key Tab\nkey Tab\nkey Tab\nkey Tab\nkey Tab\nkey Tab\nkey Tab\n";

struct Session {
    bool printer;
    int type; // 0 TN5250, 1 TN3270, 2 ASCII
    bool hostPrintTransform;
};

// What the user does on one page before leaving it.
struct Step {
    const char* page;
    std::string actions;
    const char* leave = kEnter; // the last step's is ignored
};

struct PageText {
    const char* page;
    const char* text;
};

struct Case {
    const char* what;
    Session session;
    bool serialEnabled; // run in this process with the Serial button enabled
    std::vector<Step> create;
    std::vector<const char*> pages; // Next from the first page to the last
    std::map<std::string, std::string> values;
    std::map<std::string, std::string> editActions; // by page, before Next
    std::vector<PageText> shownOnEdit;
};

const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"TN5250 display",
         {false, 0, false},
         false,
         {{kInfo, "type Main\n"},
          {kKeyboard, ""},
          {kHost, "type as400.example.com\n"},
          {kPrinter, ""}},
         {kInfo, kKeyboard, kHost, kPrinter},
         {{"Device ID", "07,\"3477-FC\""},
          {"Host Address", "as400.example.com"},
          {"Port Number", "23"},
          {"Language", "00,\"U.S. English\""},
          {"Keyboard Setting\\Type", "101,\"Enhanced Keyboard\""},
          {"Display Setting\\LPD Host Address", ""},
          {"Display Setting\\Form Feed", "1"},
          {"Printer Setting\\Printer Port", "00,\"LPT1:\""},
          {"Printer Setting\\Attach Printer", "81,\"HP Laser Jet II/III Series\""}},
         {},
         {{kInfo, "Main"},
          {kInfo, "3477-FC"},
          {kKeyboard, "Enhanced Keyboard"},
          {kHost, "as400.example.com"},
          {kPrinter, "LPT1:"}}},
        {"TN3270 display through LPD Settings",
         {false, 1, false},
         false,
         {{kInfo, std::string("type Main\n") + kTn3270},
          {kKeyboard, ""},
          {kHost, "type mvs.example.com\n"},
          {kPrinter, ""},
          {kLpd, "type  lpd.example.com \nkey Tab\ntype QUEUE1\n"}},
         {kInfo, kKeyboard, kHost, kPrinter, kLpd},
         {{"Device ID", "20,\"3278-2-E\""},
          {"Host Address", "mvs.example.com"},
          {"Display Setting\\LPD Host Address", " lpd.example.com "},
          {"Display Setting\\LPD Printer Name", "QUEUE1"},
          {"Display Setting\\Associated Printer", "0"},
          {"Display Setting\\Numeric Lock", "1"}},
         {},
         {{kInfo, "3278-2-E"},
          {kHost, "mvs.example.com"},
          {kLpd, "lpd.example.com"},
          {kLpd, "QUEUE1"}}},
        {"TN5250 printer with host print transform",
         {true, 0, true},
         false,
         {{kInfo, std::string("type Main\n") + kTn5250Printer},
          {kHost, std::string("type as400.example.com\n") + kToTransformBox + "key Space\n"},
          {kTransform, "type H\nkey Tab\nkey Down\nkey Tab\nkey Down\nkey Down\nkey Down\n"
                       "key Tab\ntype N\nkey Tab\ntype QWPDEFAULT\nkey Tab\ntype QGPL\n"
                       "key Tab\nkey Space\n"},
          {kPrinter, ""}},
         {kInfo, kHost, kTransform, kPrinter},
         {{"Device ID", "10,\"3812-1\""},
          {"Printer Setting\\Host Print Transform", "1"},
          {"Printer Setting\\Printer Model", "*HPII"},
          {"Printer Setting\\Paper Source 1", "01,\"LETTER\""},
          {"Printer Setting\\Paper Source 2", "03,\"EXECTIVE\""},
          {"Printer Setting\\Envelope Hopper", "02,\"NUMBER9\""},
          {"Printer Setting\\ASCII Codepage 899 support", "1"},
          {"Printer Setting\\Custom Object", "QWPDEFAULT"},
          {"Printer Setting\\Custom Library", "QGPL"},
          {"Printer Setting\\Message Queue", "QSYSOPR"},
          {"Printer Setting\\Library", "*LIBL"},
          {"Printer Setting\\Font", "011"},
          {"Printer Setting\\Form Feed", "00,\"CONT\""},
          {"Printer Setting\\Transparent Code", "6A,5B,79,00"}},
         {},
         {{kInfo, "3812-1"},
          {kHost, "[x] Host Print Transform"},
          {kTransform, "HP LaserJet Series II"},
          {kTransform, "LETTER"},
          {kTransform, "EXECTIVE"},
          {kTransform, "NUMBER9"},
          {kTransform, "QWPDEFAULT"},
          {kTransform, "QGPL"},
          {kTransform, "[x] ASCII Codepage 899 support"}}},
        {"TN5250 printer, host print transform cleared before Next",
         {true, 0, false},
         false,
         {{kInfo, std::string("type Main\n") + kTn5250Printer},
          {kHost, std::string("type as400.example.com\n") + kToTransformBox + "key Space\n"},
          {kTransform, "", kClickBack},
          {kHost, std::string(kToTransformBox) + "key Space\n"},
          {kPrinter, ""}},
         {kInfo, kHost, kPrinter},
         {{"Device ID", "10,\"3812-1\""}, {"Printer Setting\\Host Print Transform", "0"}},
         {},
         {{kHost, "[ ] Host Print Transform"}}},
        {"TN3270 printer",
         {true, 1, false},
         false,
         {{kInfo, std::string("type Main\n") + kTn3270Printer},
          {kHost, "type mvs.example.com\n"},
          {kPrinter, ""}},
         {kInfo, kHost, kPrinter},
         {{"Device ID", "30,\"3287-1\""},
          {"Host Address", "mvs.example.com"},
          {"Printer Setting\\Host Print Transform", "0"},
          {"Printer Setting\\Transparent Code", "6A,5B,79,00"}},
         {},
         {{kInfo, "3287-1"}, {kHost, "mvs.example.com"}}},
        {"ASCII over TCP/IP",
         {false, 2, false},
         false,
         {{kInfo, std::string("type Main\n") + kAscii},
          {kKeyboard, ""},
          {kType, ""},
          {kHost, "type unix.example.com\nkey Tab\nkey Tab\nkey Tab\nkey Space\n"},
          {kPrinter, ""}},
         {kInfo, kKeyboard, kType, kHost, kPrinter},
         {{"Device ID", "40,\"VT100\""}, {"Host Address", "unix.example.com"}, {"Echo", "1"}},
         {},
         {{kInfo, "VT100"}, {kType, "(*) TCP/IP"}, {kHost, "[x] Local Echo"}}},
        // The transport, port and line settings are not stored, so an edit
        // finds TCP/IP checked, chooses Serial again and finds the lists at
        // their defaults.
        {"ASCII over a serial line",
         {false, 2, false},
         true,
         {{kInfo, std::string("type Main\n") + kAscii},
          {kKeyboard, ""},
          {kType, "key Down\n"},
          {kSerial, "key Down\nkey Tab\nkey Down\n"},
          {kPrinter, ""}},
         {kInfo, kKeyboard, kType, kSerial, kPrinter},
         {{"Device ID", "40,\"VT100\""},
          {"Host Address", ""},
          {"Port Number", ""},
          {"Echo", "0"},
          {"Printer Setting\\Port Setting", ""}},
         {{kType, "key Down\n"}},
         {{kType, "(*) TCP/IP"}, {kSerial, "9600"}, {kSerial, "None"}}},
    };
    return cases;
}

bool IsRow(const std::string& name) {
    return name.find("Convert Codes\\") != std::string::npos ||
           name.find("Commands\\") != std::string::npos;
}

// The value names the registry layout writes for a session, numbered rows aside.
std::set<std::string> LayoutNames(const Session& s) {
    std::set<std::string> names = {"Host Address",
                                   "Port Number",
                                   "Device ID",
                                   "Device Name",
                                   "Language",
                                   "Full Screen",
                                   "Local Port",
                                   "Printer Setting\\Attach Printer",
                                   "Printer Setting\\Printer Port",
                                   "Printer Setting\\Port Setting",
                                   "Printer Setting\\PRNCodePageID"};
    if (!s.printer) {
        names.insert({"Keyboard Setting\\Type", "Display Setting\\LPD Host Address",
                      "Display Setting\\LPD Printer Name", "Display Setting\\Form Feed"});
        if (s.type == 1) {
            names.insert({"Display Setting\\Associated Printer", "Display Setting\\Numeric Lock"});
        }
    } else {
        names.insert({"Printer Setting\\Transparent Code", "Printer Setting\\Message Queue",
                      "Printer Setting\\Library", "Printer Setting\\Font",
                      "Printer Setting\\Form Feed", "Printer Setting\\Host Print Transform"});
        if (s.hostPrintTransform) {
            names.insert({"Printer Setting\\Printer Model", "Printer Setting\\Paper Source 1",
                          "Printer Setting\\Paper Source 2", "Printer Setting\\Envelope Hopper",
                          "Printer Setting\\ASCII Codepage 899 support",
                          "Printer Setting\\Custom Object", "Printer Setting\\Custom Library"});
        }
    }
    if (s.type == 2) {
        names.insert("Echo");
    }
    return names;
}

std::set<std::string> NamesOf(const std::map<std::string, std::string>& values, bool rows) {
    std::set<std::string> names;
    for (const auto& [name, text] : values) {
        if (IsRow(name) == rows) {
            names.insert(name);
        }
    }
    return names;
}

std::string TwoDigits(int i) {
    return (i < 10 ? "0" : "") + std::to_string(i);
}

// Twelve translation rows for each table the session has (ASCII displays have
// no display table), and the printer's control codes numbered from 00 without
// a gap.
void ExpectRows(const std::map<std::string, std::string>& values, const Session& s) {
    std::set<std::string> expected;
    for (int i = 0; i < 12; ++i) {
        expected.insert("Printer Setting\\Convert Codes\\" + TwoDigits(i));
        if (!s.printer && s.type != 2) {
            expected.insert("Display Setting\\Convert Codes\\" + TwoDigits(i));
        }
    }
    int commands = 0;
    while (values.count("Printer Setting\\Commands\\" + TwoDigits(commands)) != 0) {
        expected.insert("Printer Setting\\Commands\\" + TwoDigits(commands));
        ++commands;
    }
    EXPECT_GT(commands, 0);
    EXPECT_EQ(NamesOf(values, true), expected);
}

void ExpectRegistration(const MemoryRegistryHost& host, const std::string& name, bool printer) {
    const std::map<std::string, std::string> expected = {
        {"StartExe", "Corvane.exe"},     {"StartCmdLineArgs", "\"" + name + "\""},
        {"PropertiesExe", "Qorvel.exe"}, {"PropertiesCmdLineArgs", "/e\"" + name + "\""},
        {"DeleteExe", "Qorvel.exe"},     {"DeleteCmdLineArgs", "/d\"" + name + "\""},
        {"Description", name},           {"Icon", printer ? "5" : "0"},
    };
    EXPECT_EQ(StoredValues(host, kRegistrationKey + name), expected);
}

WizardRun RunCase(const Case& c, MemoryRegistryHost& host, WizardMode mode,
                  const std::string& script) {
    if (c.serialEnabled) {
        return RunWithSerialEnabled(host, mode, mode == WizardMode::Edit ? "Main" : "", script);
    }
    return qorvel::test::RunWizardScript(host, mode == WizardMode::Edit ? "/e\"Main\"" : "",
                                         script);
}

// The create steps with a dump on each page, then Back to the first page and
// Next to the last (a dump on each), then Finish.
std::string CreateScript(const Case& c, std::vector<std::string>& shown) {
    std::string script;
    for (std::size_t i = 0; i < c.create.size(); ++i) {
        const Step& step = c.create[i];
        script += "dump\n" + step.actions;
        shown.push_back(step.page);
        if (i + 1 < c.create.size()) {
            script += step.leave;
        }
    }
    const std::size_t n = c.pages.size();
    for (std::size_t i = n - 1; i > 0; --i) {
        script += std::string(kClickBack) + "dump\n";
        shown.push_back(c.pages[i - 1]);
    }
    for (std::size_t i = 1; i < n; ++i) {
        script += std::string(kClickNext) + "dump\n";
        shown.push_back(c.pages[i]);
    }
    return script + kClickNext;
}

// Next through the case's pages with a dump on each; the first page's extra
// keys first; Enter on the last page finishes, or Escape cancels.
std::string EditScript(const Case& c, const std::string& onFirstPage, bool cancel) {
    std::string script;
    for (std::size_t i = 0; i < c.pages.size(); ++i) {
        script += "dump\n";
        if (i == 0) {
            script += onFirstPage;
        }
        if (const auto extra = c.editActions.find(c.pages[i]); extra != c.editActions.end()) {
            script += extra->second;
        }
        script += cancel && i + 1 == c.pages.size() ? "key Escape\n" : kEnter;
    }
    return script;
}

std::vector<std::string> Strings(const std::vector<const char*>& texts) {
    return {texts.begin(), texts.end()};
}

TEST(SessionMatrix, EachSessionCreatedEditedCancelledAndRenamed) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.what);
        MemoryRegistryHost host;
        const std::string main = std::string(kSettingsKey) + "Main";

        std::vector<std::string> shown;
        const std::string create = CreateScript(c, shown);
        const WizardRun created = RunCase(c, host, WizardMode::New, create);
        ASSERT_EQ(created.result, 0) << create;
        EXPECT_EQ(PagesShown(created), shown);
        const std::map<std::string, std::string> stored = StoredValues(host, main);
        EXPECT_EQ(NamesOf(stored, false), LayoutNames(c.session));
        ExpectRows(stored, c.session);
        for (const auto& [name, text] : c.values) {
            const auto value = stored.find(name);
            ASSERT_NE(value, stored.end()) << name;
            EXPECT_EQ(value->second, text) << name;
        }
        EXPECT_EQ(stored.at("Local Port"), "35600");
        ExpectRegistration(host, "Main", c.session.printer);

        // Edit: every page shows what was stored; finishing stores it again.
        const WizardRun edited = RunCase(c, host, WizardMode::Edit, EditScript(c, "", false));
        EXPECT_EQ(edited.result, 0);
        EXPECT_EQ(PagesShown(edited), Strings(c.pages));
        for (const PageText& expected : c.shownOnEdit) {
            bool found = false;
            for (const std::string& screen : edited.screens) {
                found = found || (PageShown(screen) == expected.page &&
                                  screen.find(expected.text) != std::string::npos);
            }
            EXPECT_TRUE(found) << expected.page << " shows no " << expected.text;
        }
        EXPECT_EQ(StoredValues(host, main), stored);
        ExpectRegistration(host, "Main", c.session.printer);

        // Cancel of an edit changes nothing, whatever the pages were given.
        const WizardRun cancelled =
            RunCase(c, host, WizardMode::Edit, EditScript(c, "type X\n", true));
        EXPECT_EQ(cancelled.result, 1);
        EXPECT_EQ(PagesShown(cancelled), Strings(c.pages));
        EXPECT_EQ(StoredValues(host, main), stored);
        EXPECT_FALSE(host.HasKey(std::string(kSettingsKey) + "MainX"));
        ExpectRegistration(host, "Main", c.session.printer);

        // Rename: both old trees go, the new ones hold the same values.
        const WizardRun renamed =
            RunCase(c, host, WizardMode::Edit, EditScript(c, "key End\ntype 2\n", false));
        EXPECT_EQ(renamed.result, 0);
        EXPECT_FALSE(host.HasKey(main));
        EXPECT_FALSE(host.HasKey(std::string(kRegistrationKey) + "Main"));
        EXPECT_EQ(StoredValues(host, std::string(kSettingsKey) + "Main2"), stored);
        ExpectRegistration(host, "Main2", c.session.printer);
    }
}

const Case& CaseNamed(const std::string& what) {
    for (const Case& c : Cases()) {
        if (c.what == what) {
            return c;
        }
    }
    ADD_FAILURE() << "no case " << what;
    return Cases().front();
}

// A stored connection gets another session type after a later page was
// visited: Next follows the new kind's pages; the two setting keys hold the
// new session's values only, while the connection key and Keyboard Setting
// keep what the new session no longer writes.
TEST(SessionMatrix, ChangedSessionTypeFollowsTheNewKindAndRewritesTheSettingKeys) {
    const struct {
        const char* from;
        const char* to;
        const char* retype; // on the first page, from the name box
        Session session;
        std::vector<Step> steps; // after the first page
        std::map<std::string, std::string> kept;
    } cases[] = {
        {"ASCII over TCP/IP",
         "TN5250 display",
         "key Tab\nkey Up\nkey Up\n",
         {false, 0, false},
         {{kKeyboard, ""}, {kHost, ""}, {kPrinter, ""}},
         {{"Echo", "1"}}},
        {"TN5250 printer with host print transform",
         "TN3270 display",
         "key Tab\nkey Down\nkey Tab\nkey Left\n",
         {false, 1, false},
         {{kKeyboard, ""}, {kHost, ""}, {kPrinter, ""}, {kLpd, "type lpd1\n"}},
         {}},
        {"TN3270 display through LPD Settings",
         "TN5250 printer",
         "key Tab\nkey Up\nkey Tab\nkey Right\n",
         {true, 0, false},
         {{kHost, ""}, {kPrinter, ""}},
         {{"Keyboard Setting\\Type", "101,\"Enhanced Keyboard\""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " to " + c.to);
        const Case& from = CaseNamed(c.from);
        MemoryRegistryHost host;
        std::vector<std::string> ignored;
        ASSERT_EQ(RunCase(from, host, WizardMode::New, CreateScript(from, ignored)).result, 0);

        // Next to the old kind's last page and Back to the first, then the new
        // type and its pages.
        std::string script;
        std::vector<std::string> expected;
        for (std::size_t i = 0; i < from.pages.size(); ++i) {
            script += i == 0 ? "dump\n" : std::string(kEnter) + "dump\n";
            expected.push_back(from.pages[i]);
        }
        for (std::size_t i = from.pages.size() - 1; i > 0; --i) {
            script += std::string(kClickBack) + "dump\n";
            expected.push_back(from.pages[i - 1]);
        }
        script += std::string(c.retype) + kEnter;
        for (const Step& step : c.steps) {
            script += "dump\n" + step.actions + kEnter;
            expected.push_back(step.page);
        }
        const WizardRun run = qorvel::test::RunWizardScript(host, "/e\"Main\"", script);
        EXPECT_EQ(run.result, 0);
        EXPECT_EQ(PagesShown(run), expected);

        const std::map<std::string, std::string> stored =
            StoredValues(host, std::string(kSettingsKey) + "Main");
        std::set<std::string> names = LayoutNames(c.session);
        for (const auto& [name, text] : c.kept) {
            names.insert(name);
            EXPECT_EQ(stored.count(name) == 1 ? stored.at(name) : "(missing)", text) << name;
        }
        EXPECT_EQ(NamesOf(stored, false), names);
        ExpectRows(stored, c.session);
        ExpectRegistration(host, "Main", c.session.printer);
    }
}

} // namespace
} // namespace e2e
