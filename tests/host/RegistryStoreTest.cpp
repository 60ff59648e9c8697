// The SQLite store: what it refuses to open, what survives reopening, and how a
// busy store leaves a write set unapplied.
#include "host/RegistryStore.h"
#include "host/HostTestUtil.h"
#include "host/StoreError.h"
#include "host/StoreWriter.h"
#include "host/ValueText.h"
#include "host/WriteSet.h"
#include "support/ReadFile.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sys/stat.h>

namespace qorvel::host {
namespace {

// Text that does not parse makes value() throw, so a mistyped path fails the test at once instead
// of testing some other key.
RegistryPath Path(const std::string& text) {
    return RegistryPath::Parse(text).value();
}

using qorvel::test::ReadFile;

// A raw SQLite connection of the test's own, to look at or hold the file.
class RawConnection {
public:
    // sqlite3_open also makes a missing file, which the cases that build a foreign database count
    // on.
    explicit RawConnection(const std::string& path) { sqlite3_open(path.c_str(), &m_db); }
    // Closing also rolls back a transaction left open, so a lock taken through this connection
    // cannot outlive the object.
    ~RawConnection() { sqlite3_close(m_db); }
    // Runs several statements split by semicolons, stops at the first that fails and returns its
    // SQLite code. No busy timeout is set here, so a locked file is reported at once.
    int Exec(const std::string& sql) {
        return sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr);
    }
    // Gives the first column of the first row, or an empty string when the query yields no row.
    std::string Text(const std::string& sql) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(m_db, sql.c_str(), -1, &statement, nullptr);
        std::string text;
        if (sqlite3_step(statement) == SQLITE_ROW) {
            // The pointer belongs to the statement and dies with sqlite3_finalize, so the text is
            // copied into a string first.
            text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        }
        sqlite3_finalize(statement);
        return text;
    }

private:
    sqlite3* m_db = nullptr;
};

// Fills writes with keys and values of every kind the store must keep exactly.
void AddSampleTree(WriteSet& writes) {
    const auto key = Path("HKEY_LOCAL_MACHINE\\Software\\TAVEK\\Corvane\\Main");
    // Only the deepest key is created; the values set on Main below need CreateKey to have made
    // the parents on the way. A failed ASSERT here leaves this helper only, so the calling test is
    // marked failed but runs on.
    ASSERT_TRUE(writes.CreateKey(key.Child("Display Setting").Child("Convert Codes")));
    ASSERT_TRUE(writes.CreateKey(Path("HKEY_CLASSES_ROOT\\Empty Key")));
    ASSERT_TRUE(writes.SetValue(key, {"Host Address", kRegText, test::Utf16Z("host.example")}));
    ASSERT_TRUE(writes.SetValue(key, {"Binary", kRegBinary, {0, 1, 0, 0xFF}}));
    ASSERT_TRUE(writes.SetValue(key, {"Number", kRegNumber, {0x2A, 0, 0, 0}}));
    ASSERT_TRUE(writes.SetValue(key, {"Multi", 7, test::Utf16Z("a")}));
    ASSERT_TRUE(writes.SetValue(key, {"Nothing", kRegText, {}}));
    ASSERT_TRUE(writes.SetValue(key, {"", kRegText, test::Utf16Z("default")}));
    // Data that is almost one UTF-16 text, which the store keeps in another form.
    const struct {
        const char* name;
        // Bytes are UTF-16 units, low byte first. Odd has three bytes, so half a unit is left
        // over; Unended lacks the closing NUL; 0x00 0xD8 is the unpaired surrogate D800. In the
        // last entry D801 DC00 pair up to U+10400, followed by U+2603 and a NUL.
        std::vector<std::uint8_t> data;
    } nearlyText[] = {
        {"Odd", {'a', 0, 0}},
        {"Unended", {'a', 0}},
        {"Inner NUL", {'a', 0, 0, 0, 'b', 0, 0, 0}},
        {"Lone surrogate", {0x00, 0xD8, 0, 0}},
        {"Just NUL", {0, 0}},
        {"Beyond U+FFFF", {0x01, 0xD8, 0x00, 0xDC, 0x03, 0x26, 0, 0}},
    };
    for (const auto& v : nearlyText) {
        ASSERT_TRUE(writes.SetValue(key, {v.name, kRegText, v.data}));
    }
    // No CreateKey comes first: a root takes values without being made. The data has no closing
    // NUL, so this one must also keep its exact bytes.
    ASSERT_TRUE(writes.SetValue(Path("HKEY_CURRENT_USER"), {"OnRoot", kRegText, {'x', 0}}));
}

TEST(RegistryStoreTest, KeepsTypesBytesAndCaseAcrossReopening) {
    qorvel::test::TempDirectory dir;
    std::string expected;
    {
        RegistryStore store(dir / "r.sqlite");
        WriteSet writes(store);
        AddSampleTree(writes);
        // The expected dump is taken from the write set before it is applied, so the test also
        // checks that pending writes read the same as stored ones.
        expected = test::DumpRegistry(writes);
        store.Apply(writes);
    }
    // The first store is closed by the end of its block, so what is read here can only come from
    // the disk.
    RegistryStore reopened(dir / "r.sqlite");
    EXPECT_EQ(test::DumpRegistry(reopened), expected);
    // Two empty dumps would be equal as well; finding a key in its original case shows that the
    // dump holds the tree.
    EXPECT_NE(expected.find("[HKEY_LOCAL_MACHINE\\Software\\TAVEK\\Corvane\\Main\\Display Setting"),
              std::string::npos);
}

TEST(RegistryStoreTest, UsesAWriteAheadLog) {
    qorvel::test::TempDirectory dir;
    RegistryStore store(dir / "r.sqlite");
    RawConnection raw(dir / "r.sqlite");
    // WAL mode is recorded in the database file, so a connection that never set it reports it too.
    EXPECT_EQ(raw.Text("PRAGMA journal_mode"), "wal");
}

// Every start reads the log back whole: a store just made and a run that wrote
// nothing leave it empty; a writer leaves its commit there, not waiting for the disk.
TEST(RegistryStoreTest, OnlyAWriterLeavesALogForTheNextStartToRead) {
    qorvel::test::TempDirectory dir;
    const std::string path = dir / "r.sqlite";
    // A missing log counts as an empty one, since the next start has nothing to read back in
    // either case.
    const auto logBytes = [&] {
        struct stat status {};
        return stat((path + "-wal").c_str(), &status) == 0 ? status.st_size : off_t{0};
    };
    { RegistryStore made(path); }
    EXPECT_EQ(logBytes(), 0) << "made";
    {
        RegistryStore writer(path);
        WriteSet writes(writer);
        AddSampleTree(writes);
        writer.Apply(writes);
    }
    // SQLite by default moves the log into the database and deletes it when the last connection
    // closes, so a size above zero shows that the store leaves it there on purpose.
    EXPECT_GT(logBytes(), 0) << "written";
    std::string dump;
    {
        RegistryStore reader(path);
        dump = test::DumpRegistry(reader);
    }
    EXPECT_EQ(logBytes(), 0) << "read";
    // An empty log could also mean a lost commit. Reading the same tree once more shows that its
    // content went into the database file.
    RegistryStore reopened(path);
    EXPECT_EQ(test::DumpRegistry(reopened), dump);
}

TEST(RegistryStoreTest, RefusesFilesThatAreNoRegistryStoreAndLeavesThemAlone) {
    qorvel::test::TempDirectory dir;
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
    };
    const std::vector<Case> cases = {
        {"text file",
         [](const std::string& path) {
             // The unnamed stream is destroyed at the end of this statement, which flushes and
             // closes the file before the store opens it.
             std::ofstream(path) << std::string(4096, 'x') << "not a database\n";
         }},
        {"other database",
         [](const std::string& path) {
             RawConnection raw(path);
             raw.Exec("CREATE TABLE people(name TEXT); INSERT INTO people VALUES('Ann')");
         }},
        {"other schema version",
         [](const std::string& path) {
             RawConnection raw(path);
             // Setting the version writes a valid database without any tables, so the number is
             // all that tells it from an empty one.
             raw.Exec("PRAGMA user_version = 7");
         }},
        {"directory", [](const std::string& path) { std::filesystem::create_directory(path); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir / c.name;
        c.make(path);
        const std::string before = std::filesystem::is_regular_file(path) ? ReadFile(path) : "";
        EXPECT_THROW(RegistryStore store(path), StoreError);
        if (std::filesystem::is_regular_file(path)) {
            // Comparing every byte catches even a changed header, such as a switch of the journal
            // mode made before the file was refused.
            EXPECT_EQ(ReadFile(path), before);
        }
    }
}

TEST(RegistryStoreTest, ABusyStoreAppliesNothingAndTheSameWritesApplyLater) {
    qorvel::test::TempDirectory dir;
    // The second argument keeps the wait for a busy store short, so that the refusal below comes
    // quickly.
    RegistryStore store(dir / "r.sqlite", 50);
    WriteSet writes(store);
    AddSampleTree(writes);
    const std::string expected = test::DumpRegistry(writes);
    const std::string empty = test::DumpRegistry(store);
    {
        RawConnection holder(dir / "r.sqlite");
        // BEGIN IMMEDIATE takes the write lock without changing anything, so Apply finds the store
        // held although there is nothing new in it.
        ASSERT_EQ(holder.Exec("BEGIN IMMEDIATE"), SQLITE_OK);
        try {
            store.Apply(writes);
            ADD_FAILURE() << "applied while another connection held the store";
        } catch (const StoreError& error) {
            EXPECT_EQ(error.GetKind(), StoreError::Kind::Busy);
        }
        EXPECT_EQ(store.CommitCount(), 0);
        holder.Exec("ROLLBACK");
    }
    EXPECT_EQ(test::DumpRegistry(store), empty);
    // The same write set is applied again without being refilled, so a refused Apply must leave
    // its contents intact.
    store.Apply(writes);
    EXPECT_EQ(test::DumpRegistry(store), expected);
    EXPECT_EQ(store.CommitCount(), 1);
}

// A key's values wait in memory and reach their row later: a write that fails on
// the way, theirs or another, fails the transaction, and nothing of it reaches
// the next one.
TEST(RegistryStoreTest, AWriteThatFailsLeavesNothingOfItsTransactionBehind) {
    qorvel::test::TempDirectory dir;
    RegistryStore store(dir / "r.sqlite");
    const std::string empty = test::DumpRegistry(store);
    RawConnection raw(dir / "r.sqlite");
    // A key named so, or a key's packed values holding a value named so.
    ASSERT_EQ(raw.Exec("CREATE TRIGGER refuse_keys BEFORE INSERT ON keys WHEN NEW.name = "
                       "'Refused' BEGIN SELECT RAISE(ABORT, 'refused'); END;"
                       "CREATE TRIGGER refuse_vals BEFORE INSERT ON vals WHEN "
                       "instr(NEW.data, CAST('Refused' AS BLOB)) > 0 BEGIN "
                       "SELECT RAISE(ABORT, 'refused'); END;"),
              SQLITE_OK);
    const auto key = Path("HKEY_CURRENT_USER\\Software\\Many");
    for (const bool refusedKey : {false, true}) {
        for (const int count : {3, 200}) {
            SCOPED_TRACE(std::to_string(count) +
                         (refusedKey ? " values, a refused key" : " values, a refused value"));
            auto writer = store.BeginWrite();
            ASSERT_TRUE(writer->CreateKey(key));
            for (int i = 0; i < count; ++i) {
                ASSERT_TRUE(writer->SetValue(key, TextValue("v" + std::to_string(i), "x")));
            }
            try {
                // The refusal may surface in this call, in the next one or only in Commit, so all
                // three share one try block and the results of the calls are not asserted.
                if (refusedKey) {
                    writer->CreateKey(key.Child("Refused"));
                } else {
                    writer->SetValue(key, TextValue("Refused", "x"));
                }
                writer->SetValue(key, TextValue("After", "x"));
                writer->Commit();
                ADD_FAILURE() << "a refused write was committed";
            } catch (const StoreError& error) {
                // RAISE passes its text on as SQLite's error message, so this tells the trigger's
                // refusal from some other store error.
                EXPECT_NE(std::string(error.what()).find("refused"), std::string::npos);
            }
            // Destroying the writer without a commit ends its transaction; the dump must then show
            // nothing, and the next round can begin a new one.
            writer.reset();
            EXPECT_EQ(test::DumpRegistry(store), empty);
        }
    }
    // The triggers are still in place but match nothing here. The same store object must work on
    // after four failed transactions, and none of them may show in the dump or the commit count.
    WriteSet writes(store);
    ASSERT_TRUE(writes.CreateKey(key));
    ASSERT_TRUE(writes.SetValue(key, TextValue("Later", "y")));
    const std::string expected = test::DumpRegistry(writes);
    store.Apply(writes);
    EXPECT_EQ(test::DumpRegistry(store), expected);
    EXPECT_EQ(store.CommitCount(), 1);
}

// Keys made in one transaction wait to be written some at a time; until then
// the transaction finds them, lists them and deletes them as written ones.
TEST(RegistryStoreTest, KeysMadeInOneTransactionAreSeenBeforeTheyAreWritten) {
    qorvel::test::TempDirectory dir;
    RegistryStore store(dir / "r.sqlite");
    const auto many = Path("HKEY_CURRENT_USER\\Software\\Many");
    {
        auto writer = store.BeginWrite();
        for (int i = 0; i < 100; ++i) {
            const auto key = many.Child("Key " + std::to_string(i)).Child("Below");
            ASSERT_TRUE(writer->CreateKey(key));
            ASSERT_TRUE(writer->SetValue(key, TextValue("v", std::to_string(i))));
            // The lookup ignores case but returns the name as it was created: asking for KEY 7
            // gives Key 7.
            EXPECT_EQ(writer->FindKey(many.Child("KEY " + std::to_string(i))),
                      "Key " + std::to_string(i));
        }
        EXPECT_EQ(writer->SubkeyNames(many).size(), 100u);
        // Deleting takes the keys below along, so Below must be gone as well, whether or not it
        // has reached its row yet.
        ASSERT_TRUE(writer->DeleteKey(many.Child("key 10")));
        EXPECT_FALSE(writer->FindKey(many.Child("Key 10").Child("Below")));
        // Made anew under the same name in the same transaction, the key must end up with its new
        // value, not with the 10 it held before the deletion.
        ASSERT_TRUE(writer->CreateKey(many.Child("Key 10").Child("Below")));
        ASSERT_TRUE(writer->SetValue(many.Child("Key 10").Child("Below"), TextValue("v", "again")));
        ASSERT_TRUE(writer->CreateKey(many.Child("Key 100")));
        writer->Commit();
    }
    RegistryStore reopened(dir / "r.sqlite");
    // 100 keys, less Key 10, plus Key 10 again and Key 100, make 101.
    EXPECT_EQ(reopened.SubkeyNames(many).size(), 101u);
    for (const auto& [name, text] : std::vector<std::pair<std::string, std::string>>{
             {"Key 0", "0"}, {"Key 10", "again"}, {"Key 31", "31"}, {"Key 99", "99"}}) {
        const auto value = reopened.FindValue(many.Child(name).Child("below"), "V");
        ASSERT_TRUE(value) << name;
        EXPECT_EQ(ValueText(*value), text) << name;
    }
}

// A write transaction that reads the values of a large stored key one by one
// finds each (in any case), misses the absent ones, and sees its own changes
// among them, as it does on a small key.
TEST(RegistryStoreTest, AWriteReadsAndChangesTheValuesOfALargeKeyOneByOne) {
    qorvel::test::TempDirectory dir;
    RegistryStore store(dir / "r.sqlite");
    const auto key = Path("HKEY_CURRENT_USER\\Software\\Large");
    constexpr int kCount = 3000;
    {
        // The values are committed first, so that the second transaction starts from a stored key
        // and not from values it still holds itself.
        auto writer = store.BeginWrite();
        ASSERT_TRUE(writer->CreateKey(key));
        for (int i = 0; i < kCount; ++i) {
            ASSERT_TRUE(writer->SetValue(key, TextValue("Value " + std::to_string(i), "text")));
        }
        writer->Commit();
    }
    {
        auto writer = store.BeginWrite();
        for (int i = 0; i < kCount; ++i) {
            const auto found = writer->FindValue(key, "VALUE " + std::to_string(i));
            ASSERT_TRUE(found) << i;
            EXPECT_EQ(found->name, "Value " + std::to_string(i));
        }
        // Names run from Value 0 to Value 2999, so Value 3000 is the first that is absent.
        EXPECT_FALSE(writer->FindValue(key, "Value " + std::to_string(kCount)));
        ASSERT_TRUE(writer->DeleteValue(key, "value 7"));
        ASSERT_TRUE(writer->SetValue(key, TextValue("Value 8", "changed")));
        EXPECT_FALSE(writer->FindValue(key, "Value 7"));
        EXPECT_EQ(ValueText(*writer->FindValue(key, "value 8")), "changed");
        writer->Commit();
    }
    RegistryStore reopened(dir / "r.sqlite");
    const auto values = reopened.Values(key);
    ASSERT_EQ(values.size(), static_cast<std::size_t>(kCount - 1));
    // Values keep the order they were first set in. With Value 7 gone, 0 to 6 fill the first seven
    // places and Value 8 moves up to index 7; had its change re-added it at the end, Value 9 would
    // stand here.
    EXPECT_EQ(values[7].name, "Value 8");
    EXPECT_EQ(ValueText(values[7]), "changed");
    EXPECT_FALSE(reopened.FindValue(key, "Value 7"));
}

} // namespace
} // namespace qorvel::host
