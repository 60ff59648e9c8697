// The Connection Information page in the running wizard: its start state, the
// session-type, Display and Printer handlers, what it stores when it is left,
// the name checks, the display translation table, and the load of a stored
// connection.

#include <gtest/gtest.h>

#include "catalog/TextHelpers.h"
#include "pages/ConnectionInfoPage.h"
#include "platform/PlatformRegistry.h"
#include "support/WizardPageTest.h"

namespace pages_test {
namespace {

// Drives the wizard's first page through its controls and compares what the page shows with what
// it stores in the sheet's settings. OnFirstPage makes a wizard and runs the test's body as an
// event inside it; the body clicks, chooses and types by the control IDs below, then reads the
// controls back. Storing happens when the body calls OnLeavePage, which needs a valid name first,
// while LoadFromSettings goes the other way, from the record to the controls.
enum : int {
    kName = 1013,
    kSessionType = 1021,
    kDisplay = 1017,
    kPrinter = 1018,
    k5250Display = 1019,
    k3270Display = 1026,
    k5250Printer = 1027,
    k3270Printer = 1028,
    kAsciiDisplay = 1029,
    kLanguage = 1080,
    kAssociatedPrinter = 1009,
    kNumericLock = 1107,
    kFullScreen = 1108,
    kDefault = 1086,
    kAdvanced = 1098,
    kKeyboardTypeLabel = 1037,
    kKeyboardTypeList = 1010,
};

// VisibleModelList looks only at these, so a new model list must be added here to be noticed when
// it is shown.
constexpr int kModelLists[] = {k5250Display, k3270Display, k5250Printer, k3270Printer,
                               kAsciiDisplay};

// A test may call OnFirstPage many times, and each call starts a new wizard. Cases in a loop
// therefore do not inherit controls or settings from the case before.
class ConnectionInfoPageTest : public WizardPageTest {
protected:
    // Runs a new connection's wizard and calls body on its first page.
    void OnFirstPage(const std::function<void(CWizardSheet&, CConnectionInfoPage&)>& body,
                     WizardMode mode = WizardMode::New, const CString& name = "") {
        sheet = MakeSheet(mode, name);
        Run(*sheet,
            {Call([&] { body(*sheet, PageOf<CConnectionInfoPage>(*sheet, kConnectionInfo)); })});
    }

    // Replaced by each call of OnFirstPage. As a member it outlives the run, so the sheet is still
    // there when Run returns.
    std::unique_ptr<CWizardSheet> sheet;
};

// The one model list that is shown, or 0.
int VisibleModelList(CWnd& page) {
    // 0 can stand for "none" because no control in the enum has that ID. If two lists are shown,
    // the check in the loop fails and names both.
    int shown = 0;
    for (const int id : kModelLists) {
        if (IsShown(page, id)) {
            EXPECT_EQ(shown, 0) << "lists " << shown << " and " << id << " both shown";
            shown = id;
        }
    }
    return shown;
}

// Compares places by the corner alone, so lists of different sizes still count as sharing one
// place.
CPoint TopLeft(CWnd& page, int id) {
    CRect rect;
    Item(page, id).GetWindowRect(&rect);
    return rect.TopLeft();
}

// The byte of a row-form table for EBCDIC code, as its two hex digits.
CString TableEntry(const CStringArray& rows, int code) {
    // The table starts at 0x40 and has 16 codes in a row, so twelve rows reach 0xFF. Code 0x4A has
    // offset 10, row 0, eleventh entry; code 0xB0 has offset 112, row 7, first entry.
    const int offset = code - 0x40;
    // Works on a copy, because each NextToken call takes the entry it returns off the front of the
    // row. A code outside the table makes at() throw.
    CString row = rows.at(static_cast<std::size_t>(offset / 16));
    CString value;
    for (int i = 0; i <= offset % 16; ++i) {
        value = NextToken(row, ",");
    }
    return value;
}

TEST_F(ConnectionInfoPageTest, NewConnectionStartsAsTn5250DisplayWithTheFirstModel) {
    OnFirstPage([](CWizardSheet& sheet, CConnectionInfoPage& page) {
        EXPECT_EQ(ListItems(page, kSessionType),
                  (std::vector<CString>{"TN5250", "TN3270", "ASCII"}));
        EXPECT_EQ(SelectedText(page, kSessionType), "TN5250");
        EXPECT_TRUE(IsChecked(page, kDisplay));
        EXPECT_FALSE(IsChecked(page, kPrinter));
        // The kind joins type and direction: 1 is a TN5250 display, 2 a TN3270 display, 3 a TN5250
        // printer, 4 a TN3270 printer and 5 ASCII.
        EXPECT_EQ(sheet.GetSessionKind(), 1);

        // Every model list is filled and starts on its first model; all share one place.
        const struct {
            int id;
            const char* first;
        } lists[] = {{k5250Display, "3477-FC"},
                     {k3270Display, "3278-2-E"},
                     {k5250Printer, "3812-1"},
                     {k3270Printer, "3287-1"},
                     {kAsciiDisplay, "VT100"}};
        // The hidden lists are checked too, since a change of session type only swaps which one is
        // shown. They lie on top of each other, which is why no two may be visible.
        for (const auto& list : lists) {
            EXPECT_EQ(SelectedText(page, list.id), list.first) << list.id;
            EXPECT_EQ(TopLeft(page, list.id), TopLeft(page, k5250Display)) << list.id;
        }
        EXPECT_EQ(VisibleModelList(page), k5250Display);
        EXPECT_EQ(SelectedText(page, kLanguage), "U.S. English");

        // The state of a hidden box matters, because leaving the page stores it whether it is
        // shown or not.
        EXPECT_TRUE(IsChecked(page, kNumericLock));
        EXPECT_FALSE(IsChecked(page, kAssociatedPrinter));
        EXPECT_FALSE(IsChecked(page, kFullScreen));
        EXPECT_FALSE(IsShown(page, kAssociatedPrinter));
        EXPECT_FALSE(IsShown(page, kNumericLock));
        EXPECT_TRUE(IsShown(page, kFullScreen));
        EXPECT_TRUE(IsShown(page, kAdvanced));
        EXPECT_FALSE(IsShown(page, kDefault));
        EXPECT_FALSE(IsShown(page, kKeyboardTypeLabel));
        EXPECT_FALSE(IsShown(page, kKeyboardTypeList));
        EXPECT_TRUE(ListItems(page, kKeyboardTypeList).empty());
        // The table does not exist yet at this point; it is prepared when the page is left or
        // Advanced is clicked.
        EXPECT_TRUE(sheet.GetSettings().m_arrDisplayCodes.empty());
    });
}

// The platform's keyboard layout chooses the first language; a missing or
// unknown layout the first of the list.
TEST_F(ConnectionInfoPageTest, LanguageFollowsThePlatformKeyboardLayout) {
    // Two layouts may share a language, as 5 and 11 do. The last rows give a number past the
    // listed ones, the largest 32-bit value, text that is no number, and no value; they all end at
    // the first language.
    const struct {
        std::optional<std::string> keyboardType;
        const char* language;
    } cases[] = {
        {"4", "U.S. English"},
        {"0", "Belgian"},
        {"1", "Danish"},
        {"2", "Dutch"},
        {"5", "Finnish/Swedish"},
        {"11", "Finnish/Swedish"},
        {"12", "Swiss (French)"},
        {"13", "Swiss (German)"},
        {"14", "Turkish"},
        {"17", "Spanish-Speaking"},
        {"19", "French (AZERTY)"},
        {"20", "U.K. English"},
        {"21", "Canadian French"},
        {"22", "U.S. English"},
        {"4294967295", "U.S. English"},
        {"not a number", "U.S. English"},
        {std::nullopt, "U.S. English"},
    };
    // Points to a file that does not exist, so the keyboard settings of the machine running the
    // test cannot decide the language.
    SetKeyboardConfigPath("/nonexistent/keyboard");
    for (const auto& c : cases) {
        // Must be set before the wizard is made, because the page chooses its language when it
        // starts. The scope ends with each case, so no value reaches the next one.
        const ScopedEnv env("QORVEL_WBT_KEYBOARD_TYPE", c.keyboardType);
        OnFirstPage([&](CWizardSheet&, CConnectionInfoPage& page) {
            EXPECT_EQ(SelectedText(page, kLanguage), c.language)
                << "KeyboardType " << c.keyboardType.value_or("(missing)");
        });
    }
    // Ends the setting made above, so that the path does not carry over into later tests of the
    // same process.
    SetKeyboardConfigPath("");
}

// The steps a user can take on the page, as values, so that a case can list them in order.
enum class Action { Tn5250, Tn3270, Ascii, Display, Printer };

// The numbers are positions in the session type list, which the start-state test holds to TN5250,
// TN3270, ASCII.
void Perform(CWnd& page, Action action) {
    switch (action) {
    case Action::Tn5250:
        ChooseItem(page, kSessionType, 0);
        break;
    case Action::Tn3270:
        ChooseItem(page, kSessionType, 1);
        break;
    case Action::Ascii:
        ChooseItem(page, kSessionType, 2);
        break;
    case Action::Display:
        Click(page, kDisplay);
        break;
    case Action::Printer:
        Click(page, kPrinter);
        break;
    }
}

// The session type list and the two radio buttons settle the model list, the
// session kind and the dependent controls; leaving the page stores the choice.
TEST_F(ConnectionInfoPageTest, SessionTypeDisplayAndPrinterSettleListKindAndControls) {
    // One row gives the steps and the state expected after the last of them. The device ID and
    // session type are what the record holds once the page has been left.
    struct Case {
        std::vector<Action> actions;
        int list;
        int kind;
        bool printerEnabled;
        bool printerChecked;
        // Covers Associated Printer and Numeric Lock together, which are shown only for a TN3270
        // display.
        bool tn3270Options;
        // Stands for two things: the Advanced button is shown, and leaving the page builds a
        // display table.
        bool advanced;
        const char* deviceId;
        // The position in the session type list. Unlike kind, it does not tell display from
        // printer: kinds 1 and 3 both have type 0.
        int sessionType;
    };
    using A = Action;
    // The order of steps is part of the test. TN3270 and Printer give the same result either way
    // round, ASCII takes a chosen Printer back to Display and disables the button, and leaving
    // ASCII enables it again.
    const Case cases[] = {
        {{}, k5250Display, 1, true, false, false, true, "07,\"3477-FC\"", 0},
        {{A::Tn3270}, k3270Display, 2, true, false, true, true, "20,\"3278-2-E\"", 1},
        {{A::Printer}, k5250Printer, 3, true, true, false, false, "10,\"3812-1\"", 0},
        {{A::Tn3270, A::Printer}, k3270Printer, 4, true, true, false, false, "30,\"3287-1\"", 1},
        {{A::Printer, A::Tn3270}, k3270Printer, 4, true, true, false, false, "30,\"3287-1\"", 1},
        {{A::Ascii}, kAsciiDisplay, 5, false, false, false, false, "40,\"VT100\"", 2},
        {{A::Printer, A::Ascii}, kAsciiDisplay, 5, false, false, false, false, "40,\"VT100\"", 2},
        {{A::Ascii, A::Tn5250}, k5250Display, 1, true, false, false, true, "07,\"3477-FC\"", 0},
        {{A::Ascii, A::Tn3270}, k3270Display, 2, true, false, true, true, "20,\"3278-2-E\"", 1},
        {{A::Tn3270, A::Printer, A::Display},
         k3270Display,
         2,
         true,
         false,
         true,
         true,
         "20,\"3278-2-E\"",
         1},
        {{A::Printer, A::Display}, k5250Display, 1, true, false, false, true, "07,\"3477-FC\"", 0},
        {{A::Tn3270, A::Printer, A::Tn5250},
         k5250Printer,
         3,
         true,
         true,
         false,
         false,
         "10,\"3812-1\"",
         0},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        OnFirstPage([&](CWizardSheet& sheet, CConnectionInfoPage& page) {
            SCOPED_TRACE("case " + std::to_string(i));
            for (const Action action : c.actions) {
                Perform(page, action);
            }
            // The controls are read before the page is left, so these checks see the effect of the
            // handlers alone.
            EXPECT_EQ(VisibleModelList(page), c.list);
            EXPECT_EQ(sheet.GetSessionKind(), c.kind);
            EXPECT_EQ(IsEnabled(page, kPrinter), c.printerEnabled);
            EXPECT_EQ(IsChecked(page, kPrinter), c.printerChecked);
            // The two radio buttons must be opposites, so one expected value serves for both.
            EXPECT_EQ(IsChecked(page, kDisplay), !c.printerChecked);
            EXPECT_EQ(IsShown(page, kAssociatedPrinter), c.tn3270Options);
            EXPECT_EQ(IsShown(page, kNumericLock), c.tn3270Options);
            EXPECT_EQ(IsShown(page, kAdvanced), c.advanced);

            // Leaving is refused without a name, and then nothing would be stored to compare.
            SetText(page, kName, "Main");
            ASSERT_TRUE(page.OnLeavePage());
            const CConnectionSettings& settings = sheet.GetSettings();
            EXPECT_EQ(settings.m_strDeviceId, c.deviceId);
            EXPECT_EQ(settings.m_nSessionType, c.sessionType);
            // BOOL is an integer type, so it is turned into a bool before it is compared with one.
            EXPECT_EQ(settings.m_bPrinter != FALSE, c.printerChecked);
            // Only non-ASCII display sessions get a display table.
            EXPECT_EQ(settings.m_arrDisplayCodes.size(), c.advanced ? 12U : 0U);
        });
    }
}

TEST_F(ConnectionInfoPageTest, LeavingStoresTrimmedNameLanguageAndEveryCheckBox) {
    OnFirstPage([](CWizardSheet& sheet, CConnectionInfoPage& page) {
        // Spaces and a tab at the ends cover both kinds of blank that the page has to trim.
        SetText(page, kName, " \t Main  ");
        ChooseItem(page, kLanguage, 1); // Italian
        // The TN3270 options are hidden for TN5250, and stored all the same.
        Click(page, kAssociatedPrinter);
        // This box starts checked, so the click clears it, while the clicks on the other two set
        // them. All three end in the opposite of their start state.
        Click(page, kNumericLock);
        Click(page, kFullScreen);
        ASSERT_TRUE(page.OnLeavePage());
        const CConnectionSettings& settings = sheet.GetSettings();
        EXPECT_EQ(settings.m_strName, "Main");
        // The trimmed name also goes back into the field, not only into the record.
        EXPECT_EQ(TextOf(page, kName), "Main");
        EXPECT_EQ(settings.m_strLanguage, "01,\"Italian\"");
        EXPECT_TRUE(settings.m_bAssociatedPrinter);
        EXPECT_FALSE(settings.m_bNumericLock);
        EXPECT_TRUE(settings.m_bFullScreen);
    });
}

// The name test: every refusal shows its message, keeps the page and stores nothing.
TEST_F(ConnectionInfoPageTest, RefusedNamesShowTheirMessageAndStoreNothing) {
    // Both names exist before the wizard starts. The cases then meet them in another letter case,
    // which must still count as a duplicate.
    StoreConnectionName("Main");
    StoreConnectionName("Backup");
    // In Edit mode the connection's own name is no duplicate, in whatever case it is typed, but
    // the other stored name is. A backslash is refused because it separates keys in a registry
    // path.
    const struct {
        WizardMode mode;
        const char* editedName;
        const char* typed;
        const char* message; // null: accepted
    } cases[] = {
        {WizardMode::New, "", "", "Connection name required!"},
        {WizardMode::New, "", "   ", "Connection name required!"},
        {WizardMode::New, "", "main", "Connection name \"main\" duplicate!"},
        {WizardMode::New, "", "  BACKUP ", "Connection name \"BACKUP\" duplicate!"},
        {WizardMode::New, "", "a\\b", "Connection name \"a\\b\" invalid!"},
        {WizardMode::New, "", "Mainframe", nullptr},
        {WizardMode::Edit, "Main", "Main", nullptr}, // its own name
        {WizardMode::Edit, "Main", "mAIN", nullptr}, // a new case of its own name
        {WizardMode::Edit, "Main", "Backup", "Connection name \"Backup\" duplicate!"},
    };
    for (const auto& c : cases) {
        // Removes the message of the case before, which would upset the count of one below.
        messages.clear();
        OnFirstPage(
            [&](CWizardSheet& sheet, CConnectionInfoPage& page) {
                SCOPED_TRACE(std::string("name \"") + c.typed + "\"");
                CConnectionSettings& settings = sheet.GetSettings();
                // The cleared ID serves as a marker: an accepted page fills it in, so finding it
                // still empty after a refusal shows that nothing was stored.
                settings.m_strDeviceId.clear();
                const CString nameBefore = settings.m_strName;
                SetText(page, kName, c.typed);
                const BOOL left = page.OnLeavePage();
                if (c.message == nullptr) {
                    EXPECT_TRUE(left);
                    EXPECT_TRUE(messages.empty());
                    EXPECT_EQ(settings.m_strName, Trim(c.typed));
                    // Leaves only the lambda, so the loop goes on with the next case.
                    return;
                }
                EXPECT_FALSE(left);
                // Stops this case when no message came, since the next lines read the first one.
                ASSERT_EQ(messages.size(), 1U);
                EXPECT_EQ(messages[0].text, c.message);
                EXPECT_EQ(messages[0].caption, "Qorvel");
                EXPECT_EQ(settings.m_strName, nameBefore);
                EXPECT_TRUE(settings.m_strDeviceId.empty());
                EXPECT_TRUE(settings.m_arrDisplayCodes.empty());
                // The field keeps the text exactly as typed, blanks included, although the message
                // for "  BACKUP " names the trimmed "BACKUP".
                EXPECT_EQ(TextOf(page, kName), c.typed);
            },
            c.mode, c.editedName);
    }
}

// The display table is [DISP] with the overrides of the chosen language.
TEST_F(ConnectionInfoPageTest, DisplayTableTakesTheLanguageOverrides) {
    // Both codes are ones where languages differ. Belgian shows the plain table, U.S. English
    // replaces both entries, and Turkish changes 0x4A but has the same A2 at 0xB0.
    const struct {
        int languageIndex;
        const char* language;
        const char* at4A; // EBCDIC 0x4A
        const char* atB0; // EBCDIC 0xB0
    } cases[] = {
        {0, "U.S. English", "A2", "5E"},
        {14, "Turkish", "C7", "A2"},
        {5, "Belgian", "5B", "A2"}, // no overrides: code page 500 as it stands
    };
    for (const auto& c : cases) {
        OnFirstPage([&](CWizardSheet& sheet, CConnectionInfoPage& page) {
            ChooseItem(page, kLanguage, c.languageIndex);
            // Ties the position to the name, so a reordered language list fails here and not later
            // with a puzzling byte.
            ASSERT_EQ(SelectedText(page, kLanguage), c.language);
            SetText(page, kName, "Main");
            ASSERT_TRUE(page.OnLeavePage());
            const CStringArray& rows = sheet.GetSettings().m_arrDisplayCodes;
            ASSERT_EQ(rows.size(), 12U);
            EXPECT_EQ(TableEntry(rows, 0x4A), c.at4A) << c.language;
            EXPECT_EQ(TableEntry(rows, 0xB0), c.atB0) << c.language;
            // A control value: the letter A is 0x41 for each of the three languages, so an
            // override that hits the wrong place or a shifted row shows up.
            EXPECT_EQ(TableEntry(rows, 0xC1), "41") << c.language; // A
            for (const CString& row : rows) {
                EXPECT_EQ(row.back(), ',') << "the rows of [DISP] keep their trailing comma";
            }
        });
    }
}

// Another language, Display or Printer discards an edited table; the session
// type list and the table's own rebuild do not.
TEST_F(ConnectionInfoPageTest, LanguageDisplayAndPrinterDiscardTheDisplayTable) {
    // The Display click discards the table even though Display is already chosen on a new
    // connection, so the click itself counts and not a change of state. Choosing TN3270 changes
    // the model list but leaves the table alone.
    const struct {
        const char* what;
        std::function<void(CWnd&)> act;
        bool discarded;
    } cases[] = {
        {"language", [](CWnd& page) { ChooseItem(page, kLanguage, 2); }, true},
        {"Display", [](CWnd& page) { Click(page, kDisplay); }, true},
        {"Printer", [](CWnd& page) { Click(page, kPrinter); }, true},
        {"session type", [](CWnd& page) { ChooseItem(page, kSessionType, 1); }, false},
        {"leaving again", [](CWnd& page) { static_cast<CConnectionInfoPage&>(page).OnLeavePage(); },
         false},
    };
    // Twelve equal rows, the size of a complete table, so that leaving the page has no reason to
    // build one.
    const CStringArray edited(12, "01,02,03,04,05,06,07,08,09,0A,0B,0C,0D,0E,0F,10");
    for (const auto& c : cases) {
        OnFirstPage([&](CWizardSheet& sheet, CConnectionInfoPage& page) {
            // The name is needed for the case that leaves the page; without it the page would
            // refuse before reaching the table.
            SetText(page, kName, "Main");
            // Set right before the action, so that only the action can have emptied it.
            sheet.GetSettings().m_arrDisplayCodes = edited;
            c.act(page);
            EXPECT_EQ(sheet.GetSettings().m_arrDisplayCodes.empty(), c.discarded) << c.what;
        });
    }
}

// A stored model's ID names the list, the session kind, the type and the radio button.
TEST_F(ConnectionInfoPageTest, LoadFollowsTheStoredModelId) {
    // The ID is the only input; the other fields are the page state expected after the load. The
    // type index is the position in the session type list.
    struct Case {
        const char* deviceId;
        int list;
        int kind;
        int typeIndex;
        bool printer;
        const char* selected;
    };
    // The first digit of the ID picks the list: 0 is a TN5250 display, 1 its printer, 2 a TN3270
    // display, 3 its printer, 4 ASCII. The name then picks the model within that list, so "05"
    // with an unknown name still shows the right list. Beyond these, 5F has the odd digit 5 and
    // becomes a TN5250 printer, while 60 has the even digit 6 and becomes a display.
    const Case cases[] = {
        {"07,\"3477-FC\"", k5250Display, 1, 0, false, "3477-FC"},
        {"04,\"3179-2\"", k5250Display, 1, 0, false, "3179-2"},
        {"43,\"VT420 7-Bit\"", kAsciiDisplay, 5, 2, false, "VT420 7-Bit"},
        {"42,vt320", kAsciiDisplay, 5, 2, false, "VT320"}, // plain form, other case
        {"10,\"3812-1\"", k5250Printer, 3, 0, true, "3812-1"},
        {"21,\"3278-3-E\"", k3270Display, 2, 1, false, "3278-3-E"},
        {"30,\"3287-1\"", k3270Printer, 4, 1, true, "3287-1"},
        // Nothing stored leaves the first model, as a new connection has it.
        {"", k5250Display, 1, 0, false, "3477-FC"},
        {"07,\"\"", k5250Display, 1, 0, false, "3477-FC"},
        // A name that matches no model leaves the selection.
        {"05,\"9999\"", k5250Display, 1, 0, false, "3477-FC"},
        // IDs beyond the five lists count as TN5250, a printer for odd digits.
        {"5F,\"x\"", k5250Printer, 3, 0, true, "3812-1"},
        {"60,\"x\"", k5250Display, 1, 0, false, "3477-FC"},
    };
    for (const Case& c : cases) {
        OnFirstPage([&](CWizardSheet& sheet, CConnectionInfoPage& page) {
            SCOPED_TRACE(std::string("Device ID ") + c.deviceId);
            CConnectionSettings& settings = sheet.GetSettings();
            settings.m_strDeviceId = c.deviceId;
            // Writing to the record changes no control by itself; this call brings the page into
            // line with it.
            page.LoadFromSettings(settings);
            EXPECT_EQ(VisibleModelList(page), c.list);
            EXPECT_EQ(sheet.GetSessionKind(), c.kind);
            EXPECT_EQ(SelectedIndex(page, kSessionType), c.typeIndex);
            EXPECT_EQ(IsChecked(page, kPrinter), c.printer);
            EXPECT_EQ(IsChecked(page, kDisplay), !c.printer);
            // Type 2 is ASCII, which has no printer sessions, so the button must be disabled after
            // a load just as after a user's choice.
            EXPECT_EQ(IsEnabled(page, kPrinter), c.typeIndex != 2);
            EXPECT_EQ(IsShown(page, kAssociatedPrinter), c.kind == 2);
            EXPECT_EQ(IsShown(page, kAdvanced), c.kind == 1 || c.kind == 2);
            EXPECT_EQ(SelectedText(page, c.list), c.selected);
        });
    }
}

TEST_F(ConnectionInfoPageTest, LoadFillsNameLanguageAndOptionsAndKeepsTheTable) {
    OnFirstPage([](CWizardSheet& sheet, CConnectionInfoPage& page) {
        CConnectionSettings& settings = sheet.GetSettings();
        // The language and the three boxes are set to the opposite of the start state or away from
        // it, so a field that the load forgets fails its check.
        settings.m_strName = "Main";
        settings.m_strDeviceId = "21,\"3278-3-E\"";
        settings.m_strLanguage = "0F,\"Turkish\"";
        settings.m_bAssociatedPrinter = TRUE;
        settings.m_bNumericLock = FALSE;
        settings.m_bFullScreen = TRUE;
        // One row of plain text is no valid table. It shows that the load leaves the rows
        // untouched, even though it moves the language list, which discards the table when a user
        // does it.
        settings.m_arrDisplayCodes = {"stored row"};
        page.LoadFromSettings(settings);
        EXPECT_EQ(TextOf(page, kName), "Main");
        EXPECT_EQ(SelectedText(page, kLanguage), "Turkish");
        EXPECT_TRUE(IsChecked(page, kAssociatedPrinter));
        EXPECT_FALSE(IsChecked(page, kNumericLock));
        EXPECT_TRUE(IsChecked(page, kFullScreen));
        EXPECT_EQ(settings.m_arrDisplayCodes, CStringArray{"stored row"});

        // An empty stored language leaves the preselected one.
        settings.m_strLanguage.clear();
        // Position 3 is neither the first language nor Turkish, so it can only remain if the load
        // leaves the list alone.
        ChooseItem(page, kLanguage, 3);
        page.LoadFromSettings(settings);
        EXPECT_EQ(SelectedIndex(page, kLanguage), 3);
    });
}

TEST_F(ConnectionInfoPageTest, DefaultResetsTheChoices) {
    // Each choice is first moved away from its start value, so that a reset which skips one is
    // noticed.
    OnFirstPage([](CWizardSheet& sheet, CConnectionInfoPage& page) {
        SetText(page, kName, "Main");
        ChooseItem(page, kSessionType, 2);
        // This list is hidden again after the reset, yet it must return to its first model too, or
        // the old choice would reappear with the next change to ASCII.
        ChooseItem(page, kAsciiDisplay, 3);
        ChooseItem(page, kLanguage, 4);
        Click(page, kAssociatedPrinter);
        // The button is hidden on a new page, as the start-state test shows, but its handler still
        // has to work.
        Click(page, kDefault);
        EXPECT_EQ(TextOf(page, kName), "");
        EXPECT_EQ(SelectedIndex(page, kSessionType), 0);
        EXPECT_EQ(SelectedIndex(page, kAsciiDisplay), 0);
        EXPECT_EQ(SelectedIndex(page, kLanguage), 0);
        EXPECT_TRUE(IsChecked(page, kDisplay));
        EXPECT_FALSE(IsChecked(page, kPrinter));
        // Choosing ASCII had disabled this button, so the reset must enable it as well as return
        // to TN5250.
        EXPECT_TRUE(IsEnabled(page, kPrinter));
        EXPECT_FALSE(IsChecked(page, kAssociatedPrinter));
        EXPECT_EQ(VisibleModelList(page), k5250Display);
        EXPECT_EQ(sheet.GetSessionKind(), 1);
    });
}

} // namespace
} // namespace pages_test
