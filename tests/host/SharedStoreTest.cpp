// Several processes on one store, through qorvel_fake_wizard (qorvel with a
// stand-in wizard that saves a connection through the host callbacks): killed
// in the middle, saving side by side, and blocked by a busy store.
#include "host/ConnectionKeys.h"
#include "host/RegistryStore.h"
#include "host/Subprocess.h"
#include "host/ValueText.h"
#include "host/WriteSet.h"
#include "host/fake/FakeSave.h"
#include "support/ReadFile.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <thread>
#include <unistd.h>

namespace qorvel::host {
namespace {

using test::Subprocess;

const std::string kFake = QORVEL_BINARY_DIR "/host/qorvel_fake_wizard";

int CountValues(RegistryReader& reader, const RegistryPath& key, const std::string& connection,
                std::string& problems) {
    int count = 0;
    for (const auto& value : reader.Values(key)) {
        ++count;
        const std::string text = ValueText(value);
        if (value.name != "Local Port" && text != fake::FakeText(connection, value.name)) {
            problems += key.Text() + "\\" + value.name + " holds " + text + "\n";
        }
    }
    for (auto& name : reader.SubkeyNames(key)) {
        count += CountValues(reader, key.Child(std::move(name)), connection, problems);
    }
    return count;
}

// The names of the stored connections; fails the test for one that is not whole.
std::set<std::string> WholeConnections(const std::string& store) {
    RegistryStore reader(store);
    std::set<std::string> names;
    for (const auto& parent : {SettingsKey(), RegistrationKey()}) {
        for (const auto& name : reader.SubkeyNames(parent)) {
            names.insert(name);
        }
    }
    for (const auto& name : names) {
        std::string problems;
        const auto settings = SettingsKey().Child(name);
        const auto registration = RegistrationKey().Child(name);
        EXPECT_TRUE(reader.KeyExists(settings) && reader.KeyExists(registration)) << name;
        EXPECT_EQ(CountValues(reader, registration, name, problems), fake::kRegistrationValues)
            << name;
        EXPECT_EQ(CountValues(reader, settings, name, problems), fake::kSettingsValues) << name;
        EXPECT_EQ(problems, "") << name;
    }
    return names;
}

std::string IntegrityCheck(const std::string& store) {
    sqlite3* db = nullptr;
    sqlite3_open(store.c_str(), &db);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr);
    std::string result;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        result += reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return result;
}

bool WaitForFile(const std::string& path, Subprocess& process) {
    for (int i = 0; i < 3000; ++i) {
        if (std::filesystem::exists(path)) {
            return true;
        }
        if (process.Poll()) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

using qorvel::test::ReadFile;

// The raw wizard line that saves a connection whether or not it is stored yet
// (qorvel edit wants an existing one).
std::vector<std::string> SaveLine(const std::string& name) {
    return {"/e\"" + name + "\""};
}

class SharedStoreTest : public ::testing::Test {
protected:
    Subprocess Fake(const std::vector<std::string>& args, std::vector<std::string> environment = {},
                    std::optional<uid_t> user = std::nullopt) {
        std::vector<std::string> argv = {kFake, "--registry", m_store};
        argv.insert(argv.end(), args.begin(), args.end());
        return Subprocess(argv, {std::move(environment), m_err, user});
    }
    // Saves a witness through a store of the test's own that waits for nobody.
    void WriteWitness() {
        RegistryStore store(m_store, 0);
        WriteSet writes(store);
        ASSERT_TRUE(writes.CreateKey(RegistryPath::Parse("HKEY_CURRENT_USER\\Witness").value()));
        store.Apply(writes);
    }
    bool HasWitness() {
        RegistryStore store(m_store);
        return store.KeyExists(RegistryPath::Parse("HKEY_CURRENT_USER\\Witness").value());
    }

    qorvel::test::TempDirectory m_dir;
    const std::string m_store = m_dir / "registry.sqlite";
    const std::string m_err = m_dir / "stderr";
};

TEST_F(SharedStoreTest, TheWizardHoldsNoLockAndTheStoreSeesNothingUntilItReturns) {
    for (const bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "killed" : "finished");
        const std::string ready = m_dir / "ready";
        const std::string go = m_dir / "go";
        std::filesystem::remove(ready);
        std::filesystem::remove(go);
        auto fake = Fake(SaveLine(killed ? "Killed" : "Main"),
                         {"QORVEL_FAKE_READY_FILE=" + ready, "QORVEL_FAKE_GO_FILE=" + go});
        ASSERT_TRUE(WaitForFile(ready, fake)) << ReadFile(m_err);
        // The registration is written by now, but only in the wizard's memory.
        EXPECT_EQ(WholeConnections(m_store).count(killed ? "Killed" : "Main"), 0u);
        WriteWitness();
        if (killed) {
            fake.Kill(SIGKILL);
            EXPECT_EQ(fake.Wait(), 128 + SIGKILL);
        } else {
            std::ofstream(go).put('1');
            EXPECT_EQ(fake.Wait(), 0) << ReadFile(m_err);
        }
        EXPECT_EQ(IntegrityCheck(m_store), "ok");
        EXPECT_EQ(WholeConnections(m_store), (std::set<std::string>{"Main"}));
        EXPECT_TRUE(HasWitness());
    }
}

// The rounds of killed saves are dealt out to kKillShards tests of their own,
// each on a store of its own with random moments of its own, which ctest runs
// side by side; the parameter is the shard.
constexpr int kKillShards = 3;

class KillDuringSaveTest : public SharedStoreTest, public ::testing::WithParamInterface<int> {};

TEST_P(KillDuringSaveTest, KillingSavesAtRandomMomentsLeavesEachCallWholeOrAbsent) {
    constexpr int kCopies = 30; // connections saved in one call, so one transaction
    constexpr int kRounds = 30 / kKillShards;
    const auto start = std::chrono::steady_clock::now();
    {
        auto first = Fake(SaveLine("First"), {"QORVEL_FAKE_COPIES=" + std::to_string(kCopies)});
        ASSERT_EQ(first.Wait(), 0) << ReadFile(m_err);
    }
    const auto duration = std::chrono::steady_clock::now() - start;
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(duration).count();
    std::mt19937 random(12345 + static_cast<unsigned>(GetParam()));
    // Most kills land late in the call, where the transaction is written.
    std::uniform_int_distribution<long> delay(micros / 2, micros * 2);
    int interrupted = 0;
    for (int round = 0; round < kRounds; ++round) {
        auto fake = Fake(SaveLine("R" + std::to_string(round)),
                         {"QORVEL_FAKE_COPIES=" + std::to_string(kCopies)});
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        fake.Kill(SIGKILL);
        const int status = fake.Wait();
        ASSERT_TRUE(status == 0 || status == 128 + SIGKILL) << status;
        interrupted += status != 0;
    }
    RecordProperty("interrupted", interrupted);
    EXPECT_EQ(IntegrityCheck(m_store), "ok");
    const auto names = WholeConnections(m_store);
    for (int round = -1; round < kRounds; ++round) {
        const std::string prefix = round < 0 ? "First" : "R" + std::to_string(round);
        int stored = 0;
        for (int copy = 0; copy < kCopies; ++copy) {
            stored += names.count(prefix + "." + std::to_string(copy)) ? 1 : 0;
        }
        EXPECT_TRUE(stored == 0 || stored == kCopies) << prefix << ": " << stored;
    }
}

INSTANTIATE_TEST_SUITE_P(Shards, KillDuringSaveTest, ::testing::Range(0, kKillShards));

TEST_F(SharedStoreTest, TwoProcessesSavingSideBySideLoseNothing) {
    constexpr int kSaves = 200;
    struct Lane {
        std::string prefix;
        int next = 0;
        std::optional<Subprocess> process;
    };
    std::array<Lane, 2> lanes;
    lanes[0].prefix = "A";
    lanes[1].prefix = "B";
    // A save waits while the other lane's commits, and a commit waits for the
    // disk, which a machine busy writing keeps for seconds now and then: longer
    // than the five seconds a busy store is waited for by default, after which
    // a save gives up (AStoreHeldBusyPastTheTimeoutGivesExit3AndChangesNothing
    // checks that). Here the wait outlasts any commit, so that only the two
    // processes getting in each other's way fails a save.
    const auto startNext = [&](Lane& lane) {
        lane.process.reset();
        if (lane.next < kSaves) {
            lane.process.emplace(
                std::vector<std::string>{kFake, "--registry", m_store,
                                         SaveLine(lane.prefix + std::to_string(lane.next++))[0]},
                Subprocess::Options{
                    {"QORVEL_BUSY_TIMEOUT_MS=120000"}, m_dir / ("stderr" + lane.prefix), {}});
        }
    };
    for (auto& lane : lanes) {
        startNext(lane);
    }
    int failures = 0;
    while (lanes[0].process || lanes[1].process) {
        bool progressed = false;
        for (auto& lane : lanes) {
            if (lane.process) {
                if (const auto status = lane.process->Poll()) {
                    failures += *status != 0;
                    EXPECT_EQ(*status, 0) << ReadFile(m_dir / ("stderr" + lane.prefix));
                    startNext(lane);
                    progressed = true;
                }
            }
        }
        if (!progressed) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_LT(failures, 3);
    }
    const auto names = WholeConnections(m_store);
    EXPECT_EQ(names.size(), 2u * kSaves);
    for (int i = 0; i < kSaves; ++i) {
        EXPECT_TRUE(names.count("A" + std::to_string(i)) && names.count("B" + std::to_string(i)))
            << i;
    }
}

TEST_F(SharedStoreTest, AStoreHeldBusyPastTheTimeoutGivesExit3AndChangesNothing) {
    {
        auto first = Fake(SaveLine("Main"));
        ASSERT_EQ(first.Wait(), 0);
    }
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(m_store.c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    for (const auto& args :
         std::vector<std::vector<std::string>>{SaveLine("Other"), {"delete", "Main"}}) {
        auto fake = Fake(args, {"QORVEL_BUSY_TIMEOUT_MS=200"});
        EXPECT_EQ(fake.Wait(), 3);
        const std::string err = ReadFile(m_err);
        EXPECT_NE(err.find(args[0] == "delete" ? "not deleted" : "not saved"), std::string::npos)
            << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    EXPECT_EQ(WholeConnections(m_store), (std::set<std::string>{"Main"}));
}

TEST_F(SharedStoreTest, AReadOnlyStoreServesTheReadsAndRefusesTheWrites) {
    {
        auto first = Fake(SaveLine("Main"));
        ASSERT_EQ(first.Wait(), 0);
    }
    const std::string before = ReadFile(m_store);
    std::filesystem::permissions(m_store, std::filesystem::perms::owner_read |
                                              std::filesystem::perms::group_read |
                                              std::filesystem::perms::others_read);
    // Root may write any file, so the test takes a user who may not.
    std::optional<uid_t> user;
    if (geteuid() == 0) {
        user = 65534;
        std::filesystem::permissions(m_dir.Path(), std::filesystem::perms::all);
    }
    // The folder too: nobody may make the store's journal files beside it.
    for (const bool folderWritable : {true, false}) {
        SCOPED_TRACE(folderWritable ? "writable folder" : "read-only folder");
        if (!folderWritable) {
            using std::filesystem::perms;
            std::filesystem::permissions(m_dir.Path(), perms::owner_read | perms::owner_exec |
                                                           perms::group_read | perms::group_exec |
                                                           perms::others_read | perms::others_exec);
        }
        const std::vector<std::vector<std::string>> writes = {
            {"edit", "Main"}, {"delete", "Main"}, SaveLine("Other"), {"import", m_store}};
        for (const auto& args : writes) {
            SCOPED_TRACE(args[0]);
            auto fake = Fake(args, {}, user);
            EXPECT_EQ(fake.Wait(), 2);
            const std::string err = ReadFile(m_err);
            EXPECT_NE(err.find(m_store), std::string::npos) << err;
            EXPECT_NE(err.find("the store is read-only"), std::string::npos) << err;
        }
        for (const auto& args : std::vector<std::vector<std::string>>{
                 {"list"}, {"show", "Main"}, {"export", "Main"}, {"list", "--json"}}) {
            SCOPED_TRACE(args[0]);
            auto fake = Fake(args, {}, user);
            EXPECT_EQ(fake.Wait(), 0) << ReadFile(m_err);
            EXPECT_EQ(ReadFile(m_err), "");
        }
    }
    std::filesystem::permissions(m_dir.Path(), std::filesystem::perms::owner_all);
    EXPECT_EQ(ReadFile(m_store), before);
}

TEST_F(SharedStoreTest, TheDefaultStoreIsMadeInTheUsersDataFolder) {
    // {environment, where the store must appear}
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"XDG_DATA_HOME=" + m_dir / "xdg", "HOME=" + m_dir / "home"},
         m_dir / "xdg/qorvel/registry.sqlite"},
        {{"XDG_DATA_HOME=", "HOME=" + m_dir / "home"},
         m_dir / "home/.local/share/qorvel/registry.sqlite"},
        // A relative data folder does not count.
        {{"XDG_DATA_HOME=xdg", "HOME=" + m_dir / "home2"},
         m_dir / "home2/.local/share/qorvel/registry.sqlite"},
        {{"QORVEL_REGISTRY=" + m_dir / "env/r.sqlite", "HOME=" + m_dir / "home3"},
         m_dir / "env/r.sqlite"},
    };
    // Root has a store of its own, so the test takes another user.
    std::optional<uid_t> user;
    if (geteuid() == 0) {
        user = 65534;
        std::filesystem::permissions(m_dir.Path(), std::filesystem::perms::all);
    }
    for (const auto& [environment, path] : cases) {
        SCOPED_TRACE(path);
        std::vector<std::string> env = environment;
        if (environment.front().rfind("QORVEL_REGISTRY", 0) != 0) {
            env.push_back("QORVEL_REGISTRY=");
        }
        Subprocess fake({kFake, "list"}, {env, m_err, user});
        EXPECT_EQ(fake.Wait(), 0) << ReadFile(m_err);
        EXPECT_TRUE(std::filesystem::is_regular_file(path));
    }
}

TEST_F(SharedStoreTest, ANewStoreThatCannotBeMadeSaysWhichFolderAndWhy) {
    // Root may write anywhere, so the test takes a user who may not.
    std::optional<uid_t> user;
    if (geteuid() == 0) {
        user = 65534;
    }
    using std::filesystem::perms;
    const std::filesystem::path locked = m_dir.Path() / "locked";
    std::filesystem::create_directory(locked);
    std::filesystem::permissions(m_dir.Path(), perms::all);
    std::filesystem::permissions(locked, perms::owner_read | perms::owner_exec | perms::group_read |
                                             perms::group_exec | perms::others_read |
                                             perms::others_exec);
    // {store, what the message says}
    const std::vector<std::pair<std::string, std::string>> cases = {
        {locked / "registry.sqlite", "the folder " + locked.string() + " cannot be written: "},
        {locked / "sub/registry.sqlite",
         "cannot create the folder " + (locked / "sub").string() + " for the registry store: "},
    };
    for (const auto& [store, message] : cases) {
        SCOPED_TRACE(store);
        Subprocess fake({kFake, "--registry", store, "list"}, {{}, m_err, user});
        EXPECT_EQ(fake.Wait(), 2);
        const std::string err = ReadFile(m_err);
        EXPECT_NE(err.find(message + std::strerror(EACCES)), std::string::npos) << err;
    }
    std::filesystem::permissions(locked, perms::owner_all);
}

} // namespace
} // namespace qorvel::host
