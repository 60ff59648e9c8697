// The qorvel program on damaged stores and unbounded or hostile input: every
// command ends with a message and its exit status, never with an abort, a
// stack overflow or memory without bound (this also runs under the sanitizers).
#include "host/ConnectionKeys.h"
#include "host/RegistryStore.h"
#include "host/Subprocess.h"
#include "host/WriteSet.h"
#include "support/ReadFile.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace qorvel::host {
namespace {

using qorvel::test::ReadFile;
using test::Subprocess;

const std::string kQorvel = QORVEL_BINARY_DIR "/host/qorvel";
const std::vector<std::string> kEnvironment = {"QORVEL_UI=", "QORVEL_WBT_KEYBOARD_TYPE=4",
                                               "QORVEL_WBT_KEYBOARD_ID=00000409"};

class HostileInputTest : public ::testing::Test {
protected:
    HostileInputTest() {
        std::ofstream(m_dir / "main.reg")
            << "REGEDIT4\n"
               "[HKEY_LOCAL_MACHINE\\Software\\TAVEK\\Corvane\\Main]\n"
               "\"Host Address\"=\"host\"\n"
               "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\WBT\\Clients\\Registration\\TAVEK\\"
               "Connections\\Main]\n"
               "\"Icon\"=\"0\"\n";
        EXPECT_EQ(Run("@qorvel import " + m_dir / "main.reg"), 0) << Err();
    }

    // Runs a shell command line in which "@qorvel" is the program with this test's store.
    int Run(const std::string& command, std::vector<std::string> environment = kEnvironment) {
        const std::string program = "'" + kQorvel + "' --registry '" + m_store + "'";
        std::string line;
        for (std::size_t at = 0; at < command.size();) {
            if (command.compare(at, 7, "@qorvel") == 0) {
                line += program;
                at += 7;
            } else {
                line += command[at++];
            }
        }
        Subprocess process({"/bin/sh", "-c", line}, {std::move(environment), m_dir / "stderr", {}});
        return process.Wait();
    }
    std::string Err() { return ReadFile(m_dir / "stderr"); }

    // Overwrites every page after the first, which holds the schema, so that the
    // store opens but fails on its first read of a key or value.
    void DamageTheStore() {
        // The store leaves its last commits in the write-ahead log; they go into
        // the file first, so that the damage reaches them.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(m_store.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
        const auto size = std::filesystem::file_size(m_store);
        ASSERT_GT(size, 4096u);
        std::fstream file(m_store, std::ios::in | std::ios::out | std::ios::binary);
        char header[18] = {};
        file.read(header, sizeof header);
        std::size_t pageSize =
            (static_cast<unsigned char>(header[16]) << 8) | static_cast<unsigned char>(header[17]);
        if (pageSize == 1) {
            pageSize = 65536;
        }
        file.seekp(static_cast<std::streamoff>(pageSize));
        const std::string garbage(size - pageSize, '\xA5');
        file.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
        ASSERT_TRUE(file.good());
    }

    qorvel::test::TempDirectory m_dir;
    const std::string m_store = m_dir / "registry.sqlite";
};

TEST_F(HostileInputTest, EveryCommandOnADamagedStoreEndsWithAMessage) {
    DamageTheStore();
    struct Case {
        std::string command;
        std::set<int> statuses; // the wizard's commands may fail before or at the save
        const char* message;
    };
    const std::vector<Case> cases = {
        {"@qorvel list", {2}, "cannot read the registry store"},
        {"@qorvel show Main", {2}, "cannot read the registry store"},
        {"@qorvel export -o out.reg", {2}, "cannot read the registry store"},
        {"@qorvel export Main", {2}, "cannot read the registry store"},
        {"@qorvel import " + m_dir / "main.reg", {3}, "was not imported"},
        {"@qorvel delete Main", {2, 3}, "registry store"},
        {"@qorvel '/d\"Main\"'", {2, 3}, "registry store"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const int status = Run("cd '" + m_dir.Path().string() + "' && " + c.command);
        EXPECT_TRUE(c.statuses.contains(status)) << status << ": " << Err();
        EXPECT_NE(Err().find(c.message), std::string::npos) << Err();
    }
}

TEST_F(HostileInputTest, UnboundedAndHostileInputIsRefusedNamingTheLine) {
    const std::string key = "[HKEY_CURRENT_USER\\\\K]";
    std::string deep = "REGEDIT4\n\n[HKEY_CURRENT_USER";
    for (int i = 0; i < 10000; ++i) {
        deep += "\\a";
    }
    std::ofstream(m_dir / "deep.reg") << deep << "]\n";
    struct Case {
        std::string command;
        int status;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"@qorvel import /dev/zero", 1, "/dev/zero:1: the line is longer than 2097152 bytes"},
        // An endless file of valid lines: one hex value that never ends.
        {"{ printf 'REGEDIT4\\n" + key +
             "\\n\"a\"=hex:\\\\\\n'; yes '00,00,\\'; } | "
             "@qorvel import /dev/stdin",
         1, "the value holds more than 1048576 bytes"},
        {"@qorvel import " + m_dir / "deep.reg", 1, "deep.reg:3: the key HKEY_CURRENT_USER\\a\\a"},
        {"@qorvel import " + m_dir / "deep.reg", 1, "is nested deeper than 512 levels"},
        {"QORVEL_UI=script:/dev/zero @qorvel new", 1,
         "/dev/zero:1: the line is longer than 65536 bytes, the run stops"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(Run(c.command), c.status) << Err();
        EXPECT_NE(Err().find(c.message), std::string::npos) << Err();
    }
    std::string list = "list.txt";
    EXPECT_EQ(Run("cd '" + m_dir.Path().string() + "' && @qorvel list > list.txt"), 0) << Err();
    EXPECT_EQ(ReadFile(m_dir / list), "Main\tdisplay\thost\t\n"); // nothing of the refused files
}

TEST_F(HostileInputTest, ExportAndShowWalkAKeyOfThousandsOfLevelsOnASmallStack) {
    constexpr int kLevels = 2500;
    {
        RegistryStore store(m_store);
        WriteSet writes(store);
        RegistryPath path = SettingsKey().Child("Main");
        for (int i = 0; i < kLevels; ++i) {
            path.Push("d");
        }
        ASSERT_TRUE(writes.CreateKey(path));
        ASSERT_TRUE(writes.SetValue(path, {"bottom", 4, {1, 0, 0, 0}}));
        store.Apply(writes);
    }
    // 256 KiB of stack: far too little for a walk that recurses once a level.
    const std::string cd = "cd '" + m_dir.Path().string() + "' && ulimit -s 256 && ";
    EXPECT_EQ(Run(cd + "@qorvel export Main --utf8 -o out.reg"), 0) << Err();
    const std::string exported = ReadFile(m_dir / "out.reg");
    EXPECT_NE(exported.find("\\d]\r\n\"bottom\"=dword:00000001\r\n"), std::string::npos);
    EXPECT_EQ(Run(cd + "@qorvel show Main > show.txt"), 0) << Err();
    const std::string shown = ReadFile(m_dir / "show.txt");
    EXPECT_NE(shown.find(std::string(kLevels * 2 + 2, ' ') + "bottom = dword:00000001\n"),
              std::string::npos);
}

} // namespace
} // namespace qorvel::host
