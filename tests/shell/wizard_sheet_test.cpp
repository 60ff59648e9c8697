// The connection wizard against the in-memory host: the other connections'
// names, the name check's messages, loading in edit mode, and what Finish and
// Cancel leave in the registry.

#include <gtest/gtest.h>

#include <algorithm>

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

} // namespace
} // namespace wizard_test
