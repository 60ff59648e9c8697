// The Keyboard Settings page in the running wizard: the keyboard chosen from
// the platform's keyboard identifier, load and store of the keyboard type, and
// the hand-over to the keyboard-layout library (the fixture libdravik.so).

#include <gtest/gtest.h>

#include "DravikFixtureLoader.h"
#include "pages/KeyboardSettingsPage.h"
#include "pages/TerminalClass.h"
#include "store/HostTable.h"
#include "support/WizardPageTest.h"

namespace pages_test {
namespace {

// Checks how the page picks, loads and stores one of two keyboards, and what it passes on when
// Advanced is clicked. OnKeyboardPage makes a sheet, in new or edit mode, and runs a test body on
// the page; whatever initialisation reads, such as the environment or stored keys, must be in
// place before that call. Bodies then change the settings record or the list selection and compare
// the result. TerminalClassOf is tested alone first, because the values expected from Advanced
// build on it. The Cancel test walks the wizard itself, since it needs the result of Run.
enum : int { kKeyboardType = 1010, kAdvanced = 1097 };

// Ends in a backslash so that a connection name can be appended directly.
constexpr const char* kConnectionKey = "HKEY_LOCAL_MACHINE\\Software\\TAVEK\\Corvane\\";

class KeyboardSettingsPageTest : public WizardPageTest {
protected:
    // Mode and name go to MakeSheet, so an edit test needs its stored connection beforehand. The
    // body is skipped if the page cannot be reached.
    void OnKeyboardPage(const std::function<void(CWizardSheet&, CKeyboardSettingsPage&)>& body,
                        WizardMode mode = WizardMode::New, const CString& name = "") {
        sheet = MakeSheet(mode, name);
        Run(*sheet, {Call([&] {
            ASSERT_TRUE(GoToPage(*sheet, kKeyboardSettings));
            body(*sheet, PageOf<CKeyboardSettingsPage>(*sheet, kKeyboardSettings));
        })});
    }

    std::unique_ptr<CWizardSheet> sheet;
};

TEST_F(KeyboardSettingsPageTest, NewConnectionFollowsThePlatformKeyboardId) {
    // Hexadecimal and decimal forms both count: 34475 is 0x86AB. The match is exact, as its
    // neighbour 0x86AC already falls back to the enhanced keyboard. Zero, unreadable text and a
    // missing variable fall back too.
    const struct {
        std::optional<std::string> keyboardId;
        const char* selected;
    } cases[] = {
        {"0x86AB", "122-Key Keyboard"},        {"34475", "122-Key Keyboard"},
        {"0xBFBF", "122-Key Keyboard"},        {"0x0409", "Enhanced Keyboard"},
        {"0x86AC", "Enhanced Keyboard"},       {"0", "Enhanced Keyboard"},
        {"not a number", "Enhanced Keyboard"}, {std::nullopt, "Enhanced Keyboard"},
    };
    for (const auto& c : cases) {
        // Must exist before the sheet is made, because the page chooses its keyboard while it
        // initialises.
        const ScopedEnv env("QORVEL_WBT_KEYBOARD_ID", c.keyboardId);
        OnKeyboardPage([&](CWizardSheet&, CKeyboardSettingsPage& page) {
            EXPECT_EQ(ListItems(page, kKeyboardType),
                      (std::vector<CString>{"Enhanced Keyboard", "122-Key Keyboard"}));
            EXPECT_EQ(SelectedText(page, kKeyboardType), c.selected)
                << "KeyboardID " << c.keyboardId.value_or("(missing)");
        });
    }
}

// An edited printer connection loads nothing into the page, which shows what
// its initialisation chose: the platform's keyboard counts for new connections only.
TEST_F(KeyboardSettingsPageTest, EditingIgnoresThePlatformKeyboardId) {
    // This id would select the 122-key keyboard for a new connection, so seeing the enhanced one
    // proves it was not used.
    const ScopedEnv env("QORVEL_WBT_KEYBOARD_ID", "0x86AB");
    host.CreateKeyPath(std::string(kConnectionKey) + "Printer1");
    // The device id is the only value stored; nothing under the key names a keyboard.
    host.SetText(std::string(kConnectionKey) + "Printer1\\Device ID", "10,\"3812-1\"");
    OnKeyboardPage(
        [](CWizardSheet&, CKeyboardSettingsPage& page) {
            EXPECT_EQ(SelectedText(page, kKeyboardType), "Enhanced Keyboard");
        },
        WizardMode::Edit, "Printer1");
}

TEST_F(KeyboardSettingsPageTest, LoadSelectsTheStoredKeyboardOfDisplaySessions) {
    // Where a load must act, the selection before it differs from the one after; where it must
    // not, both are equal. Unknown text such as "Other Keyboard" keeps the selection, while
    // missing quotes and lower case still match.
    const struct {
        const char* stored;
        bool printer;
        int selectedBefore;
        int selectedAfter;
    } cases[] = {
        {"122,\"122-Key Keyboard\"", false, 0, 1},
        {"101,\"Enhanced Keyboard\"", false, 1, 0},
        {"122,122-key keyboard", false, 0, 1},
        // Nothing stored leaves the selection.
        {"", false, 0, 0},
        {"", false, 1, 1},
        {"99,\"Other Keyboard\"", false, 1, 1},
        {"122,\"122-Key Keyboard\"", true, 0, 0}, // printer sessions load nothing here
    };
    for (const auto& c : cases) {
        OnKeyboardPage([&](CWizardSheet& sheet, CKeyboardSettingsPage& page) {
            CConnectionSettings& settings = sheet.GetSettings();
            settings.m_strKeyboardType = c.stored;
            settings.m_bPrinter = c.printer;
            ChooseItem(page, kKeyboardType, c.selectedBefore);
            page.LoadFromSettings(settings);
            EXPECT_EQ(SelectedIndex(page, kKeyboardType), c.selectedAfter) << c.stored;
        });
    }
}

TEST_F(KeyboardSettingsPageTest, LeavingStoresTheKeyboardAsQuotedChoice) {
    // Indexed by list position: item 0 is stored with number 101 and item 1 with 122.
    const char* const stored[] = {"101,\"Enhanced Keyboard\"", "122,\"122-Key Keyboard\""};
    for (int index = 0; index < 2; ++index) {
        OnKeyboardPage([&](CWizardSheet& sheet, CKeyboardSettingsPage& page) {
            ChooseItem(page, kKeyboardType, index);
            EXPECT_TRUE(page.OnLeavePage());
            EXPECT_EQ(sheet.GetSettings().m_strKeyboardType, stored[index]);
        });
    }
}

// Needs no wizard, as the function works on its two arguments alone. For ASCII sessions the number
// before the comma decides: 41 to 44 give class 1, 45 gives 2, and 40 or anything else gives 0.
// The text after it has no say, so 46 with any name is 0, and an id without a number is 0 as well.
TEST(TerminalClass, FollowsTheAsciiModel) {
    const struct {
        int sessionType;
        const char* deviceId;
        int terminalClass;
    } cases[] = {
        {0, "07,\"3477-FC\"", 0},
        {1, "42,\"VT320\"", 0}, // not ASCII: the model does not count
        {2, "40,\"VT100\"", 0},
        {2, "41,\"VT220\"", 1},
        {2, "42,VT320", 1},
        {2, "43,\"VT420 7-Bit\"", 1},
        {2, "44,\"VT420 8-Bit\"", 1},
        {2, "45,\"IBM3151-31\"", 2},
        {2, "46,\"x\"", 0},
        {2, "3F,\"x\"", 0},
        {2, "", 0},
        {2, "no id", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TerminalClassOf(c.sessionType, c.deviceId), c.terminalClass)
            << c.sessionType << " " << c.deviceId;
    }
}

TEST_F(KeyboardSettingsPageTest, AdvancedHandsTheConnectionToTheKeyboardLibrary) {
    // The library receives the keyboard as the number 101 or 122, not as a list index or the
    // quoted text. The terminal class follows the same rule as above: type 2 with 45 gives 2.
    const struct {
        int sessionType;
        const char* deviceId;
        int keyboardIndex; // -1: no selection
        int keyboard;
        int terminalClass;
    } cases[] = {
        {0, "07,\"3477-FC\"", 0, 101, 0},  {1, "20,\"3278-2-E\"", 1, 122, 0},
        {2, "42,\"VT320\"", 0, 101, 1},    {2, "45,\"IBM3151-31\"", 1, 122, 2},
        {0, "07,\"3477-FC\"", -1, 101, 0}, // no selection: the enhanced keyboard
    };
    for (const auto& c : cases) {
        // Made anew for each row and before the page, so that the library is ready when Advanced
        // is clicked and one call is the right count.
        const DravikFixture fixture;
        OnKeyboardPage([&](CWizardSheet& sheet, CKeyboardSettingsPage& page) {
            CConnectionSettings& settings = sheet.GetSettings();
            settings.m_strName = "Main";
            settings.m_nSessionType = c.sessionType;
            settings.m_strDeviceId = c.deviceId;
            settings.m_strLanguage = "00,\"U.S. English\"";
            // The keyboard is chosen in the list only and the page is not left, so the value
            // passed on must come from the current selection and not from the record.
            ChooseItem(page, kKeyboardType, c.keyboardIndex);
            Click(page, kAdvanced);

            const DravikFixtureCall& call = fixture.LastCall();
            ASSERT_EQ(call.calls, 1) << c.deviceId;
            // The page's own window is handed over, not the sheet's.
            EXPECT_EQ(call.window, static_cast<void*>(page.GetSafeHwnd()));
            EXPECT_STREQ(call.connectionName, "Main");
            EXPECT_EQ(call.sessionType, c.sessionType);
            EXPECT_EQ(call.keyboard, c.keyboard);
            EXPECT_EQ(call.terminalClass, c.terminalClass) << c.deviceId;
            EXPECT_STREQ(call.language, "00,\"U.S. English\"");
            // Compares addresses: the library must get the program's one host table, not a copy.
            EXPECT_EQ(call.hostTable, &g_hostTable);
        });
    }
}

// What the keyboard library wrote under a new connection's name goes with Cancel.
TEST_F(KeyboardSettingsPageTest, CancelRemovesWhatTheKeyboardLibraryWrote) {
    const DravikFixture fixture;
    // The full path of the value the fixture library writes beneath the connection's own key.
    const std::string marker = std::string(kConnectionKey) + "Main\\" + kDravikFixtureSubKey +
                               "\\" + kDravikFixtureValueName;
    sheet = MakeSheet();
    const intptr_t result =
        Run(*sheet, {Call([&] {
                         CWnd& first = sheet->GetSettingsPage(kConnectionInfo);
                         // The name is typed before Next because the library writes under it.
                         SetText(first, 1013, "Main");
                         sheet->OnNext();
                         ASSERT_EQ(sheet->GetCurrentPage(), kKeyboardSettings);
                         Click(sheet->GetSettingsPage(kKeyboardSettings), kAdvanced);
                         // Shows that the value was really there before Escape; without this the
                         // last check could pass with nothing ever written.
                         EXPECT_EQ(host.GetText(marker), "yes");
                     }),
                     Key(VK_ESCAPE)});
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(fixture.LastCall().calls, 1);
    // The connection's whole key must be gone, not just the value beneath it.
    EXPECT_FALSE(host.HasKey(std::string(kConnectionKey) + "Main"));
}

} // namespace
} // namespace pages_test
