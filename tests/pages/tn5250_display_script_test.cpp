// A TN5250 display connection end to end through QorvelWizard, the in-memory
// host and the script back end: typed as a person would, from Connection
// Information through Keyboard Settings and Host Settings to Printer
// Settings, then Finish; and the same connection edited and finished again.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include <qorvel/qorvel.h>

#include "support/ReadFile.h"
#include "support/ScriptedWizard.h"
#include "support/TempDirectory.h"
#include "support/WizardPageTest.h"

namespace pages_test {
namespace {

constexpr const char* kMain = "HKEY_LOCAL_MACHINE\\Software\\TAVEK\\Corvane\\Main";
constexpr const char* kRegistration =
    "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\WBT\\Clients\\Registration\\TAVEK\\Connections\\Main";

using qorvel::test::ReadFile;

using ScriptRun = qorvel::test::ScriptedWizardRun;
using qorvel::test::RunWizardScript;

// The values of a dumped subtree as "[key]name=text" lines, sorted: the same
// values whatever order their keys were made in.
std::vector<std::string> Values(const std::string& dump) {
    std::vector<std::string> values;
    std::istringstream lines(dump);
    std::string key;
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.front() == '[') {
            key = line;
        } else {
            values.push_back(key + line);
        }
    }
    std::sort(values.begin(), values.end());
    return values;
}

// The pages shown, in order, by the captions of the dumped screens.
std::vector<std::string> PagesShown(const ScriptRun& run) {
    static const char* const kPages[] = {"Connection Information", "Keyboard Settings",
                                         "Host Settings", "Printer Settings"};
    std::vector<std::string> shown;
    for (const std::string& screen : run.screens) {
        for (const char* page : kPages) {
            if (screen.find(std::string("Terminal Setup Wizard - ") + page) != std::string::npos) {
                shown.emplace_back(page);
            }
        }
    }
    return shown;
}

// Up to Printer Settings, whose local printer on LPT1: makes it the final
// page, and Enter for its Finish.
constexpr const char* kNewConnection = "dump\n"
                                       "type  Main \n"
                                       "key Enter\n"
                                       "dump\n"
                                       "key Enter\n"
                                       "dump\n"
                                       "type as400.example.com\n"
                                       "key Enter\n"
                                       "dump\n"
                                       "key Enter\n";

TEST(Tn5250DisplayScript, NewConnectionStoresWhatThePagesChose) {
    const struct {
        const char* keyboardType;
        std::optional<std::string> keyboardId;
        const char* language;
        const char* keyboard;
        const char* at4A; // the display table's byte for EBCDIC 0x4A
    } cases[] = {
        {"4", std::nullopt, "00,\"U.S. English\"", "101,\"Enhanced Keyboard\"", "A2"},
        {"0", "0x86AB", "05,\"Belgian\"", "122,\"122-Key Keyboard\"", "5B"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("KeyboardType ") + c.keyboardType);
        MemoryRegistryHost host;
        qorvel::test::WizardScriptOptions options;
        options.keyboardType = c.keyboardType;
        options.keyboardId = c.keyboardId;
        const ScriptRun run = RunWizardScript(host, "", kNewConnection, options);
        EXPECT_EQ(run.result, 0) << run.dump;
        EXPECT_EQ(PagesShown(run),
                  (std::vector<std::string>{"Connection Information", "Keyboard Settings",
                                            "Host Settings", "Printer Settings"}));

        const std::string printerPage = run.dump.substr(run.dump.rfind("Printer Settings"));
        EXPECT_NE(printerPage.find("Finish"), std::string::npos) << printerPage;
        EXPECT_EQ(printerPage.find("Next>"), std::string::npos) << printerPage;

        const std::string key = kMain;
        EXPECT_TRUE(host.HasKey(kRegistration));
        EXPECT_EQ(host.GetText(key + "\\Host Address"), "as400.example.com");
        EXPECT_EQ(host.GetText(key + "\\Port Number"), "23");
        EXPECT_EQ(host.GetText(key + "\\Device ID"), "07,\"3477-FC\"");
        EXPECT_EQ(host.GetText(key + "\\Device Name"), "");
        EXPECT_EQ(host.GetText(key + "\\Language"), c.language);
        EXPECT_EQ(host.GetText(key + "\\Full Screen"), "0");
        EXPECT_EQ(host.GetText(key + "\\Keyboard Setting\\Type"), c.keyboard);
        EXPECT_FALSE(host.HasValue(key + "\\Echo"));
        EXPECT_FALSE(host.HasValue(key + "\\Display Setting\\Numeric Lock"));
        EXPECT_FALSE(host.HasValue(key + "\\Printer Setting\\Message Queue"));

        const std::string codes = key + "\\Display Setting\\Convert Codes";
        const std::vector<std::string> rows = host.ValueNames(codes);
        ASSERT_EQ(rows.size(), 12U);
        EXPECT_EQ(rows.front(), "00");
        EXPECT_EQ(rows.back(), "11");
        const std::optional<std::string> row0 = host.GetText(codes + "\\00");
        ASSERT_TRUE(row0);
        EXPECT_EQ(row0->substr(3 * 0xA, 2), c.at4A) << *row0;
    }
}

// Editing shows what was stored on every page, so that finishing without a
// change stores the same values again.
TEST(Tn5250DisplayScript, EditingAndFinishingStoresTheSameAgain) {
    MemoryRegistryHost host;
    ASSERT_EQ(RunWizardScript(host, "", kNewConnection).result, 0);
    const std::vector<std::string> stored = Values(host.Dump(kMain));
    ASSERT_FALSE(stored.empty());

    const ScriptRun run =
        RunWizardScript(host, "/e\"Main\"",
                        "dump\nkey Enter\ndump\nkey Enter\ndump\nkey Enter\ndump\n"
                        "key Enter\n");
    EXPECT_EQ(run.result, 0) << run.dump;
    EXPECT_EQ(PagesShown(run),
              (std::vector<std::string>{"Connection Information", "Keyboard Settings",
                                        "Host Settings", "Printer Settings"}));
    EXPECT_EQ(Values(host.Dump(kMain)), stored);
}

// A connection made with other choices than the first ones: each page of the
// edit shows them, and Finish without a change stores them again.
TEST(Tn5250DisplayScript, EditingShowsTheStoredChoices) {
    MemoryRegistryHost host;
    const ScriptRun made =
        RunWizardScript(host, "",
                        "type Main\n"
                        "key Tab\nkey Tab\nkey Tab\nkey Down\nkey Down\n" // 3180-2
                        "key Tab\nkey Down\n"                             // Italian
                        "key Tab\nkey Space\n"                            // Full Screen
                        "key Enter\n"
                        "key Down\nkey Enter\n" // 122-Key Keyboard
                        "type as400\nkey Tab\nkey End\nkey BSpace\nkey BSpace\n"
                        "type 992\nkey Tab\ntype DSP01\nkey Enter\n"
                        "key Enter\n");
    ASSERT_EQ(made.result, 0) << made.dump;
    const std::string key = kMain;
    EXPECT_EQ(host.GetText(key + "\\Device ID"), "05,\"3180-2\"");
    EXPECT_EQ(host.GetText(key + "\\Language"), "01,\"Italian\"");
    EXPECT_EQ(host.GetText(key + "\\Full Screen"), "1");
    EXPECT_EQ(host.GetText(key + "\\Keyboard Setting\\Type"), "122,\"122-Key Keyboard\"");
    EXPECT_EQ(host.GetText(key + "\\Port Number"), "992");
    EXPECT_EQ(host.GetText(key + "\\Device Name"), "DSP01");
    const std::vector<std::string> stored = Values(host.Dump(kMain));

    const ScriptRun edited = RunWizardScript(
        host, "/e\"Main\"", "dump\nkey Enter\ndump\nkey Enter\ndump\nkey Enter\nkey Enter\n");
    EXPECT_EQ(edited.result, 0) << edited.dump;
    for (const char* shown : {"Main", "3180-2", "Italian", "[x] Full Screen", "122-Key Keyboard",
                              "as400", "992", "DSP01"}) {
        EXPECT_NE(edited.dump.find(shown), std::string::npos) << shown << "\n" << edited.dump;
    }
    EXPECT_EQ(Values(host.Dump(kMain)), stored);
}

// Each check's message box shows over the wizard, and after OK the wizard is
// still on the page that refused to be left.
TEST(Tn5250DisplayScript, RefusalsShowTheirMessageAndKeepThePage) {
    const struct {
        const char* toHostPage; // events that reach the Host Settings page
        const char* onPage;     // events on the refusing page before Enter
        const char* message;
        const char* page;
    } cases[] = {
        {"", "", "Connection name required!", "Connection Information"},
        {"", "type \\x\n", "Connection name \"\\x\" invalid!", "Connection Information"},
        {"type Main\nkey Enter\nkey Enter\n", "", "Host Name/Address required!", "Host Settings"},
        {"type Main\nkey Enter\nkey Enter\n", "type 1.2.3\n", "IP Address invalid!",
         "Host Settings"},
        {"type Main\nkey Enter\nkey Enter\n", "type h\nkey Tab\nkey End\nkey BSpace\nkey BSpace\n",
         "Port Number required!", "Host Settings"},
        {"type Main\nkey Enter\nkey Enter\n", "type h\nkey Tab\nkey End\ntype a\n",
         "Port Number invalid!", "Host Settings"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        MemoryRegistryHost host;
        const std::string script =
            std::string(c.toHostPage) + c.onPage + "key Enter\ndump\nkey Enter\ndump\nkey Escape\n";
        const ScriptRun run = RunWizardScript(host, "", script);
        EXPECT_EQ(run.result, 1);
        const std::size_t box = run.dump.find(c.message);
        ASSERT_NE(box, std::string::npos) << run.dump;
        EXPECT_NE(run.dump.find("Qorvel", box - std::min<std::size_t>(box, 2000)),
                  std::string::npos);
        // The second screen: the message box is gone, the page is the same.
        const std::size_t second = run.dump.find("----\n", box);
        ASSERT_NE(second, std::string::npos);
        const std::string after = run.dump.substr(second + 5);
        EXPECT_EQ(after.find(c.message), std::string::npos) << after;
        EXPECT_NE(after.find(std::string("Terminal Setup Wizard - ") + c.page), std::string::npos)
            << after;
        // Cancel of the new connection leaves nothing stored.
        EXPECT_EQ(host.CallCount(MemoryRegistryHost::Op::SetValue), 0U);
        EXPECT_FALSE(host.HasKey(kMain));
    }
}

} // namespace
} // namespace pages_test
