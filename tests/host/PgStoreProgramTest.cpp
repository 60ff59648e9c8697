// qorvel on a PostgreSQL store against a real server: the schema commands, a
// role that may only read, moving a store over, many processes saving at once,
// and a server that goes away while a call is applied.
#include "host/ConnectionKeys.h"
#include "host/HostTestUtil.h"
#include "host/RegistryStore.h"
#include "host/Subprocess.h"
#include "host/TestStores.h"
#include "host/ValueText.h"
#include "host/fake/FakeSave.h"
#include "support/PostgresServer.h"
#include "support/ReadFile.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

namespace qorvel::host {
namespace {

using qorvel::test::ReadFile;
using test::Subprocess;

// Starts the built programs as child processes and judges them by exit status, standard error and
// what the store holds afterwards. Most tests take a database on a shared server, run the fake
// wizard or qorvel on its URI, and then open the same store in the test process to check the
// result. The tests of a vanishing server derive from the same fixture but put a private server in
// its place, since they stop it in the middle of a save. Standard error goes to a file in the
// test's temporary directory and is read back from there.
const std::string kFake = QORVEL_BINARY_DIR "/host/qorvel_fake_wizard";
const std::string kQorvel = QORVEL_BINARY_DIR "/host/qorvel";

class PgStoreProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string whyNot;
        m_server = test::SharedPostgresServer(whyNot);
        QORVEL_NEED_STORE(m_server, whyNot);
    }

    // Runs qorvel_fake_wizard on the store; its exit status, its standard error in m_err.
    int Fake(const std::string& store, const std::vector<std::string>& args,
             std::vector<std::string> environment = {}) {
        std::vector<std::string> argv = {kFake, "--registry", store};
        argv.insert(argv.end(), args.begin(), args.end());
        // Home and data folders point into the temporary directory, so the child does not use
        // those of the person running the tests. Both are appended after the caller's own entries.
        environment.push_back("HOME=" + m_dir.Path().string());
        environment.push_back("XDG_DATA_HOME=" + (m_dir / "data"));
        return Subprocess(argv, {environment, m_errPath, std::nullopt}).Wait();
    }
    std::string Err() const { return ReadFile(m_errPath); }
    std::string Database(const std::string& uri) const {
        const auto start = uri.find(":///") + 4;
        return uri.substr(start, uri.find('?') - start);
    }

    // Not owned here: it points to the shared server, or to the one a derived fixture holds.
    qorvel::test::PostgresServer* m_server = nullptr;
    qorvel::test::TempDirectory m_dir;
    // Has to stay below m_dir, because members are initialized in the order of their declaration
    // and this one is built from it.
    std::string m_errPath = m_dir / "err.txt";
};

TEST_F(PgStoreProgramTest, OnlyStoreInitAndUpgradeMakeOrChangeTheSchema) {
    const std::string uri = m_server->Uri(m_server->CreateDatabase());
    struct Step {
        std::vector<std::string> args;
        int status;
        const char* message; // in standard error; "" for none
    };
    // The steps share one database and depend on their order: upgrade fails before init and
    // succeeds after it, and a second init is refused. A step without a message has "", which find
    // reports at position 0 in whatever text there is.
    const Step steps[] = {
        {{"list"}, 2, "qorvel store init"},
        {{"store", "upgrade"}, 2, "qorvel store init"},
        {{"store", "init"}, 0, ""},
        {{"store", "init"}, 2, "already holds a registry store"},
        {{"store", "upgrade"}, 0, ""},
        {{"list"}, 0, ""},
        {{"store", "remake"}, 2, "store takes init or upgrade"},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(Fake(uri, step.args), step.status) << step.args.back() << ": " << Err();
        EXPECT_NE(Err().find(step.message), std::string::npos) << step.args.back() << ": " << Err();
    }
    // A path to a file names an SQLite store, for which the schema commands are refused.
    EXPECT_EQ(Fake(m_dir / "file.sqlite", {"store", "init"}), 2);
    EXPECT_NE(Err().find("for a PostgreSQL store"), std::string::npos) << Err();
}

TEST_F(PgStoreProgramTest, RefusesASchemaOfANewerReleaseOrForeignTables) {
    const struct {
        const char* sql;
        const char* message;
    } cases[] = {
        {"CREATE TABLE qorvel_meta(name TEXT, value TEXT); "
         "INSERT INTO qorvel_meta VALUES ('schema', '99')",
         "newer release"},
        {"CREATE TABLE qorvel_keys(x INTEGER)", "not a qorvel registry store"},
    };
    for (const auto& c : cases) {
        const std::string database = m_server->CreateDatabase();
        ASSERT_EQ(m_server->Psql(database, c.sql), 0);
        EXPECT_EQ(Fake(m_server->Uri(database), {"list"}), 2);
        EXPECT_NE(Err().find(c.message), std::string::npos) << Err();
        // Upgrade must refuse as well: it may neither step down from a newer schema nor take over
        // tables that are not its own.
        EXPECT_EQ(Fake(m_server->Uri(database), {"store", "upgrade"}), 2);
    }
}

TEST_F(PgStoreProgramTest, ARoleThatMayOnlyReadListsButNeverWrites) {
    const std::string uri = test::MakePostgresStoreUri(*m_server);
    // Saves the connection as the owner first, so that the reading role has something to list and
    // something it could try to delete.
    ASSERT_EQ(Fake(uri, {"/e\"Main\""}), 0) << Err();
    const std::string database = Database(uri);
    // The role may be left from an earlier test on the same server, so it is created only if
    // missing. The grant has to come after the store's tables exist, because it does not reach
    // tables made later.
    ASSERT_EQ(m_server->Psql(database,
                             "DO $$ BEGIN IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = "
                             "'qorvel_reader') THEN CREATE ROLE qorvel_reader LOGIN; END IF; END "
                             "$$; GRANT SELECT ON ALL TABLES IN SCHEMA public TO qorvel_reader"),
              0);
    const std::string reader = m_server->Uri(database, "qorvel_reader");
    EXPECT_EQ(Fake(reader, {"list"}), 0) << Err();
    EXPECT_EQ(Fake(reader, {"show", "Main"}), 0) << Err();
    // Three ways to write: a command, a raw wizard line and an import. The file none.reg is never
    // created, so getting the read-only message and not one about the file shows that the store is
    // checked first.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"delete", "Main"}, {"/e\"Other\""}, {"import", m_dir / "none.reg"}}) {
        EXPECT_EQ(Fake(reader, args), 2) << args.front();
        EXPECT_NE(Err().find("the store is read-only"), std::string::npos) << Err();
    }
    // Looked up through the owner's URI, so the answer does not depend on the reading role's
    // rights.
    EXPECT_TRUE(test::OpenTestStore(uri)->KeyExists(SettingsKey().Child("Main")));

    // The manager lists for it too.
    const std::string script = m_dir / "manager.events";
    // The temporary stream is closed at the end of this statement, so the script is complete
    // before the program starts.
    std::ofstream(script) << "dump\n";
    const std::string dump = m_dir / "manager.dump";
    // Without a command qorvel opens its manager. The script takes the place of a user, and the
    // window contents go to the dump file that is read below.
    EXPECT_EQ(Subprocess({kQorvel, "--registry", reader},
                         {{"QORVEL_UI=script:" + script, "QORVEL_UI_DUMP=" + dump,
                           "QORVEL_WBT_KEYBOARD_TYPE=4", "XDG_DATA_HOME=" + (m_dir / "data")},
                          m_errPath,
                          std::nullopt})
                  .Wait(),
              0)
        << Err();
    EXPECT_NE(ReadFile(dump).find("Main"), std::string::npos) << ReadFile(dump);
    EXPECT_TRUE(test::OpenTestStore(uri)->KeyExists(SettingsKey().Child("Main")));
}

TEST_F(PgStoreProgramTest, ATerminalsStoreMovesOverThroughStandardInput) {
    const std::string file = m_dir / "local.sqlite";
    ASSERT_EQ(Fake(file, {"/e\"Main\""}), 0) << Err();
    // A name outside ASCII has to survive the export, the pipe, the import and the server's own
    // text encoding.
    ASSERT_EQ(Fake(file, {"/e\"Zürich\""}), 0) << Err();
    const std::string uri = test::MakePostgresStoreUri(*m_server);
    // The paths and the URI are in single quotes so that the shell leaves characters such as '?'
    // and '&' alone. Just the import's standard error goes to the file that Err reads.
    const std::string command = kQorvel + " --registry '" + file + "' export | " + kQorvel +
                                " --registry '" + uri + "' import - 2> '" + m_errPath + "'";
    // A pipeline returns the status of its last command, here the import. An export that went
    // wrong shows up in the comparison of the two dumps instead.
    ASSERT_EQ(std::system(command.c_str()), 0) << Err();
    const auto local = test::OpenTestStore(file);
    const auto server = test::OpenTestStore(uri);
    EXPECT_EQ(test::DumpRegistry(*server), test::DumpRegistry(*local));
}

// What a connection the fake wizard saved holds, and whether it is whole.
int CountValues(RegistryReader& reader, const RegistryPath& key, const std::string& connection,
                std::string& problems) {
    int count = 0;
    for (const auto& value : reader.Values(key)) {
        ++count;
        // The expected text is computed from the connection and value name, so a value that
        // strayed in from another connection is noticed. Local Port is left out because it differs
        // from one connection to the next; the caller checks it separately.
        if (value.name != "Local Port" &&
            ValueText(value) != fake::FakeText(connection, value.name)) {
            problems += key.Text() + "\\" + value.name + "\n";
        }
    }
    // Descends through the whole subtree. The counts add up on the way back, while mismatches from
    // all depths gather in the one problems string.
    for (auto& name : reader.SubkeyNames(key)) {
        count += CountValues(reader, key.Child(std::move(name)), connection, problems);
    }
    return count;
}

TEST_F(PgStoreProgramTest, ManyProcessesSavingAtOnceLoseNothingAndShareNoPort) {
    const std::string uri = test::MakePostgresStoreUri(*m_server);
    // 32 processes with 20 connections each give 640, the number of keys expected at the end.
    constexpr int kProcesses = 32;
    constexpr int kEach = 20;
    std::vector<std::unique_ptr<Subprocess>> processes;
    for (int i = 0; i < kProcesses; ++i) {
        // All processes are started before the first is waited for, so that their saves overlap.
        // The busy timeout of 60000 ms lets a process wait for its turn behind the others, and
        // separate error files keep their messages apart.
        processes.push_back(std::make_unique<Subprocess>(
            std::vector<std::string>{kFake, "--registry", uri, "/e\"P" + std::to_string(i) + "\""},
            Subprocess::Options{{"QORVEL_FAKE_COPIES=" + std::to_string(kEach),
                                 "QORVEL_BUSY_TIMEOUT_MS=60000", "HOME=" + m_dir.Path().string()},
                                m_dir / ("err" + std::to_string(i)),
                                std::nullopt}));
    }
    for (int i = 0; i < kProcesses; ++i) {
        EXPECT_EQ(processes[static_cast<std::size_t>(i)]->Wait(), 0)
            << ReadFile(m_dir / ("err" + std::to_string(i)));
    }
    const auto store = test::OpenTestStore(uri);
    const auto names = store->SubkeyNames(SettingsKey());
    EXPECT_EQ(names.size(), static_cast<std::size_t>(kProcesses * kEach));
    std::set<std::string> ports;
    for (const auto& name : names) {
        std::string problems;
        // The right number of values with no mismatch means the connection is whole; a save that
        // was partly lost would come up short. Settings and registration are checked separately
        // because they live under different keys.
        EXPECT_EQ(CountValues(*store, SettingsKey().Child(name), name, problems),
                  fake::kSettingsValues)
            << name;
        EXPECT_EQ(CountValues(*store, RegistrationKey().Child(name), name, problems),
                  fake::kRegistrationValues)
            << name;
        EXPECT_EQ(problems, "") << name;
        const auto port = store->FindValue(SettingsKey().Child(name), "Local Port");
        ASSERT_TRUE(port) << name;
        // insert reports false in second when the port is already in the set, which means two
        // connections were given the same one.
        EXPECT_TRUE(ports.insert(ValueText(*port)).second) << name << " shares its Local Port";
    }
}

// A server of the test's own that it can stop; a trigger makes the server stall
// inside the call's transaction (before or at its commit), long enough to stop
// it there.
class PgServerGoneTest : public PgStoreProgramTest {
protected:
    // Does not call the base SetUp: stopping the shared server would break the tests that use it.
    // Setting m_server lets the inherited helpers work on the private one.
    void SetUp() override {
        std::string whyNot;
        m_own = qorvel::test::PostgresServer::Start(QORVEL_SOURCE_DIR "/scripts/pg-cluster.sh",
                                                    whyNot, true);
        QORVEL_NEED_STORE(m_own, whyNot);
        m_server = m_own.get();
    }
    void TearDown() override { m_own.reset(); }

    // Saves "Main" with the server stalled by the trigger, stops the server while
    // it stalls, and returns the saving process's exit status.
    int SaveWhileTheServerStops(const std::string& uri, const std::string& trigger) {
        // The function sleeps for 60 seconds, far longer than it takes to notice the stall and
        // stop the server. The trigger text follows the function because it refers to it by name.
        EXPECT_EQ(m_server->Psql(Database(uri),
                                 "CREATE FUNCTION stall() RETURNS trigger LANGUAGE plpgsql AS $$ "
                                 "BEGIN PERFORM pg_sleep(60); RETURN NULL; END $$; " +
                                     trigger),
                  0);
        Subprocess saving({kFake, "--registry", uri, "/e\"Main\""},
                          {{"HOME=" + m_dir.Path().string(), "XDG_DATA_HOME=" + (m_dir / "data")},
                           m_errPath,
                           std::nullopt});
        // Wait until the server is inside the stalling statement.
        for (int i = 0; i < 3000; ++i) {
            // The block raises an error, and psql fails, until some session in this database is
            // waiting in pg_sleep. With 3000 rounds and 20 ms between them, the loop gives up
            // after a minute or more.
            if (m_server->Psql(Database(uri),
                               "DO $$ BEGIN IF NOT EXISTS (SELECT FROM pg_stat_activity WHERE "
                               "datname = current_database() AND wait_event = 'PgSleep') "
                               "THEN RAISE 'not yet'; END IF; END $$") == 0) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // The order matters. The server stops while the save is stalled, the process is waited for
        // while the server is still down so that it cannot reach it again, and the restart lets
        // the test open the store afterwards.
        m_server->Stop();
        const int status = saving.Wait();
        m_server->Restart();
        return status;
    }

    std::unique_ptr<qorvel::test::PostgresServer> m_own;
};

TEST_F(PgServerGoneTest, AServerGoneBeforeTheCommitAppliesNothingAndKeepsTheConnection) {
    const std::string uri = test::MakePostgresStoreUri(*m_server);
    // The trigger fires on the first row written to qorvel_values, so the transaction is still
    // open when the server stops and PostgreSQL drops it as a whole.
    EXPECT_EQ(SaveWhileTheServerStops(uri, "CREATE TRIGGER stall BEFORE INSERT ON qorvel_values "
                                           "FOR EACH ROW EXECUTE FUNCTION stall()"),
              3)
        << Err();
    EXPECT_NE(Err().find("was not saved"), std::string::npos) << Err();
    // The message also names the file in which the unsaved connection is kept.
    EXPECT_NE(Err().find("qorvel-unsaved-"), std::string::npos) << Err();
    const auto store = test::OpenTestStore(uri);
    // Both halves are checked, as a save writes the settings and the registration and neither may
    // remain alone.
    EXPECT_FALSE(store->KeyExists(SettingsKey().Child("Main")));
    EXPECT_FALSE(store->KeyExists(RegistrationKey().Child("Main")));
}

TEST_F(PgServerGoneTest, AServerGoneAtTheCommitSaysNobodyCanTell) {
    const std::string uri = test::MakePostgresStoreUri(*m_server);
    // A deferred constraint trigger runs while the server commits.
    EXPECT_EQ(SaveWhileTheServerStops(uri, "CREATE CONSTRAINT TRIGGER stall AFTER INSERT ON "
                                           "qorvel_values DEFERRABLE INITIALLY DEFERRED FOR EACH "
                                           "ROW EXECUTE FUNCTION stall()"),
              3)
        << Err();
    // The store's contents are not checked, since the point is that the program claims neither
    // success nor failure. The changes are kept in a file in this case too.
    EXPECT_NE(Err().find("nobody can tell whether"), std::string::npos) << Err();
    EXPECT_NE(Err().find("qorvel-unsaved-"), std::string::npos) << Err();
}

} // namespace
} // namespace qorvel::host
