// The connection wizard against the in-memory host: the other connections'
// names, the name check's messages, loading in edit mode, and what Finish and
// Cancel leave in the registry.

#include <gtest/gtest.h>

#include <algorithm>

#include "DravikFixtureLoader.h"
#include "platform/MessageBox.h"
#include "shell/PageSequence.h"
#include "shell/WizardSheet.h"
#include "support/MemoryRegistryHost.h"
#include "wizard_ui_events.h"

namespace wizard_test {
namespace {

const std::string kSettings = "HKEY_LOCAL_MACHINE\\Software\\TAVEK\\Corvane";
const std::string kRegistration =
    "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\WBT\\Clients\\Registration\\TAVEK\\Connections";
constexpr int kNameBox = 1013;
constexpr int kNextButton = 1078;
constexpr int kBackButton = 1077;
constexpr int kKeyboardAdvanced = 1097;

// A display connection "Main" as an import may leave it: without a Local Port,
// with a value of the keyboard-layout library beside the wizard's own keyboard
// type; and "Other" on the first port.
void StoreMainAndOther(MemoryRegistryHost& host) {
    const std::string main = kSettings + "\\Main";
    host.CreateKeyPath(main + "\\Display Setting");
    host.CreateKeyPath(main + "\\Printer Setting\\Convert Codes");
    host.CreateKeyPath(main + "\\Keyboard Setting");
    host.SetText(main + "\\Host Address", "main.example");
    host.SetText(main + "\\Device ID", "07,\"3477-FC\"");
    host.SetText(main + "\\Display Setting\\LPD Host Address", "lpd.example");
    host.SetText(main + "\\Printer Setting\\Attach Printer", "81,HP Laser Jet II/III Series");
    host.SetText(main + "\\Printer Setting\\Convert Codes\\00", "40,41");
    host.SetText(main + "\\Keyboard Setting\\Type", "122,\"122-Key Keyboard\"");
    host.SetText(main + "\\Keyboard Setting\\Layout", "de");
    host.SetRaw(main + "\\Keyboard Setting\\Map", 3, std::string("\x01\x00\x02", 3));
    host.CreateKeyPath(kRegistration + "\\Main");
    host.SetText(kRegistration + "\\Main\\Description", "Main");
    host.CreateKeyPath(kSettings + "\\Other");
    host.SetText(kSettings + "\\Other\\Host Address", "other.example");
    host.SetText(kSettings + "\\Other\\Local Port", "35600");
}

class WizardSheetTest : public ::testing::Test {
protected:
    WizardSheetTest() : m_scope(host) { SetMessageBoxPresenter(Capture()); }
    ~WizardSheetTest() override { SetMessageBoxPresenter({}); }

    MessageBoxPresenter Capture() {
        return [this](CWnd*, const CString& text, const CString& caption, UINT) {
            messages.push_back(caption + ": " + text);
            return IDOK;
        };
    }

    // A stored connection: its settings key with a host address, and its registration.
    void Store(const std::string& name, const std::string& hostAddress) {
        host.CreateKeyPath(kSettings + "\\" + name);
        host.SetText(kSettings + "\\" + name + "\\Host Address", hostAddress);
        host.CreateKeyPath(kRegistration + "\\" + name);
        host.SetText(kRegistration + "\\" + name + "\\Description", name);
    }

    intptr_t Run(CWizardSheet& sheet, std::vector<InputEvent> events) {
        const auto session = OpenSession(std::move(events));
        SetMessageBoxPresenter(Capture()); // the session brings its own message boxes
        const intptr_t result = sheet.DoModal();
        return result;
    }

    // Neither tree of the connection was deleted (the settings' own lists may be).
    void ExpectNotDeleted(const std::string& name) {
        for (const std::string& path : host.Paths(MemoryRegistryHost::Op::DeleteKey)) {
            EXPECT_NE(path, kSettings + "\\" + name);
            EXPECT_NE(path, kRegistration + "\\" + name);
        }
    }

    static InputEvent Rename(CWizardSheet& sheet, const std::string& name) {
        // Through the name box, where the first page takes the name from, and
        // into the record, for as long as the page does not store it itself.
        return Call([&sheet, name] {
            sheet.GetSettingsPage(kPageConnectionInfo).SetDlgItemText(kNameBox, name);
            sheet.GetSettings().m_strName = name;
        });
    }

    MemoryRegistryHost host;
    std::vector<std::string> messages;

private:
    ScopedRegistryHost m_scope;
};

TEST_F(WizardSheetTest, OtherNamesLeaveOutTheEditedConnectionOnce) {
    Store("Main", "a");
    Store("Other", "b");
    Store("Main2", "c");
    struct Case {
        WizardMode mode;
        std::string name;
        CStringArray expected;
    };
    const Case cases[] = {
        {WizardMode::New, "", {"Main", "Other", "Main2"}},
        {WizardMode::Edit, "Main", {"Other", "Main2"}},
        {WizardMode::Edit, "mAIN", {"Other", "Main2"}}, // the registry ignores letter case
        {WizardMode::Edit, "Missing", {"Main", "Other", "Main2"}},
        {WizardMode::Edit, "Mai", {"Main", "Other", "Main2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CWizardSheet sheet(0, c.mode, c.name, nullptr);
        EXPECT_EQ(sheet.GetOtherNames(), c.expected);
        EXPECT_EQ(sheet.GetSessionKind(), 1);
    }
    EXPECT_EQ(host.WriteCount(), 0u);
}

TEST_F(WizardSheetTest, NameCheckMessages) {
    Store("Main", "a");
    Store("Zürich", "z");
    CWizardSheet sheet(0, WizardMode::New, "", nullptr);
    struct Case {
        std::string name;
        BOOL ok;
        std::string message;
    };
    const Case cases[] = {
        {"Main2", TRUE, ""},
        {"", FALSE, "Qorvel: Connection name required!"},
        {"MAIN", FALSE, "Qorvel: Connection name \"MAIN\" duplicate!"},
        {"ZÜRICH", FALSE, "Qorvel: Connection name \"ZÜRICH\" duplicate!"}, // every letter
        {"Zurich", TRUE, ""},
        {"a\\b", FALSE, "Qorvel: Connection name \"a\\b\" invalid!"},
        {"%s%n", TRUE, ""}, // a format in the name is plain text
        {"%s\"", FALSE, "Qorvel: Connection name \"%s\"\" invalid!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        EXPECT_EQ(sheet.CheckConnectionName(c.name), c.ok);
        EXPECT_EQ(messages, c.message.empty() ? std::vector<std::string>{}
                                              : std::vector<std::string>{c.message});
    }
}

TEST_F(WizardSheetTest, EditLoadsTheRecordAndFocusesTheFirstControl) {
    Store("Main", "host.example");
    CWizardSheet sheet(0, WizardMode::Edit, "Main", nullptr);
    bool ran = false;
    Run(sheet, {Call([&] {
            EXPECT_EQ(sheet.GetSettings().m_strName, "Main");
            EXPECT_EQ(sheet.GetSettings().m_strHostAddress, "host.example");
            EXPECT_EQ(FocusedId(), kNameBox);
            EXPECT_EQ(sheet.GetWindowText(), "Terminal Setup Wizard - Connection Information");
            ran = true;
        })});
    EXPECT_TRUE(ran);
}

TEST_F(WizardSheetTest, EditOfAMissingNameStartsFromDefaults) {
    CWizardSheet sheet(0, WizardMode::Edit, "Nothing", nullptr);
    Run(sheet, {Call([&] {
            EXPECT_EQ(sheet.GetSettings().m_strName, "Nothing");
            EXPECT_EQ(sheet.GetSettings().m_strHostAddress, "");
        })});
}

// Through the first page: the name is stored when the page is left, so Cancel
// removes what was written under it; a name only typed, not yet stored, is not
// the wizard's to delete, even when a stored connection carries it.
TEST_F(WizardSheetTest, CancelDeletesOnlyTheNameTheFirstPageStored) {
    struct Case {
        const char* what;
        bool leaveFirstPage;
        std::string typed;
    };
    const Case cases[] = {
        {"left with a new name", true, "Main"},
        {"typed over a stored name, not left", false, "Other"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryRegistryHost fresh;
        ScopedRegistryHost scope(fresh);
        fresh.CreateKeyPath(kSettings + "\\Other");
        fresh.SetText(kSettings + "\\Other\\Host Address", "b");
        CWizardSheet sheet(0, WizardMode::New, "", nullptr);
        std::vector<InputEvent> events = Type(c.typed);
        if (c.leaveFirstPage) {
            events.push_back(Key(VK_RETURN));
            events.push_back(Call([&] {
                EXPECT_NE(sheet.GetCurrentPage(), kPageConnectionInfo);
                // What the keyboard-layout library may write under the name.
                fresh.CreateKeyPath(kSettings + "\\Main\\Keyboard");
                fresh.SetText(kSettings + "\\Main\\Keyboard\\Map", "x");
            }));
        }
        events.push_back(Key(VK_ESCAPE));
        EXPECT_EQ(Run(sheet, std::move(events)), IDCANCEL);
        EXPECT_FALSE(fresh.HasKey(kSettings + "\\Main"));
        EXPECT_EQ(fresh.GetText(kSettings + "\\Other\\Host Address"), "b");
        EXPECT_TRUE(messages.empty()) << messages.front();
    }
}

TEST_F(WizardSheetTest, CancelOfANewConnectionRemovesWhatWasStoredUnderItsName) {
    Store("Other", "b");
    CWizardSheet sheet(0, WizardMode::New, "", nullptr);
    const intptr_t result = Run(sheet, {Call([&] {
                                            // As the first page and the keyboard-layout
                                            // library leave it.
                                            sheet.GetSettings().m_strName = "Main";
                                            host.CreateKeyPath(kSettings + "\\Main\\Keyboard");
                                            host.SetText(kSettings + "\\Main\\Keyboard\\Map", "x");
                                        }),
                                        Key(VK_ESCAPE)});
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_FALSE(host.HasKey(kSettings + "\\Main"));
    EXPECT_TRUE(host.HasKey(kSettings + "\\Other"));
    EXPECT_TRUE(host.HasKey(kRegistration + "\\Other"));
}

// Cancel before anything was stored, and Cancel of an edit, write nothing at all.
TEST_F(WizardSheetTest, CancelWithoutAStoredNameWritesNothing) {
    Store("Main", "a");
    const std::string before = host.Dump("HKEY_LOCAL_MACHINE");
    for (auto [mode, name] : {std::pair{WizardMode::New, std::string()},
                              std::pair{WizardMode::Edit, std::string("Main")}}) {
        for (const bool escape : {true, false}) { // Escape, or the end of input's close box
            SCOPED_TRACE(name + (escape ? " Escape" : " close box"));
            host.ClearCalls();
            CWizardSheet sheet(0, mode, name, nullptr);
            std::vector<InputEvent> events;
            if (escape) {
                events.push_back(Key(VK_ESCAPE));
            }
            EXPECT_EQ(Run(sheet, std::move(events)), IDCANCEL);
            EXPECT_EQ(host.WriteCount(), 0u);
            EXPECT_EQ(host.Dump("HKEY_LOCAL_MACHINE"), before);
        }
    }
}

// A new name, also one that differs only in letter case, moves both trees:
// the old ones are deleted before anything is written.
TEST_F(WizardSheetTest, FinishOfARenamedEditMovesBothTrees) {
    for (const std::string newName : {"Main2", "MAIN"}) {
        SCOPED_TRACE(newName);
        MemoryRegistryHost fresh;
        ScopedRegistryHost scope(fresh);
        fresh.CreateKeyPath(kSettings + "\\Main");
        fresh.SetText(kSettings + "\\Main\\Host Address", "host.example");
        fresh.CreateKeyPath(kRegistration + "\\Main");
        fresh.SetText(kRegistration + "\\Main\\Description", "Main");

        CWizardSheet sheet(0, WizardMode::Edit, "Main", nullptr);
        EXPECT_EQ(Run(sheet, {Rename(sheet, newName), Call([&] { sheet.OnFinish(); })}), IDOK);

        EXPECT_EQ(fresh.SubKeyNames(kSettings), std::vector<std::string>{newName});
        EXPECT_EQ(fresh.SubKeyNames(kRegistration), std::vector<std::string>{newName});
        EXPECT_EQ(fresh.GetText(kSettings + "\\" + newName + "\\Host Address"), "host.example");
        EXPECT_EQ(fresh.GetText(kRegistration + "\\" + newName + "\\PropertiesCmdLineArgs"),
                  "/e\"" + newName + "\"");

        const auto& calls = fresh.Calls();
        const auto firstWrite = std::find_if(calls.begin(), calls.end(), [](const auto& call) {
            return call.op == MemoryRegistryHost::Op::SetValue ||
                   call.op == MemoryRegistryHost::Op::CreateKey;
        });
        // Both old trees are deleted before anything is written.
        for (const std::string& oldTree : {kSettings + "\\Main", kRegistration + "\\Main"}) {
            const auto deletion = std::find_if(calls.begin(), calls.end(), [&](const auto& call) {
                return call.op == MemoryRegistryHost::Op::DeleteKey && call.path == oldTree;
            });
            EXPECT_LT(deletion - calls.begin(), firstWrite - calls.begin()) << oldTree;
        }
    }
}

TEST_F(WizardSheetTest, FinishOfAnEditKeepingItsNameOverwritesInPlace) {
    Store("Main", "old.example");
    CWizardSheet sheet(0, WizardMode::Edit, "Main", nullptr);
    host.ClearCalls();
    EXPECT_EQ(Run(sheet, {Call([&] {
                      sheet.GetSettings().m_strHostAddress = "new.example";
                      sheet.OnFinish();
                  })}),
              IDOK);
    ExpectNotDeleted("Main");
    EXPECT_EQ(host.GetText(kSettings + "\\Main\\Host Address"), "new.example");
    EXPECT_EQ(host.GetText(kRegistration + "\\Main\\DeleteCmdLineArgs"), "/d\"Main\"");
}

TEST_F(WizardSheetTest, FinishOfANewConnectionRegistersAndSaves) {
    CWizardSheet sheet(0, WizardMode::New, "", nullptr);
    EXPECT_EQ(Run(sheet, {Rename(sheet, "Main"), Call([&] {
                              sheet.GetSettings().m_bPrinter = TRUE;
                              sheet.OnFinish();
                          })}),
              IDOK);
    ExpectNotDeleted("Main");
    // The page may have stored the session type itself; the icon follows the record.
    EXPECT_EQ(host.GetText(kRegistration + "\\Main\\Icon"),
              sheet.GetSettings().m_bPrinter ? "5" : "0");
    EXPECT_TRUE(host.HasKey(kSettings + "\\Main"));
}

// A page's dialog is made when the page is first shown or asked for: what
// was typed into it before it was shown is still there to store at Finish.
TEST_F(WizardSheetTest, AValueTypedIntoAPageBeforeItIsShownIsStored) {
    constexpr int kHostBox = 1012;
    constexpr int kFinishButton = 1081;
    CWizardSheet sheet(0, WizardMode::New, "", nullptr);
    sheet.GetSettings().m_bDbcs = FALSE; // as the entry point runs it
    EXPECT_EQ(
        Run(sheet,
            {Rename(sheet, "Main"), Call([&] {
                 sheet.GetSettingsPage(kPageHostSettings).SetDlgItemText(kHostBox, "host.example");
                 for (const int page :
                      {kPageKeyboardSettings, kPageHostSettings, kPagePrinterSettings}) {
                     sheet.GetDlgItem(kNextButton)->SendMessage(BM_CLICK);
                     ASSERT_EQ(sheet.GetCurrentPage(), page);
                 }
                 sheet.GetDlgItem(kFinishButton)->SendMessage(BM_CLICK);
             })}),
        IDOK);
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_EQ(host.GetText(kSettings + "\\Main\\Host Address"), "host.example");
}

// In edit mode a page made after the first page changed the session shows the
// stored connection all the same: the echo of an ASCII connection, its Host
// Settings page first shown for TN5250, is there when the session is ASCII again.
TEST_F(WizardSheetTest, APageFirstShownAfterTheSessionChangedShowsTheStoredConnection) {
    constexpr int kSessionTypeList = 1021;
    constexpr int kEchoBox = 1009;
    Store("Main", "main.example");
    host.SetText(kSettings + "\\Main\\Device ID", "40,\"VT100\"");
    host.SetText(kSettings + "\\Main\\Port Number", "23");
    host.SetText(kSettings + "\\Main\\Echo", "1");
    CWizardSheet sheet(0, WizardMode::Edit, "Main", nullptr);
    sheet.GetSettings().m_bDbcs = FALSE; // as the entry point runs it
    const auto chooseSession = [&sheet](int type) {
        CWnd& page = sheet.GetSettingsPage(kPageConnectionInfo);
        CWnd* list = page.GetDlgItem(kSessionTypeList);
        list->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(type));
        page.SendMessage(WM_COMMAND, MAKEWPARAM(kSessionTypeList, CBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(list->m_hWnd));
    };
    const auto press = [&sheet](int button, int expectedPage) {
        sheet.GetDlgItem(button)->SendMessage(BM_CLICK);
        EXPECT_EQ(sheet.GetCurrentPage(), expectedPage);
    };
    Run(sheet, {Call([&] {
            chooseSession(0); // TN5250
            press(kNextButton, kPageKeyboardSettings);
            press(kNextButton, kPageHostSettings);
            press(kBackButton, kPageKeyboardSettings);
            press(kBackButton, kPageConnectionInfo);
            chooseSession(2); // ASCII again
            press(kNextButton, kPageKeyboardSettings);
            press(kNextButton, kPageConnectionType);
            press(kNextButton, kPageHostSettings);
            EXPECT_TRUE(sheet.GetSettingsPage(kPageHostSettings).IsDlgButtonChecked(kEchoBox));
            press(kNextButton, kPagePrinterSettings);
            EXPECT_TRUE(sheet.GetSettings().m_bEcho);
        })});
    EXPECT_TRUE(messages.empty()) << messages.front();
}

// Finish reads all it needs before its first write or deletion: whichever
// read the host fails, the message shows, the wizard stays, and Cancel leaves
// the store exactly as it was.
TEST_F(WizardSheetTest, AReadFailingDuringFinishChangesNothing) {
    struct Case {
        const char* what;
        WizardMode mode;
        std::string original;
        std::string name;
    };
    const Case cases[] = {
        {"new", WizardMode::New, "", "New1"},
        {"edit", WizardMode::Edit, "Main", "Main"},
        {"rename", WizardMode::Edit, "Main", "Main2"},
        {"rename in letter case", WizardMode::Edit, "Main", "MAIN"},
    };
    for (const Case& c : cases) {
        std::size_t failures = 0;
        for (std::size_t n = 0;; ++n) {
            SCOPED_TRACE(std::string(c.what) + ", data read " + std::to_string(n));
            MemoryRegistryHost fresh;
            ScopedRegistryHost scope(fresh);
            StoreMainAndOther(fresh);
            const std::string before = fresh.Dump("HKEY_LOCAL_MACHINE");
            messages.clear();
            CWizardSheet sheet(0, c.mode, c.original, nullptr);
            const intptr_t result = Run(sheet, {Rename(sheet, c.name), Call([&] {
                                                    fresh.FailDataReadNumber(n);
                                                    sheet.OnFinish();
                                                }),
                                                Key(VK_ESCAPE)});
            if (fresh.DataReads() <= n) {
                // Finish needed fewer reads than that: it saved.
                EXPECT_EQ(result, IDOK);
                break;
            }
            ++failures;
            EXPECT_EQ(result, IDCANCEL);
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].rfind("Qorvel: Failed to get data for '", 0), 0u) << messages[0];
            EXPECT_EQ(fresh.Dump("HKEY_LOCAL_MACHINE"), before);
        }
        EXPECT_GT(failures, 0u) << c.what;
    }
}

// A load that fails part-way ends the call after its message: a half-filled
// form is never offered for saving.
TEST_F(WizardSheetTest, AFailedLoadEndsTheCallWithoutWriting) {
    StoreMainAndOther(host);
    for (const std::size_t failing : {std::size_t{0}, std::size_t{3}}) {
        SCOPED_TRACE(failing);
        messages.clear();
        host.ClearCalls();
        host.FailDataReadNumber(failing);
        CWizardSheet sheet(0, WizardMode::Edit, "Main", nullptr);
        bool ran = false;
        EXPECT_EQ(Run(sheet, {Call([&] {
                          ran = true;
                          sheet.OnFinish();
                      })}),
                  IDCANCEL);
        EXPECT_FALSE(ran) << "the wizard went on after the message";
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].rfind("Qorvel: Failed to get data for '", 0), 0u) << messages[0];
        EXPECT_EQ(host.WriteCount(), 0u);
    }
}

// Every name the keyboard-layout library was handed during a cancelled call
// loses what the library wrote, unless the name was stored when the call
// began: the edited connection keeps its key.
TEST_F(WizardSheetTest, CancelRemovesTheKeysTheLayoutLibraryCreated) {
    const DravikFixture library;
    struct Case {
        const char* what;
        WizardMode mode;
        std::string original;
        std::vector<std::string> handed; // the names, in turn, given to Advanced
    };
    const Case cases[] = {
        {"new, renamed after Advanced", WizardMode::New, "", {"X1", "X2"}},
        {"edit renamed", WizardMode::Edit, "Main", {"Main2"}},
        {"edit renamed and back", WizardMode::Edit, "Main", {"Main2", "Main"}},
        {"edit under its own name", WizardMode::Edit, "Main", {"Main"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryRegistryHost fresh;
        ScopedRegistryHost scope(fresh);
        StoreMainAndOther(fresh);
        const std::string before = fresh.Dump("HKEY_LOCAL_MACHINE");
        const int callsBefore = library.LastCall().calls;
        CWizardSheet sheet(0, c.mode, c.original, nullptr);
        std::vector<InputEvent> events;
        for (const std::string& name : c.handed) {
            events.push_back(Call([&sheet, name] {
                sheet.GetSettingsPage(kPageConnectionInfo).SetDlgItemText(kNameBox, name);
                sheet.GetDlgItem(kNextButton)->SendMessage(BM_CLICK);
                ASSERT_EQ(sheet.GetCurrentPage(), kPageKeyboardSettings);
                sheet.GetSettingsPage(kPageKeyboardSettings)
                    .GetDlgItem(kKeyboardAdvanced)
                    ->SendMessage(BM_CLICK);
                sheet.GetDlgItem(kBackButton)->SendMessage(BM_CLICK);
            }));
        }
        events.push_back(Key(VK_ESCAPE));
        EXPECT_EQ(Run(sheet, std::move(events)), IDCANCEL);
        EXPECT_EQ(library.LastCall().calls - callsBefore, static_cast<int>(c.handed.size()));
        EXPECT_TRUE(messages.empty()) << messages.front();

        // The edited connection keeps what the library wrote under it this
        // time; apart from that, the store is as it was.
        const std::string marker = kSettings + "\\Main\\" + kDravikFixtureSubKey;
        const bool handedMain =
            std::find(c.handed.begin(), c.handed.end(), "Main") != c.handed.end();
        EXPECT_EQ(fresh.HasKey(marker), handedMain);
        fresh.DoDeleteKey(marker.c_str());
        EXPECT_EQ(fresh.Dump("HKEY_LOCAL_MACHINE"), before);
    }
}

// A Finish under another name than the keyboard-layout library was handed
// leaves no stray key behind: the library's keyboard values go to the saved
// connection, the latest last, and the keys it made are removed.
TEST_F(WizardSheetTest, FinishTakesTheLayoutLibrarysKeysToTheSavedName) {
    const DravikFixture library;
    struct Case {
        const char* what;
        WizardMode mode;
        std::string original;
        std::vector<std::string> handed;
        std::string saved;
        std::vector<std::string> keys; // the connections stored afterwards
        const char* layout;            // Keyboard Setting\Layout of the saved one
    };
    const Case cases[] = {
        {"new", WizardMode::New, "", {"X1", "X2"}, "X3", {"Main", "Other", "X3"}, nullptr},
        {"edit", WizardMode::Edit, "Main", {"Main2"}, "Main3", {"Other", "Main3"}, "de"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryRegistryHost fresh;
        ScopedRegistryHost scope(fresh);
        StoreMainAndOther(fresh);
        CWizardSheet sheet(0, c.mode, c.original, nullptr);
        std::vector<InputEvent> events;
        for (const std::string& name : c.handed) {
            events.push_back(Call([&sheet, &fresh, name] {
                sheet.GetSettingsPage(kPageConnectionInfo).SetDlgItemText(kNameBox, name);
                sheet.GetDlgItem(kNextButton)->SendMessage(BM_CLICK);
                sheet.GetSettingsPage(kPageKeyboardSettings)
                    .GetDlgItem(kKeyboardAdvanced)
                    ->SendMessage(BM_CLICK);
                // What the library keeps of its own in Keyboard Setting.
                const std::string keyboard = kSettings + "\\" + name + "\\Keyboard Setting";
                fresh.CreateKeyPath(keyboard);
                fresh.SetText(keyboard + "\\Dravik Map", name);
                sheet.GetDlgItem(kBackButton)->SendMessage(BM_CLICK);
            }));
        }
        events.push_back(Rename(sheet, c.saved));
        events.push_back(Call([&] { sheet.OnFinish(); }));
        EXPECT_EQ(Run(sheet, std::move(events)), IDOK);
        EXPECT_TRUE(messages.empty()) << messages.front();

        EXPECT_EQ(fresh.SubKeyNames(kSettings), c.keys);
        for (const std::string& name : c.handed) {
            EXPECT_FALSE(fresh.HasKey(kRegistration + "\\" + name)) << name;
        }
        const std::string keyboard = kSettings + "\\" + c.saved + "\\Keyboard Setting";
        EXPECT_EQ(fresh.GetText(keyboard + "\\Dravik Map"), c.handed.back());
        EXPECT_EQ(fresh.GetText(keyboard + "\\Layout"),
                  c.layout != nullptr ? std::optional<std::string>(c.layout) : std::nullopt);
    }
}

// A rename takes along the values the keyboard-layout library keeps in
// Keyboard Setting, with their types; the keyboard type is the wizard's own
// for a display session and carried like the others for a printer session.
TEST_F(WizardSheetTest, ARenameCarriesTheKeyboardSettingValues) {
    struct Case {
        std::string name;
        bool printer;
    };
    for (const Case& c : {Case{"Main2", false}, Case{"MAIN", false}, Case{"Main2", true}}) {
        SCOPED_TRACE(c.name + (c.printer ? " printer" : " display"));
        MemoryRegistryHost fresh;
        ScopedRegistryHost scope(fresh);
        StoreMainAndOther(fresh);
        if (c.printer) {
            fresh.SetText(kSettings + "\\Main\\Device ID", "10,\"3812-1\"");
        }
        CWizardSheet sheet(0, WizardMode::Edit, "Main", nullptr);
        EXPECT_EQ(Run(sheet, {Rename(sheet, c.name), Call([&] { sheet.OnFinish(); })}), IDOK);

        const std::string keyboard = kSettings + "\\" + c.name + "\\Keyboard Setting";
        EXPECT_EQ(fresh.SubKeyNames(kSettings), (std::vector<std::string>{"Other", c.name}));
        EXPECT_EQ(fresh.GetText(keyboard + "\\Layout"), "de");
        EXPECT_EQ(fresh.GetRaw(keyboard + "\\Map"), std::string("\x01\x00\x02", 3));
        EXPECT_EQ(fresh.GetType(keyboard + "\\Map"), 3u);
        EXPECT_EQ(fresh.GetText(keyboard + "\\Type"), "122,\"122-Key Keyboard\"");
    }
}

// Named on the command line in another letter case, the connection keeps the
// spelling it is stored under: Finish renames nothing.
TEST_F(WizardSheetTest, AnEditKeepsTheStoredSpellingOfItsName) {
    for (const auto& [stored, named] :
         {std::pair<std::string, std::string>{"Main", "mAIN"}, {"Zürich", "ZÜRICH"}}) {
        SCOPED_TRACE(named);
        MemoryRegistryHost fresh;
        ScopedRegistryHost scope(fresh);
        fresh.CreateKeyPath(kSettings + "\\" + stored);
        fresh.SetText(kSettings + "\\" + stored + "\\Host Address", "a");
        CWizardSheet sheet(0, WizardMode::Edit, named, nullptr);
        EXPECT_EQ(Run(sheet, {Call([&] {
                          EXPECT_EQ(
                              sheet.GetSettingsPage(kPageConnectionInfo).GetDlgItemText(kNameBox),
                              stored);
                          sheet.OnFinish();
                      })}),
                  IDOK);
        for (const std::string& path : fresh.Paths(MemoryRegistryHost::Op::DeleteKey)) {
            EXPECT_NE(path, kSettings + "\\" + stored);
        }
        EXPECT_EQ(fresh.SubKeyNames(kSettings), std::vector<std::string>{stored});
        EXPECT_EQ(fresh.SubKeyNames(kRegistration), std::vector<std::string>{stored});
        EXPECT_EQ(fresh.GetText(kRegistration + "\\" + stored + "\\Description"), stored);
        EXPECT_EQ(fresh.GetText(kRegistration + "\\" + stored + "\\PropertiesCmdLineArgs"),
                  "/e\"" + stored + "\"");
        EXPECT_EQ(fresh.GetText(kSettings + "\\" + stored + "\\Host Address"), "a");
    }
}

} // namespace
} // namespace wizard_test
