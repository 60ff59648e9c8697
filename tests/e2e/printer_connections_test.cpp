// Connections through the Printer Settings page end to end, as a person types
// them into the script back end through QorvelWizard and the in-memory host:
// the Overview's request with every value it stores and nothing else; printer
// sessions whose port, type, codes and line settings are chosen on the page
// and its COM port dialog, then edited; the form-feed option and the printer
// table of a display session; the duplicate name; Cancel on the last page.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/MemoryRegistryHost.h"
#include "support/ScriptedWizard.h"

namespace printer_e2e {
namespace {

constexpr const char* kSettingsKey = "HKEY_LOCAL_MACHINE\\Software\\TAVEK\\Corvane\\";
constexpr const char* kRegistrationKey =
    "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\WBT\\Clients\\Registration\\TAVEK\\Connections\\";

using ScriptRun = qorvel::test::ScriptedWizardRun;

using qorvel::test::RunWizardScript;

// Every value below the key by its relative path ("Printer Setting\\Font").
std::map<std::string, std::string> Values(const MemoryRegistryHost& host, const std::string& key,
                                          const std::string& prefix = "") {
    std::map<std::string, std::string> values;
    for (const std::string& name : host.ValueNames(key)) {
        values[prefix + name] = host.GetText(key + "\\" + name).value_or("(not text)");
    }
    for (const std::string& sub : host.SubKeyNames(key)) {
        for (auto& [name, text] : Values(host, key + "\\" + sub, prefix + sub + "\\")) {
            values[name] = text;
        }
    }
    return values;
}

// The values of one subkey of the connection, numbered rows in order.
std::vector<std::string> Rows(const std::map<std::string, std::string>& values,
                              const std::string& subKey) {
    std::vector<std::string> rows;
    for (const auto& [name, text] : values) {
        if (name.rfind(subKey + "\\", 0) == 0) {
            rows.push_back(text);
        }
    }
    return rows;
}

std::map<std::string, std::string> WithoutRows(std::map<std::string, std::string> values) {
    for (auto it = values.begin(); it != values.end();) {
        const bool row = it->first.find("Convert Codes\\") != std::string::npos ||
                         it->first.find("Commands\\") != std::string::npos;
        it = row ? values.erase(it) : std::next(it);
    }
    return values;
}

// The [controlcode] values of a printer file as the source tree holds it,
// read here without the library: the text after "=", trimmed.
std::vector<std::string> ControlCodesOf(const std::string& file) {
    std::ifstream in(std::string(QORVEL_SOURCE_DIR) + "/resources/" + file);
    std::vector<std::string> values;
    bool inSection = false;
    for (std::string line; std::getline(in, line);) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) {
            line.pop_back();
        }
        if (!line.empty() && line.front() == '[') {
            inSection = line == "[controlcode]";
        } else if (inSection && line.find('=') != std::string::npos && line.front() != ';') {
            std::string value = line.substr(line.find('=') + 1);
            value.erase(0, value.find_first_not_of(' '));
            values.push_back(value);
        }
    }
    return values;
}

bool Shows(const ScriptRun& run, const std::string& page, const std::string& text) {
    for (const std::string& screen : run.screens) {
        if (screen.find("Terminal Setup Wizard - " + page) != std::string::npos &&
            screen.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::map<std::string, std::string> Registration(const std::string& name, bool printer) {
    return {
        {"StartExe", "Corvane.exe"},     {"StartCmdLineArgs", "\"" + name + "\""},
        {"PropertiesExe", "Qorvel.exe"}, {"PropertiesCmdLineArgs", "/e\"" + name + "\""},
        {"DeleteExe", "Qorvel.exe"},     {"DeleteCmdLineArgs", "/d\"" + name + "\""},
        {"Description", name},           {"Icon", printer ? "5" : "0"},
    };
}

// [PRN] of the catalog with the U.S. English overrides of HP.INI.
const std::vector<std::string> kHpUsPrinterRows = {
    "20,20,83,84,85,A0,A6,86,87,A4,9B,2E,3C,28,2B,B3,",
    "26,82,88,89,8A,A1,8C,8B,8D,E1,21,24,2A,29,3B,AA,",
    "2D,2F,83,8E,85,A0,A6,8F,80,A5,7C,2C,25,5F,3E,3F,",
    "ED,90,88,89,8A,A1,8C,8B,8D,60,3A,23,40,27,3D,22,",
    "ED,61,62,63,64,65,66,67,68,69,AE,AF,EB,F3,DB,F1,",
    "F8,6A,6B,6C,6D,6E,6F,70,71,72,A6,A7,91,20,92,20,",
    "E6,7E,73,74,75,76,77,78,79,7A,AD,A8,DB,20,DB,DB,",
    "9B,9C,9D,9E,9F,20,20,AC,AB,DB,AA,B3,DB,DB,27,CD,",
    "7B,41,42,43,44,45,46,47,48,49,2D,93,94,95,A2,A7,",
    "7D,4A,4B,4C,4D,4E,4F,50,51,52,F2,96,81,97,A3,98,",
    "5C,20,53,54,55,56,57,58,59,5A,FD,93,99,95,A2,A7,",
    "30,31,32,33,34,35,36,37,38,39,DB,96,9A,97,A3,20,",
};

// An empty command line, the name Main, Next through Keyboard Settings and
// Host Settings (a host address, port 23), Finish on Printer Settings.
TEST(PrinterConnections, OneRequestStoresTheValuesOfTheRequestAndNothingElse) {
    MemoryRegistryHost host;
    const ScriptRun run =
        RunWizardScript(host, "",
                        "type Main\nkey Enter\nkey Enter\ntype as400.example.com\n"
                        "key Enter\ndump\nkey Enter\n");
    ASSERT_EQ(run.result, 0);
    ASSERT_EQ(run.screens.size(), 1U);
    EXPECT_NE(run.screens[0].find("<[ Finish ]>"), std::string::npos) << run.screens[0];

    const std::string key = std::string(kSettingsKey) + "Main";
    const std::map<std::string, std::string> values = Values(host, key);
    const std::map<std::string, std::string> expected = {
        {"Host Address", "as400.example.com"},
        {"Port Number", "23"},
        {"Device ID", "07,\"3477-FC\""},
        {"Device Name", ""},
        {"Language", "00,\"U.S. English\""},
        {"Full Screen", "0"},
        {"Local Port", "35600"},
        {"Display Setting\\LPD Host Address", ""},
        {"Display Setting\\LPD Printer Name", ""},
        {"Display Setting\\Form Feed", "1"},
        {"Keyboard Setting\\Type", "101,\"Enhanced Keyboard\""},
        {"Printer Setting\\Attach Printer", "81,\"HP Laser Jet II/III Series\""},
        {"Printer Setting\\Printer Port", "00,\"LPT1:\""},
        {"Printer Setting\\Port Setting", ""},
        {"Printer Setting\\PRNCodePageID", ""},
    };
    EXPECT_EQ(WithoutRows(values), expected);
    const std::vector<std::string> displayRows = Rows(values, "Display Setting\\Convert Codes");
    ASSERT_EQ(displayRows.size(), 12U);
    EXPECT_EQ(displayRows[0], "20,20,E2,E4,E0,E1,E3,E5,E7,F1,A2,2E,3C,28,2B,7C,");
    EXPECT_EQ(Rows(values, "Printer Setting\\Convert Codes"), kHpUsPrinterRows);
    const std::vector<std::string> commands = ControlCodesOf("HP.INI");
    ASSERT_EQ(commands.size(), 34U);
    EXPECT_EQ(Rows(values, "Printer Setting\\Commands"), commands);
    EXPECT_EQ(Values(host, std::string(kRegistrationKey) + "Main"), Registration("Main", false));
}

// Keys from the name box to the printer choice on the first page, and the
// pages up to Printer Settings.
struct PrinterSession {
    const char* what;
    const char* toPrinter;
    const char* deviceId;
};

// On Printer Settings: COM1:, the second printer type, lead code 1, then
// Port Setting: once cancelled after a change, once 14400 baud and no flow
// control with OK; Enter finishes.
constexpr const char* kPrinterPageActions = "key Down\nkey Tab\nkey Down\nkey Tab\ntype 1B\n"
                                            "key Tab\nkey Tab\nkey Tab\nkey Tab\nkey Tab\n"
                                            "key Space\nkey Down\nkey Escape\n"
                                            "key Space\ndump\nkey Down\nkey Tab\nkey Tab\n"
                                            "key Tab\nkey Tab\nkey Up\nkey Enter\n"
                                            "dump\nkey Enter\n";

TEST(PrinterConnections, PrinterSessionChoosesPortTypeCodesAndLineSettingsAndEditsThem) {
    const PrinterSession sessions[] = {
        {"TN5250 printer", "key Tab\nkey Tab\nkey Right\n", "10,\"3812-1\""},
        {"TN3270 printer", "key Tab\nkey Down\nkey Tab\nkey Right\n", "30,\"3287-1\""},
    };
    for (const PrinterSession& s : sessions) {
        SCOPED_TRACE(s.what);
        MemoryRegistryHost host;
        const std::string script = std::string("type Main\n") + s.toPrinter +
                                   "key Enter\ntype host1\nkey Enter\n" + kPrinterPageActions;
        const ScriptRun created = RunWizardScript(host, "", script);
        ASSERT_EQ(created.result, 0);
        ASSERT_EQ(created.screens.size(), 2U);
        // The dialog opened on the empty port setting's defaults.
        EXPECT_NE(created.screens[0].find("Com Port Setting"), std::string::npos);
        EXPECT_NE(created.screens[0].find("Baud Rate      9600"), std::string::npos)
            << created.screens[0];
        EXPECT_NE(created.screens[0].find("Flow Control   Xon/Xoff"), std::string::npos);
        EXPECT_EQ(created.screens[1].find("Com Port Setting"), std::string::npos);

        const std::string key = std::string(kSettingsKey) + "Main";
        const std::map<std::string, std::string> stored = Values(host, key);
        EXPECT_EQ(stored.at("Device ID"), s.deviceId);
        EXPECT_EQ(stored.at("Printer Setting\\Printer Port"), "00,\"COM1:\"");
        EXPECT_EQ(stored.at("Printer Setting\\Attach Printer"),
                  "82,\"IBM Laser Printer (HP Mode)\"");
        EXPECT_EQ(stored.at("Printer Setting\\Port Setting"), "14400,N,8,1,N");
        EXPECT_EQ(stored.at("Printer Setting\\Transparent Code"), "1B,5B,79,00");
        EXPECT_EQ(stored.count("Display Setting\\Form Feed"), 0U);
        EXPECT_EQ(Rows(stored, "Printer Setting\\Commands"), ControlCodesOf("IBMLASR.INI"));
        EXPECT_EQ(Rows(stored, "Printer Setting\\Convert Codes").size(), 12U);
        EXPECT_EQ(Values(host, std::string(kRegistrationKey) + "Main"), Registration("Main", true));

        // Edit: the page shows the choices and the dialog the line settings;
        // Finish without changes stores the same values again.
        const ScriptRun edited = RunWizardScript(
            host, "/e\"Main\"",
            "key Enter\nkey Enter\ndump\nkey Tab\nkey Tab\nkey Tab\nkey Tab\nkey Tab\nkey Tab\n"
            "key Tab\nkey Space\ndump\nkey Escape\nkey Enter\n");
        ASSERT_EQ(edited.result, 0);
        ASSERT_EQ(edited.screens.size(), 2U);
        for (const char* text :
             {"COM1:", "[ Port Setting ]", "IBM Laser Printer (HP Mode)", "Lead Code 1:  1B",
              "End Code 1:   5B", "Lead Code 2:  79", "End Code 2:   00"}) {
            EXPECT_TRUE(Shows(edited, "Printer Settings", text)) << text;
        }
        EXPECT_EQ(edited.screens[0].find("Form Feed After LocalCopy"), std::string::npos);
        EXPECT_NE(edited.screens[1].find("Baud Rate      14400"), std::string::npos)
            << edited.screens[1];
        EXPECT_NE(edited.screens[1].find("Flow Control   None"), std::string::npos);
        EXPECT_EQ(Values(host, key), stored);
    }
}

// A display session: the form feed option unchecked, the printer table shown
// in the codes-only dialog and cancelled; the edit shows the option as stored.
TEST(PrinterConnections, DisplaySessionStoresFormFeedAndKeepsCancelledPrinterTable) {
    MemoryRegistryHost host;
    const ScriptRun created =
        RunWizardScript(host, "",
                        "type Main\nkey Enter\nkey Enter\ntype h1\nkey Enter\n"
                        "key Tab\nkey Tab\nkey Space\nkey Tab\nkey Space\ndump\n"
                        "key Escape\ndump\nkey Enter\n");
    ASSERT_EQ(created.result, 0);
    ASSERT_EQ(created.screens.size(), 2U);
    EXPECT_NE(created.screens[0].find("EBCDIC to ASCII Translation Table"), std::string::npos);
    EXPECT_EQ(created.screens[0].find("[ Symbol ]"), std::string::npos) << created.screens[0];
    EXPECT_NE(created.screens[1].find("[ ] Form Feed After LocalCopy"), std::string::npos)
        << created.screens[1];
    EXPECT_EQ(created.screens[1].find("Transparent Mode Sequences"), std::string::npos);

    const std::string key = std::string(kSettingsKey) + "Main";
    const std::map<std::string, std::string> stored = Values(host, key);
    EXPECT_EQ(stored.at("Display Setting\\Form Feed"), "0");
    EXPECT_EQ(stored.count("Printer Setting\\Transparent Code"), 0U);
    EXPECT_EQ(Rows(stored, "Printer Setting\\Convert Codes"), kHpUsPrinterRows);

    const ScriptRun edited = RunWizardScript(host, "/e\"Main\"",
                                             "key Enter\nkey Enter\nkey Enter\ndump\n"
                                             "key Tab\nkey Tab\nkey Space\nkey Enter\n");
    ASSERT_EQ(edited.result, 0);
    EXPECT_TRUE(Shows(edited, "Printer Settings", "[ ] Form Feed After LocalCopy"));
    const std::map<std::string, std::string> after = Values(host, key);
    EXPECT_EQ(after.at("Display Setting\\Form Feed"), "1");
    EXPECT_EQ(Rows(after, "Printer Setting\\Convert Codes"), kHpUsPrinterRows);
}

// A TN3270 display with an associated printer shows and edits the
// transparent-mode codes and goes on to LPD Settings; the codes are stored for
// printer sessions only, so the edit shows the initial texts again.
TEST(PrinterConnections, Tn3270DisplayWithAssociatedPrinterEditsCodesThatAreNotStored) {
    MemoryRegistryHost host;
    const ScriptRun created = RunWizardScript(
        host, "",
        "type Main\nkey Tab\nkey Down\nkey Tab\nkey Tab\nkey Tab\nkey Tab\nkey Space\n"
        "key Enter\nkey Enter\ntype mvs1\nkey Enter\nkey Tab\nkey Tab\ntype 1B\n"
        "dump\nkey Enter\ndump\nkey Enter\n");
    ASSERT_EQ(created.result, 0);
    ASSERT_EQ(created.screens.size(), 2U);
    EXPECT_NE(created.screens[0].find("Lead Code 1:  1B"), std::string::npos) << created.screens[0];
    EXPECT_NE(created.screens[0].find("<[ Next> ]>"), std::string::npos);
    EXPECT_NE(created.screens[0].find("[x] Form Feed After LocalCopy"), std::string::npos);
    EXPECT_NE(created.screens[1].find("Terminal Setup Wizard - LPD Settings"), std::string::npos);

    const std::string key = std::string(kSettingsKey) + "Main";
    const std::map<std::string, std::string> stored = Values(host, key);
    EXPECT_EQ(stored.at("Display Setting\\Associated Printer"), "1");
    EXPECT_EQ(stored.count("Printer Setting\\Transparent Code"), 0U);

    const ScriptRun edited =
        RunWizardScript(host, "/e\"Main\"", "key Enter\nkey Enter\nkey Enter\ndump\nkey Escape\n");
    EXPECT_EQ(edited.result, 1);
    EXPECT_TRUE(Shows(edited, "Printer Settings", "Lead Code 1:  6A"));
}

TEST(PrinterConnections, DuplicateNameIsRefusedAndThePageStays) {
    MemoryRegistryHost host;
    host.CreateKeyPath(std::string(kSettingsKey) + "Main");
    const ScriptRun run =
        RunWizardScript(host, "", "type Main\nkey Enter\ndump\nkey Enter\ndump\nkey Escape\n");
    EXPECT_EQ(run.result, 1);
    ASSERT_EQ(run.screens.size(), 2U);
    EXPECT_NE(run.screens[0].find("Connection name \"Main\" duplicate!"), std::string::npos)
        << run.screens[0];
    EXPECT_EQ(run.screens[1].find("duplicate!"), std::string::npos);
    EXPECT_NE(run.screens[1].find("Terminal Setup Wizard - Connection Information"),
              std::string::npos);
    EXPECT_EQ(host.CallCount(MemoryRegistryHost::Op::SetValue), 0U);
}

// Cancel on the last page of a new connection stores nothing, also after the
// page was left once (Back) and its dialogs were used.
TEST(PrinterConnections, CancelOnPrinterSettingsStoresNothing) {
    MemoryRegistryHost host;
    const ScriptRun run =
        RunWizardScript(host, "",
                        "type Main\nkey Tab\nkey Tab\nkey Right\nkey Enter\ntype h1\n"
                        "key Enter\nkey Down\nclick 30 20\nkey Enter\n"
                        "key Tab\nkey Tab\nkey Tab\nkey Tab\nkey Tab\nkey Tab\nkey Tab\n"
                        "key Space\nkey Enter\ndump\nkey Escape\n");
    EXPECT_EQ(run.result, 1);
    ASSERT_EQ(run.screens.size(), 1U);
    EXPECT_NE(run.screens[0].find("Terminal Setup Wizard - Printer Settings"), std::string::npos);
    EXPECT_FALSE(host.HasKey(std::string(kSettingsKey) + "Main"));
    EXPECT_FALSE(host.HasKey(std::string(kRegistrationKey) + "Main"));
    EXPECT_EQ(host.CallCount(MemoryRegistryHost::Op::SetValue), 0U);
}

} // namespace
} // namespace printer_e2e
