// The connection manager end to end: the qorvel program with the wizard
// library on the script back end, one event file a run, and the store looked
// at after each run.
#include "host/ConnectionKeys.h"
#include "host/HostTestUtil.h"
#include "host/RegistryStore.h"
#include "host/Subprocess.h"
#include "host/ValueText.h"
#include "host/WriteSet.h"
#include "support/ReadFile.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <set>

namespace qorvel::host {
namespace {

using qorvel::test::ReadFile;
using test::NewConnection;
using test::Subprocess;

const std::string kQorvel = QORVEL_BINARY_DIR "/host/qorvel";

// Fixture whose tests each get a temporary directory of their own. The store in it outlives a
// single run, so a test can start the manager several times and build on what the run before left.
// The helpers open the store anew for one call and close it on return, so none of them holds it
// while the program runs.
class ManagerScriptTest : public ::testing::Test {
protected:
    struct Run {
        int status;
        std::string screens; // the dumped screens
        std::string err;
    };

    Run Manager(const std::string& script, std::vector<std::string> environment = {}) {
        // The unnamed stream is destroyed at the end of this statement, which writes out and
        // closes the script before the program starts.
        std::ofstream(m_dir / "events") << script;
        // Without this, a run that dumps nothing would hand back the screens of the run before it.
        std::filesystem::remove(m_dir / "dump");
        environment.insert(environment.end(),
                           {"QORVEL_UI=script:" + m_dir / "events",
                            "QORVEL_UI_DUMP=" + m_dir / "dump", "QORVEL_WBT_KEYBOARD_TYPE=4"});
        Subprocess process({kQorvel, "--registry", m_store}, {environment, m_dir / "err", {}});
        const int status = process.Wait();
        return {status, ReadFile(m_dir / "dump"), ReadFile(m_dir / "err")};
    }

    // Returned as a set, so that comparisons don't depend on the order in which the store lists
    // the keys.
    std::set<std::string> Names(const RegistryPath& parent) {
        RegistryStore store(m_store);
        const auto names = store.SubkeyNames(parent);
        return {names.begin(), names.end()};
    }
    std::string HostOf(const std::string& name) {
        RegistryStore store(m_store);
        const auto value = store.FindValue(SettingsKey().Child(name), "Host Address");
        return value ? ValueText(*value) : "(none)";
    }
    // ASSERT leaves only this helper, not the test that called it; a failure here skips Apply and
    // the test goes on. The key may exist already, as when a test stores several values under one
    // connection, and CreateKey has to succeed then too.
    void StoreText(const RegistryPath& key, const std::string& name, const std::string& text) {
        RegistryStore store(m_store);
        WriteSet writes(store);
        ASSERT_TRUE(writes.CreateKey(key));
        ASSERT_TRUE(writes.SetValue(key, TextValue(name, text)));
        store.Apply(writes);
    }
    // The last dumped screen.
    static std::string LastScreen(const std::string& screens) {
        // The separator ends a screen, so the last screen lies between the last two. In
        // "A\n----\nB\n----\n" end is 9 and start is 2, which gives substr(7, 7), "B\n----\n" with
        // its own separator. With a single separator the result starts at 0, and a text without
        // one comes back whole.
        const auto end = screens.rfind("----\n");
        const auto start = screens.rfind("----\n", end == 0 ? 0 : end - 1);
        return screens.substr(start == std::string::npos || start == end ? 0 : start + 5,
                              end == std::string::npos ? std::string::npos : end - start);
    }

    qorvel::test::TempDirectory m_dir;
    // Built from m_dir and therefore declared after it, since members are initialised in the order
    // of their declaration.
    const std::string m_store = m_dir / "registry.sqlite";
};

TEST_F(ManagerScriptTest, CreatesEditsAndDeletesConnectionsFromTheList) {
    // An empty store: an empty list, New focused (so Enter presses it).
    auto run = Manager("dump\nkey Enter\n" + NewConnection("Main", "as400.example") + "dump\n" +
                       "key M-n\n" + NewConnection("alpha", "alpha.example") + "dump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.screens.find("Connections"), std::string::npos) << run.screens;
    // The first dump comes before any key, so this screen must not show the connection that the
    // same run creates later.
    const std::string first = run.screens.substr(0, run.screens.find("----\n"));
    EXPECT_EQ(first.find(">Main"), std::string::npos);
    EXPECT_EQ(Names(SettingsKey()), (std::set<std::string>{"alpha", "Main"}));
    EXPECT_EQ(Names(RegistrationKey()), (std::set<std::string>{"alpha", "Main"}));
    // Sorted without regard to case, the row just saved selected.
    const std::string last = LastScreen(run.screens);
    // The mark > stands before the selected row and a space before the others. By bytes "Main"
    // would sort before "alpha", so this order shows that case is ignored. If ">alpha" is missing,
    // find gives npos, the largest value, and the check fails as well.
    EXPECT_LT(last.find(">alpha"), last.find(" Main ")) << last;
    EXPECT_NE(last.find("TN5250 display"), std::string::npos) << last;

    // Enter on the list edits the selected connection: End and more text on
    // Host Settings, then Finish.
    run = Manager("key End\nkey Enter\nkey Enter\nkey Enter\nkey End\ntype .net\nkey Enter\n"
                  "key Enter\ndump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    // End on the list went to Main, the last row, and End in the field went behind
    // "as400.example", so ".net" was appended. The unchanged alpha shows that the edit stayed with
    // the selected connection.
    EXPECT_EQ(HostOf("Main"), "as400.example.net");
    EXPECT_EQ(HostOf("alpha"), "alpha.example");
    EXPECT_NE(LastScreen(run.screens).find(">Main"), std::string::npos) << run.screens;

    // Delete asks first: No keeps the connection, Yes deletes it and the row
    // where it stood is selected.
    run = Manager("key Home\nkey DC\ndump\nkey Tab\nkey Enter\ndump\nkey M-d\nkey Enter\ndump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.screens.find("Delete connection \"alpha\"?"), std::string::npos) << run.screens;
    // Tab moved the first answer to No, while the second question got Enter at once, which is Yes.
    // Had the first answer deleted alpha, the second deletion would have met Main, so Main still
    // being there checks both answers.
    EXPECT_EQ(Names(SettingsKey()), (std::set<std::string>{"Main"}));
    EXPECT_EQ(Names(RegistrationKey()), (std::set<std::string>{"Main"}));
    EXPECT_NE(LastScreen(run.screens).find(">Main"), std::string::npos) << run.screens;
}

TEST_F(ManagerScriptTest, RunsOnlyTheRegisteredLinesThatNameTheSelectedConnection) {
    const RegistryPath imported = RegistrationKey().Child("Imported");
    StoreText(SettingsKey().Child("Imported"), "Host Address", "imp");
    // The right mode with the wrong name: run as it stands, this line would delete Other while
    // Imported is selected.
    StoreText(imported, "DeleteCmdLineArgs", "/d\"Other\"");
    // The right name with the wrong mode: pressing Enter to edit would delete the connection.
    StoreText(imported, "PropertiesCmdLineArgs", "/d\"Imported\"");
    // Other needs settings of its own, or a wrongly run delete line would leave no trace in the
    // store.
    StoreText(SettingsKey().Child("Other"), "Host Address", "other");
    // Settings without a registration: listed, marked, and deleted with /d"NAME".
    StoreText(SettingsKey().Child("Stray"), "Host Address", "stray");

    // Delete on Imported, OK; Enter (edit) on it, OK; then Stray deleted.
    auto run = Manager("dump\nkey DC\ndump\nkey Enter\nkey Enter\ndump\nkey Enter\n"
                       "key End\nkey DC\nkey Enter\ndump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    // The space in front shows that Stray is not the selected row; the first dump has the
    // selection on Imported, which sorts first.
    EXPECT_NE(run.screens.find(" Stray           TN5250 display (not registered)  stray"),
              std::string::npos)
        << run.screens;
    EXPECT_NE(run.screens.find("/d\"Other\" of \"Imported\" does not delete"), std::string::npos)
        << run.screens;
    EXPECT_NE(run.screens.find("/d\"Imported\" of \"Imported\" does not edit"), std::string::npos)
        << run.screens;
    // Both refusals left Imported and Other in place, and Stray is gone although it had no
    // registered line to delete it with.
    EXPECT_EQ(Names(SettingsKey()), (std::set<std::string>{"Imported", "Other"}));
    EXPECT_EQ(Names(RegistrationKey()), (std::set<std::string>{"Imported"}));
}

TEST_F(ManagerScriptTest, AWizardCallWhoseWritesCannotBeAppliedSaysSoAndTheListStays) {
    StoreText(SettingsKey().Child("Main"), "Host Address", "h");
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(m_store.c_str(), &holder), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock but still lets others read, so the manager can list
    // Main and ask about it, and fails when the deletion is to be written.
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // The short busy timeout keeps the run from waiting long for a lock that is held until the
    // program has ended.
    const auto run =
        Manager("key DC\nkey Enter\ndump\nkey Enter\ndump\n", {"QORVEL_BUSY_TIMEOUT_MS=100"});
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    // A failed deletion is told on the screen and is no failure of the manager, which ends with 0
    // after the message is dismissed.
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.screens.find("The connection was not deleted"), std::string::npos) << run.screens;
    EXPECT_NE(LastScreen(run.screens).find(">Main"), std::string::npos) << run.screens;
    EXPECT_EQ(Names(SettingsKey()), (std::set<std::string>{"Main"}));
}

TEST_F(ManagerScriptTest, StartRunsQorvelStartAndShowsWhyItDidNotRun) {
    // Debian ships no TN5250 client, so qorvel start ends with 1 and says so.
    StoreText(SettingsKey().Child("Main"), "Host Address", "as400.example");
    StoreText(SettingsKey().Child("Main"), "Device ID", "07,\"3477-FC\"");
    StoreText(SettingsKey().Child("Main"), "Port Number", "23");
    const auto run = Manager("key M-s\ndump\nkey Enter\ndump\n");
    // The 1 is the status of the started command; the manager shows it in a message, returns to
    // its list and itself ends with 0.
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.screens.find("qorvel start ended with 1"), std::string::npos) << run.screens;
    EXPECT_NE(run.screens.find("no TN5250 client"), std::string::npos) << run.screens;
    EXPECT_NE(LastScreen(run.screens).find(">Main"), std::string::npos) << run.screens;
}

TEST_F(ManagerScriptTest, WithoutATerminalOrAScriptItExitsWith1AndSaysWhy) {
    // Started directly, because Manager would always name a script in QORVEL_UI.
    Subprocess process({kQorvel, "--registry", m_store}, {{"QORVEL_UI="}, m_dir / "err", {}});
    EXPECT_EQ(process.Wait(), 1);
    const std::string err = ReadFile(m_dir / "err");
    // A search from the back limited to position 0 matches only at the very start, so this checks
    // the prefix.
    EXPECT_EQ(err.rfind("qorvel: ", 0), 0u) << err;
    // The prefix takes 8 characters, so at least 13 more must follow it: a bare "qorvel: " does
    // not pass.
    EXPECT_GT(err.size(), 20u) << err;
}

} // namespace
} // namespace qorvel::host
