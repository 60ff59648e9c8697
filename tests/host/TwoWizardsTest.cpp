// Real qorvel processes with the real wizard on one store: one held in the
// middle of its pages by an event script read from a FIFO while another saves or
// deletes. A call saves only what nobody changed under it, and no two stored
// connections share a Local Port. The same on each back end of the store.
#include "host/ConnectionKeys.h"
#include "host/HostTestUtil.h"
#include "host/PgConnectionString.h"
#include "host/RegFileWriter.h"
#include "host/RegistryStore.h"
#include "host/Subprocess.h"
#include "host/TestStores.h"
#include "host/Utf.h"
#include "host/ValueText.h"
#include "support/ReadFile.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace qorvel::host {
namespace {

using qorvel::test::ReadFile;
using test::NewConnection;
using test::Subprocess;

const std::string kQorvel = QORVEL_BINARY_DIR "/host/qorvel";

// An edit that adds text to the stored host address and finishes.
std::string EditHost(const std::string& added) {
    // End puts the cursor behind the stored text before typing, so "edited" on stored.example
    // gives stored.exampleedited. The Enter keys around it walk through the wizard's pages.
    return "key Enter\nkey Enter\nkey End\ntype " + added + "\nkey Enter\nkey Enter\n";
}

// SQLite's own check of the file; a server checks its own data.
std::string IntegrityCheck(const std::string& store) {
    if (IsPostgresStoreName(store)) {
        return "ok";
    }
    sqlite3* db = nullptr;
    sqlite3_open(store.c_str(), &db);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr);
    std::string result;
    // A sound file yields the single row "ok"; otherwise the rows describe the problems and are
    // joined. If the file cannot be opened or queried, no row comes and the result is empty, which
    // also differs from "ok".
    while (sqlite3_step(statement) == SQLITE_ROW) {
        result += reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return result;
}

// A connection's two trees as .reg text; empty when it is not stored.
std::string Connection(const std::string& store, const std::string& name) {
    const auto opened = test::OpenTestStore(store);
    RegistryStore& reader = *opened;
    // The text serves as a snapshot: a test takes it before and after a step and compares the two
    // for equality.
    std::ostringstream out;
    RegFileWriter writer(out, RegFileWriter::Encoding::Utf8);
    const auto trees = ConnectionTrees(reader, name);
    if (trees.empty()) {
        return {};
    }
    for (const auto& tree : trees) {
        writer.WriteTree(reader, tree);
    }
    return out.str();
}

std::string Utf16FileText(const std::string& path) {
    const std::string bytes = ReadFile(path);
    // Text that does not convert becomes empty, so the caller's search in it fails the test and no
    // bad optional is read.
    const auto units =
        Utf16FromLeBytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    return Utf16ToUtf8(units).value_or("");
}

// Holds one store and at most one held process. A test calls Hold, lets other processes run to
// their end with Run, and then calls Release, which feeds the remaining events and returns the
// exit status. That order fixes which process saves first, so the outcome does not depend on
// timing.
class TwoWizardsTest : public ::testing::TestWithParam<test::Backend> {
protected:
    void SetUp() override { FreshStore(); }
    // An empty store of the test's back end in m_store.
    void FreshStore() {
        if (GetParam() == test::Backend::Sqlite) {
            m_store = m_dir / "registry.sqlite";
            // A test may call this again between its cases; removing a file that is not there is
            // no error.
            std::filesystem::remove(m_store);
            return;
        }
        std::string whyNot;
        auto uri = test::MakePostgresStoreUri(whyNot);
        // The macro returns from this function when there is no URI, so the optional below is read
        // only when it holds one.
        QORVEL_NEED_STORE(uri, whyNot);
        m_store = *uri;
    }
    std::vector<std::string> Environment(const std::string& script) {
        // Every process a test starts shares the dump path and the data folder; Hold watches that
        // dump path to learn how far the held process has come.
        return {"QORVEL_UI=script:" + script, "QORVEL_WBT_KEYBOARD_TYPE=4",
                "QORVEL_UI_DUMP=" + m_dir / "dump", "QORVEL_BUSY_TIMEOUT_MS=20000",
                "XDG_DATA_HOME=" + m_dir / "data"};
    }
    std::unique_ptr<Subprocess> Start(const std::vector<std::string>& args,
                                      const std::string& script, const std::string& err) {
        std::vector<std::string> argv = {kQorvel, "--registry", m_store};
        argv.insert(argv.end(), args.begin(), args.end());
        return std::make_unique<Subprocess>(argv,
                                            Subprocess::Options{Environment(script), err, {}});
    }
    // Runs qorvel to its end with the events of the text.
    int Run(const std::vector<std::string>& args, const std::string& events,
            const std::string& tag = "run") {
        const std::string script = m_dir / (tag + ".events");
        // The temporary stream is closed at the end of this statement, so the whole script is on
        // disk before the process starts.
        std::ofstream(script) << events;
        return Start(args, script, m_dir / (tag + ".err"))->Wait();
    }

    // The held process: its events come through a FIFO, so it waits in the
    // middle of the pages until the test writes more.
    void Hold(const std::vector<std::string>& args) {
        const std::string fifo = m_dir / "held.fifo";
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        m_held = Start(args, fifo, m_dir / "held.err");
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // A nonblocking open for writing fails with ENXIO until somebody has the FIFO open for
        // reading, so success shows that the process has reached its script. A blocking open would
        // hang for good if the process ended before that; here Poll notices it and the test fails
        // with its error output.
        while ((m_fifo = open(fifo.c_str(), O_WRONLY | O_NONBLOCK)) < 0) {
            ASSERT_EQ(errno, ENXIO);
            ASSERT_FALSE(m_held->Poll()) << ReadFile(m_dir / "held.err");
            ASSERT_LT(std::chrono::steady_clock::now(), deadline);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Nonblocking mode was needed only for the open. Without it a later write waits for room
        // in the FIFO and does not fail.
        fcntl(m_fifo, F_SETFL, 0);
        // Once the first page has been shown the wizard has read the store.
        Send("dump\n");
        // The dump is the signal that the held process has handled its first event, so a leftover
        // file of an earlier hold must be gone before this loop. The deadline is shared with the
        // loop above: both have 30 seconds together.
        while (!std::filesystem::exists(m_dir / "dump")) {
            ASSERT_FALSE(m_held->Poll()) << ReadFile(m_dir / "held.err");
            ASSERT_LT(std::chrono::steady_clock::now(), deadline);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    void Send(const std::string& events) {
        ASSERT_EQ(write(m_fifo, events.data(), events.size()), static_cast<ssize_t>(events.size()));
    }
    int Release(const std::string& events) {
        Send(events);
        // Closing the only writing end gives the process an end of file after these last events.
        // The -1 keeps the destructor from closing the number a second time.
        close(m_fifo);
        m_fifo = -1;
        return m_held->Wait();
    }
    // A test that fails early leaves the FIFO open, and it is closed here. The members then go in
    // reverse order, so the held process is killed and reaped before the folder it works in goes
    // away.
    ~TwoWizardsTest() override {
        if (m_fifo >= 0) {
            close(m_fifo);
        }
    }

    qorvel::test::TempDirectory m_dir;
    std::string m_store;
    std::unique_ptr<Subprocess> m_held;
    int m_fifo = -1;
};

int LocalPort(const std::string& store, const std::string& name) {
    const auto reader = test::OpenTestStore(store);
    // The setting is stored as a value that is read back as decimal text; 0 stands for a
    // connection without one.
    const auto value = reader->FindValue(SettingsKey().Child(name), "Local Port");
    return value ? std::stoi(ValueText(*value)) : 0;
}

// The name function makes the back end part of each test's name, ending in Sqlite or Postgres, so
// one can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Backends, TwoWizardsTest,
                         ::testing::Values(test::Backend::Sqlite, test::Backend::Postgres),
                         [](const auto& info) { return test::BackendName(info.param); });

TEST_P(TwoWizardsTest, ACallSavesOnlyWhatNobodyChangedUnderIt) {
    // Each row is one race and the exit status the held call must end with: 1 for a cancelled
    // wizard, 3 when the connection was changed under it, 0 when it saved. Null events stand for
    // the edit script, which is built at run time.
    const struct {
        const char* what;
        bool edit;         // the held call edits "Main", stored before it starts
        bool otherDeletes; // the other process deletes "Main" instead of saving
        const char* otherName;
        const char* heldEvents;
        int heldExit;
    } cases[] = {
        {"cancel after the other saved the same name", false, false, "Main",
         "type Main\nkey Escape\n", 1},
        {"finish after the other saved the same name", false, false, "Main",
         "type Main\nkey Enter\nkey Enter\ntype held.example\nkey Enter\nkey Enter\n", 3},
        {"finish after the other saved a different name", false, false, "Beta",
         "type Main\nkey Enter\nkey Enter\ntype held.example\nkey Enter\nkey Enter\n", 0},
        {"an edit while the other deleted it", true, true, "Main", nullptr, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FreshStore();
        // What an earlier case left would spoil this one: mkfifo fails on an existing path, and an
        // old dump would end Hold's wait before the new process has shown a page.
        std::filesystem::remove(m_dir / "held.fifo");
        std::filesystem::remove(m_dir / "dump");
        // The paths are collected first and removed afterwards, so the folder does not change
        // while the iterator walks it. With them gone, a .reg file found later can only come from
        // this case.
        std::vector<std::filesystem::path> kept;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_dir.Path())) {
            if (entry.path().extension() == ".reg") {
                kept.push_back(entry.path());
            }
        }
        for (const auto& file : kept) {
            std::filesystem::remove(file);
        }
        // The connection is stored before the hold, so the held edit starts from stored.example
        // and the deletion then happens under it.
        if (c.edit) {
            ASSERT_EQ(Run({"new"}, NewConnection("Main", "stored.example")), 0)
                << ReadFile(m_dir / "run.err");
        }
        // From here the held wizard has read the store but not finished; everything the other
        // process does falls between its reading and its saving.
        Hold(c.edit ? std::vector<std::string>{"edit", "Main"} : std::vector<std::string>{"new"});
        if (c.otherDeletes) {
            ASSERT_EQ(Run({"delete", c.otherName}, ""), 0) << ReadFile(m_dir / "run.err");
        } else {
            ASSERT_EQ(Run({"new"}, NewConnection(c.otherName, "other.example")), 0)
                << ReadFile(m_dir / "run.err");
        }
        // Taken after the other process has ended. When that one deleted the connection the text
        // is empty, and the comparison after the release then proves that the held call did not
        // bring it back.
        const std::string other = Connection(m_store, c.otherName);
        const std::string events = c.heldEvents ? c.heldEvents : EditHost("edited");
        EXPECT_EQ(Release(events), c.heldExit) << ReadFile(m_dir / "held.err");

        EXPECT_EQ(IntegrityCheck(m_store), "ok");
        EXPECT_EQ(Connection(m_store, c.otherName), other) << "the other process's connection";
        const std::string err = ReadFile(m_dir / "held.err");
        // A refused save must name the connection and point to a .reg file with the user's input,
        // so that the work typed into the wizard is not lost.
        if (c.heldExit == 3) {
            EXPECT_NE(err.find("another process changed connection \"Main\" while the wizard ran; "
                               "nothing was saved"),
                      std::string::npos)
                << err;
            std::smatch file;
            // The path is taken as the run of characters without blanks between "in " and the next
            // space, so the test folder's path must not contain blanks.
            ASSERT_TRUE(std::regex_search(err, file, std::regex(R"(in (\S+\.reg) )"))) << err;
            const std::string kept = Utf16FileText(file[1]);
            // The file must hold the held call's own version: the edited address after a deletion,
            // held.example when a new connection met a taken name.
            EXPECT_NE(kept.find(c.edit ? "stored.exampleedited" : "held.example"),
                      std::string::npos)
                << kept;
        }
        if (c.heldExit == 0) {
            EXPECT_NE(Connection(m_store, "Main").find("held.example"), std::string::npos);
            // Both wizards ran at the same time on the same store, which is how they could have
            // picked the same port.
            EXPECT_NE(LocalPort(m_store, "Main"), LocalPort(m_store, c.otherName));
        }
    }
}

TEST_P(TwoWizardsTest, EightProcessesSavingAtOnceGetDistinctPorts) {
    constexpr int kProcesses = 8;
    constexpr int kRounds = 10;
    std::set<std::string> names;
    for (int round = 0; round < kRounds; ++round) {
        // All eight processes of a round are started before any is waited for, so their saves
        // overlap. Ten rounds give 80 connections, and each round after the first meets ports
        // already taken.
        std::vector<std::unique_ptr<Subprocess>> running;
        for (int p = 0; p < kProcesses; ++p) {
            // Process and round together make the name unique, as in P3C7, so no save fails for a
            // taken name and the script and error files stay apart.
            const std::string name = "P" + std::to_string(p) + "C" + std::to_string(round);
            names.insert(name);
            const std::string script = m_dir / (name + ".events");
            std::ofstream(script) << NewConnection(name, "h" + name);
            running.push_back(Start({"new"}, script, m_dir / (name + ".err")));
        }
        for (int p = 0; p < kProcesses; ++p) {
            const std::string name = "P" + std::to_string(p) + "C" + std::to_string(round);
            EXPECT_EQ(running[static_cast<std::size_t>(p)]->Wait(), 0)
                << name << ": " << ReadFile(m_dir / (name + ".err"));
        }
    }
    EXPECT_EQ(IntegrityCheck(m_store), "ok");
    const auto opened = test::OpenTestStore(m_store);
    RegistryStore& reader = *opened;
    std::set<int> ports;
    for (const auto& name : names) {
        // A connection without subkeys counts as saved only in part, so each one is checked and
        // not just the number of names.
        const auto stored = reader.SubkeyNames(SettingsKey().Child(name));
        EXPECT_FALSE(stored.empty()) << name << " was not saved whole";
        ports.insert(LocalPort(m_store, name));
    }
    // The equal count shows that nothing besides the 80 names was stored.
    EXPECT_EQ(reader.SubkeyNames(SettingsKey()).size(), names.size());
    // A set drops duplicates, so two connections on one port would leave 79 ports for 80 names.
    EXPECT_EQ(ports.size(), names.size()) << "connections share a Local Port";
}

} // namespace
} // namespace qorvel::host
