// The qorvel program itself, with the wizard library it finds through its RPATH:
// deleting needs no window, a new connection without a terminal saves nothing.
#include "host/ConnectionKeys.h"
#include "host/RegistryStore.h"
#include "host/Subprocess.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <tuple>

namespace qorvel::host {
namespace {

using test::Subprocess;

const std::string kQorvel = QORVEL_BINARY_DIR "/host/qorvel";

// Each test starts from a store of its own that the program itself filled through import. Runs are
// separate processes, so a test sees their effects through the exit status, the error text that
// Err reads back, and a fresh opening of the store in Has.
class QorvelBinaryTest : public ::testing::Test {
protected:
    // Main has a settings key and a registration key, Other a settings key alone, so deletion is
    // tried with and without a registration. ASSERT returns from its function, which a constructor
    // does not allow, hence EXPECT for the import.
    QorvelBinaryTest() {
        // The stream is a temporary: it is flushed and closed at the end of this statement, before
        // import reads the file.
        std::ofstream(m_dir / "main.reg")
            << "REGEDIT4\n"
               "[HKEY_LOCAL_MACHINE\\Software\\TAVEK\\Corvane\\Main\\Display Setting]\n"
               "\"Form Feed\"=\"1\"\n"
               "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\WBT\\Clients\\Registration\\TAVEK\\"
               "Connections\\Main]\n"
               "\"Icon\"=\"0\"\n"
               "[HKEY_LOCAL_MACHINE\\Software\\TAVEK\\Corvane\\Other]\n"
               "\"Host Address\"=\"h\"\n";
        EXPECT_EQ(Run({"import", m_dir / "main.reg"}), 0);
    }

    int Run(const std::vector<std::string>& args, std::vector<std::string> environment = {},
            std::optional<uid_t> user = std::nullopt) {
        // The store option goes ahead of the test's own arguments, so a test can pass another
        // --registry after it; the store folder test depends on the later one winning.
        std::vector<std::string> argv = {kQorvel, "--registry", m_store};
        argv.insert(argv.end(), args.begin(), args.end());
        Subprocess process(argv, {std::move(environment), m_dir / "stderr", user});
        return process.Wait();
    }
    std::string Err() {
        std::ifstream in(m_dir / "stderr");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    bool Has(const RegistryPath& parent, const char* name) {
        RegistryStore store(m_store);
        return store.KeyExists(parent.Child(name));
    }

    qorvel::test::TempDirectory m_dir;
    // Declared after m_dir because its initializer uses that folder, and members are built in the
    // order they are declared.
    const std::string m_store = m_dir / "registry.sqlite";
};

TEST_F(QorvelBinaryTest, DeletesAConnectionAndItsRegistration) {
    // The first name differs in case from the stored Main; the second form is a single argument
    // that carries its own quotes.
    for (const auto& args :
         std::vector<std::vector<std::string>>{{"delete", "main"}, {"/d\"Other\""}}) {
        EXPECT_EQ(Run(args), 0) << Err();
    }
    EXPECT_FALSE(Has(SettingsKey(), "Main"));
    EXPECT_FALSE(Has(RegistrationKey(), "Main"));
    EXPECT_FALSE(Has(SettingsKey(), "Other"));
    RegistryStore store(m_store);
    EXPECT_TRUE(store.KeyExists(SettingsKey())); // the key above them stays
}

TEST_F(QorvelBinaryTest, ADeletionThatCannotBeAppliedGivesExit3) {
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(m_store.c_str(), &holder), SQLITE_OK);
    // IMMEDIATE takes the write lock at once, before any write, so the child cannot begin its own
    // and gives up when its busy time runs out; 100 ms keeps that wait short.
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(Run({"delete", "Main"}, {"QORVEL_BUSY_TIMEOUT_MS=100"}), 3);
    EXPECT_NE(Err().find("the connection was not deleted"), std::string::npos) << Err();
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    EXPECT_TRUE(Has(SettingsKey(), "Main"));
    EXPECT_TRUE(Has(RegistrationKey(), "Main"));
}

TEST_F(QorvelBinaryTest, ANewConnectionWithoutATerminalEndsWith1AndSavesNothing) {
    // data_version changes when another connection commits anything.
    sqlite3* watcher = nullptr;
    // Stays open across the three runs, since two data_version readings can be compared only
    // within one connection.
    ASSERT_EQ(sqlite3_open(m_store.c_str(), &watcher), SQLITE_OK);
    const auto version = [&] {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(watcher, "PRAGMA data_version", -1, &statement, nullptr);
        sqlite3_step(statement);
        const auto value = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
        return value;
    };
    const auto before = version();
    EXPECT_EQ(Run({"new"}, {"QORVEL_UI="}), 1);
    EXPECT_NE(Err(), "");
    EXPECT_EQ(Run({}, {"QORVEL_UI="}), 1) << "the manager needs a window as well";
    EXPECT_EQ(Run({"edit", "Main"}, {"QORVEL_UI="}), 1);
    EXPECT_EQ(version(), before);
    sqlite3_close(watcher);
    EXPECT_TRUE(Has(SettingsKey(), "Main"));
}

TEST_F(QorvelBinaryTest, StoreFoldersAreMadeForTheirOwnerAloneWhateverTheUmask) {
    // {user, store folder, its mode}: root's store is the system's, read by all.
    std::vector<std::tuple<std::optional<uid_t>, std::string, std::filesystem::perms>> cases;
    if (geteuid() == 0) {
        cases.emplace_back(std::nullopt, m_dir / "system/qorvel", std::filesystem::perms(0755));
        cases.emplace_back(65534, m_dir / "user/data/qorvel", std::filesystem::perms(0700));
        // User 65534 has to reach this folder and make user/data in it.
        std::filesystem::permissions(m_dir.Path(), std::filesystem::perms::all);
    } else {
        cases.emplace_back(std::nullopt, m_dir / "user/data/qorvel", std::filesystem::perms(0700));
    }
    // The child inherits the umask. At 0 nothing is masked from the modes it asks for, so a folder
    // made with loose bits shows them.
    const mode_t umaskBefore = umask(0);
    for (const auto& [user, folder, mode] : cases) {
        SCOPED_TRACE(folder);
        EXPECT_EQ(Run({"--registry", folder + "/registry.sqlite", "list"}, {}, user), 0) << Err();
        // Climbs from the store folder up to the test's own: for user/data/qorvel it checks
        // qorvel, data and user.
        for (auto path = std::filesystem::path(folder); path != m_dir.Path();
             path = path.parent_path()) {
            EXPECT_EQ(std::filesystem::status(path).permissions(), mode) << path;
        }
    }
    umask(umaskBefore);
    EXPECT_EQ(std::filesystem::status(m_dir.Path()).permissions(),
              geteuid() == 0 ? std::filesystem::perms::all : std::filesystem::perms(0700));
}

} // namespace
} // namespace qorvel::host
