// The blocks that list the children of keys with many agree with the keys
// table after every commit (keys made in any order and case, deleted one by one
// and with their trees, listed values changed, a transaction given up), and a
// store read through them reads as it does without them. A version 4 store
// gets them with its first write; a change of the case table makes them anew.
#include "host/ConnectionKeys.h"
#include "host/ListingReader.h"
#include "host/OldStoreForms.h"
#include "host/RegistryStore.h"
#include "host/SqliteBackend.h"
#include "host/SqliteListings.h"
#include "host/StoreError.h"
#include "host/StoreWriter.h"
#include "host/ValueText.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace qorvel::host {
namespace {

// Drives the store's own writer over a registry file in a temporary directory, then opens the file
// with a plain SQLite connection and compares the rows of listings with those of keys. The helpers
// build on each other: AddRange and DeleteRange make steps, CommitStep runs one as a transaction,
// ExpectListingsMatchKeys checks the blocks, and ReadChildren compares what the store reads with a
// copy that has no blocks. CommitStep closes the store before the checks, so they see only what
// reached the file. The last two tests need no store: they give bytes in memory to ListingReader.
const std::vector<std::string> kListedNames = {"Local Port", "Host Address", "Port Number"};

// Two digits for each byte, so different blobs never give the same text: {1, 2, 3} becomes
// "010203". The checks pass both the table's blobs and the decoded entries through here, which
// makes them comparable as strings.
std::string Hex(std::span<const std::uint8_t> bytes) {
    std::string text;
    for (const auto byte : bytes) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02x", byte);
        text += digits;
    }
    return text;
}

// An open SQLite connection of the test's own, on the store file.
class RawStore {
public:
    explicit RawStore(const std::string& path) { sqlite3_open(path.c_str(), &m_db); }
    ~RawStore() { sqlite3_close(m_db); }
    // The handle has one owner; a copy would close it a second time.
    RawStore(const RawStore&) = delete;
    RawStore& operator=(const RawStore&) = delete;

    // Each row of the query, its columns as text (blobs in hex), one line a row.
    std::vector<std::string> Rows(const std::string& sql, std::int64_t parameter = 0) {
        std::vector<std::string> rows;
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(m_db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK)
            << sqlite3_errmsg(m_db);
        // Queries without a parameter come through here too: SQLite then answers the bind with a
        // range error, which is ignored, and the query runs as it stands.
        sqlite3_bind_int64(statement, 1, parameter);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            std::string row;
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                // The bar between columns is part of the contract with ExpectListingsMatchKeys,
                // which builds its entries in the same form to compare them with these rows.
                row += i == 0 ? "" : "|";
                // A NULL column and an empty blob both add nothing to the row. A key whose listed
                // column is NULL therefore compares equal to a block entry with no listed bytes.
                if (sqlite3_column_type(statement, i) == SQLITE_BLOB) {
                    const auto* data =
                        static_cast<const std::uint8_t*>(sqlite3_column_blob(statement, i));
                    row +=
                        Hex({data, static_cast<std::size_t>(sqlite3_column_bytes(statement, i))});
                } else if (const auto* text = sqlite3_column_text(statement, i)) {
                    row += reinterpret_cast<const char*>(text);
                }
            }
            rows.push_back(row);
        }
        // Must come before the connection closes, as sqlite3_close refuses a connection that still
        // has statements.
        sqlite3_finalize(statement);
        return rows;
    }

    void Exec(const std::string& sql) {
        // Takes several statements parted by semicolons. A failing ASSERT returns from this method
        // only, so the calling test goes on with the failure recorded.
        ASSERT_EQ(sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(m_db);
    }

private:
    sqlite3* m_db = nullptr;
};

// Every key with many children has blocks; every key with blocks has in them
// exactly its children as keys holds them, in folded order, each in the block
// its folded name belongs to. Returns how many blocks there are.
std::size_t ExpectListingsMatchKeys(const std::string& path) {
    RawStore raw(path);
    // Only keys at or above the threshold must have blocks. A key below it may still have some,
    // for instance after deletions, so the blocks are checked from the listings table and not from
    // this result.
    const auto many = raw.Rows("SELECT parent FROM keys WHERE parent <> 0 GROUP BY parent "
                               "HAVING count(*) >= " +
                               std::to_string(SqliteListings::kChildren));
    const auto listed = raw.Rows("SELECT DISTINCT parent FROM listings ORDER BY parent");
    for (const auto& parent : many) {
        EXPECT_NE(std::find(listed.begin(), listed.end(), parent), listed.end())
            << "key " << parent << " has many children and no blocks";
    }
    std::size_t blocks = 0;
    for (const auto& parentText : listed) {
        SCOPED_TRACE("key " + parentText);
        const std::int64_t parent = std::stoll(parentText);
        // The order of the columns, id, fold, name, listed, has to stay that of the entries put
        // together below.
        const auto expected = raw.Rows(
            "SELECT id, fold, name, listed FROM keys WHERE parent = ?1 ORDER BY fold", parent);
        // Rows would turn the data column into hex, and ListingReader needs the bytes themselves,
        // so the blocks are read with a statement of their own.
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "SELECT first, data FROM listings WHERE parent = ?1 ORDER BY first",
                           -1, &statement, nullptr);
        sqlite3_bind_int64(statement, 1, parent);
        std::vector<std::string> firsts;
        std::vector<std::vector<std::string>> entries;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            // SQLite's column pointers hold only until the next step, so the block's first name
            // and the parts of its entries are copied into strings within the loop.
            firsts.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
            const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement, 1));
            ListingReader reader(
                {data, static_cast<std::size_t>(sqlite3_column_bytes(statement, 1))});
            ListingEntry entry;
            // A block without entries gets its empty vector as well, which keeps entries[b] and
            // firsts[b] talking of the same block.
            auto& block = entries.emplace_back();
            while (reader.Next(entry)) {
                block.push_back(std::to_string(entry.id) + "|" + std::string(entry.fold) + "|" +
                                std::string(entry.name) + "|" + Hex(entry.listed));
                // The lower bound is inclusive: a child whose folded name equals the block's first
                // name belongs to that block.
                EXPECT_GE(std::string(entry.fold), firsts.back()) << "below its block";
            }
        }
        sqlite3_finalize(statement);
        sqlite3_close(db);
        // The first block has to start at the empty name so that a child sorting before all the
        // others still has a block to go to. Without it the remaining checks of this key are
        // skipped and its blocks are not counted.
        if (firsts.empty() || !firsts.front().empty()) {
            ADD_FAILURE() << "the first block starts at the empty name";
            continue;
        }
        std::vector<std::string> all;
        for (std::size_t b = 0; b < entries.size(); ++b) {
            for (const auto& entry : entries[b]) {
                if (b + 1 < firsts.size()) {
                    // Cuts the second column out of the joined entry: "7|C0005|C0005|0a" gives
                    // "C0005" in two steps. This relies on folded names without a bar, which holds
                    // for the names these tests make.
                    const std::string fold = entry.substr(entry.find('|') + 1);
                    EXPECT_LT(fold.substr(0, fold.find('|')), firsts[b + 1]) << "past its block";
                }
                // Joining the blocks in order makes the one comparison below cover several faults:
                // a child missing, one held by two blocks, one out of order, or an entry with a
                // stale id, name or listed value.
                all.push_back(entry);
            }
        }
        EXPECT_EQ(all, expected);
        blocks += firsts.size();
    }
    return blocks;
}

// The names and listed values of the key's children, as the store reads them.
std::string ReadChildren(const std::string& path, const RegistryPath& key) {
    // Read only, because the tests call this on version 4 stores and then check that the version
    // is still 4.
    RegistryStore store(path, RegistryStore::kDefaultBusyTimeoutMs,
                        RegistryStore::Access::ReadOnly);
    const RegistryStore::Reading reading(store);
    std::string text;
    for (const auto& name : store.SubkeyNames(key)) {
        text += name + ",";
    }
    text += '\n';
    for (const auto& row : store.SubkeysWithValues(key, kListedNames)) {
        text += row.name + ":";
        for (const auto& value : row.values) {
            text += value ? " " + value->name + "=" + ValueText(*value) : " -";
        }
        text += '\n';
    }
    return text;
}

// The same read of a copy of the store without its blocks, as the keys table
// alone lists them.
std::string ReadChildrenWithoutBlocks(const std::string& path, const RegistryPath& key,
                                      const qorvel::test::TempDirectory& dir) {
    const std::string copy = dir / "without-blocks.sqlite";
    {
        // Moves what is still in the write-ahead log into the main file, since only the main file
        // is copied. The scope closes the connection before the copy is made.
        RawStore raw(path);
        raw.Exec("PRAGMA wal_checkpoint(TRUNCATE)");
    }
    std::filesystem::copy_file(path, copy, std::filesystem::copy_options::overwrite_existing);
    // The copy has the same name each time within a test, so a log left by the copy before could
    // be applied to the new file. Removing a file that does not exist is no error.
    std::filesystem::remove(copy + "-wal");
    test::ConvertToVersion4(copy);
    return ReadChildren(copy, key);
}

using Step = std::function<void(StoreWriter&)>;

// Padding to four digits makes the order of the names that of the numbers, so a range of numbers
// is an unbroken run in the listing: C0099 comes right before C0100. This holds up to 9999; the
// tests stay below 2400.
std::string Name(int i) {
    char name[16];
    std::snprintf(name, sizeof name, "C%04d", i);
    return name;
}

// A connection with its listed values and a key below it.
void AddConnection(StoreWriter& writer, const std::string& name, int port) {
    const RegistryPath key = SettingsKey().Child(name);
    // Making the lower key makes the connection's key on the way, which the values below are then
    // set on.
    writer.CreateKey(key.Child("Display Setting"));
    writer.SetValue(key, TextValue("Local Port", std::to_string(port)));
    writer.SetValue(key, TextValue("Host Address", name + ".example"));
    // Not one of kListedNames, so ReadChildren does not show it.
    writer.SetValue(key, TextValue("Screen Size", "1"));
}

// The end is not included: AddRange(0, 80) makes C0000 to C0079, with ports 35600 to 35679. The
// bounds are captured by value because the step runs after this function has returned.
Step AddRange(int from, int to) {
    return [=](StoreWriter& writer) {
        for (int i = from; i < to; ++i) {
            AddConnection(writer, Name(i), 35600 + i);
        }
    };
}

// Also leaves out its end. Each key goes with the "Display Setting" key that AddConnection made
// below it.
Step DeleteRange(int from, int to) {
    return [=](StoreWriter& writer) {
        for (int i = from; i < to; ++i) {
            writer.DeleteKey(SettingsKey().Child(Name(i)));
        }
    };
}

// One write transaction of the store, committed.
void CommitStep(const std::string& path, const Step& step) {
    // A new store for each step, so nothing held in memory carries over from one commit to the
    // next and the blocks must be kept up from the file alone.
    RegistryStore store(path);
    auto writer = store.BeginWrite();
    step(*writer);
    writer->Commit();
}

TEST(ListingsTest, BlocksAgreeWithTheKeysAfterEveryCommit) {
    // The first case stops one child short of this count and then adds that one, so the second
    // commit is the first after which ExpectListingsMatchKeys demands blocks.
    const int many = static_cast<int>(SqliteListings::kChildren);
    const struct {
        const char* what;
        // Each step is a transaction of its own; changes meant to meet in one commit have to be in
        // the same step.
        std::vector<Step> commits;
    } cases[] = {
        {"a key grows past the threshold in a commit of one",
         {AddRange(0, many - 1), AddRange(many - 1, many)}},
        {"a key made with many children at once", {AddRange(0, 700)}},
        {"children added before the first, between the others and after the last, in any case",
         {AddRange(100, 200),
          [](StoreWriter& writer) {
              // Around the existing C0100 to C0199: "A" and "C0099" sort before them, the two
              // C0150 names between C0150 and C0151, and "c0200" and the others after them.
              for (const std::string name :
                   {"A", "c0150x", "C0150Y", "zz", "Zürich", "ä", "C0099", "c0200"}) {
                  AddConnection(writer, name, 1);
              }
          }}},
        {"blocks split as children come in commits of a few",
         {AddRange(0, 80), AddRange(500, 700), AddRange(80, 300), AddRange(300, 500),
          AddRange(700, 900)}},
        {"children deleted: whole blocks emptied, the first block too",
         {AddRange(0, 600), DeleteRange(0, 150), DeleteRange(300, 450), DeleteRange(590, 600)}},
        {"every child deleted, then others made",
         {AddRange(0, 100), DeleteRange(0, 100), AddRange(200, 210)}},
        {"listed values changed, deleted and written again; other values changed",
         {AddRange(0, 200),
          [](StoreWriter& writer) {
              // Touches C0000, C0007 and so on to C0196, giving names in another case than they
              // were written with. C0003 and C0008, changed after the loop, are not among these.
              for (int i = 0; i < 200; i += 7) {
                  const RegistryPath key = SettingsKey().Child(Name(i));
                  writer.SetValue(key, TextValue("local port", "1"));
                  writer.DeleteValue(key, "Host Address");
                  writer.SetValue(key, TextValue("Screen Size", "2"));
              }
              // AddConnection writes no Port Number, so this adds a listed value where the others
              // change or remove one.
              writer.SetValue(SettingsKey().Child(Name(3)), TextValue("Port Number", "992"));
              writer.DeleteValue(SettingsKey().Child(Name(8)), "LOCAL PORT");
          }}},
        {"a key deleted and made again in one commit",
         {AddRange(0, 100),
          [](StoreWriter& writer) {
              // The key made again differs from the deleted one only in case, so its entry takes
              // the same place in the listing but must carry the new key's id and name.
              writer.DeleteKey(SettingsKey().Child(Name(50)));
              AddConnection(writer, "c0050", 7);
              // C0150 lies outside the range made before, so it exists only within this
              // transaction and must leave no entry behind.
              AddConnection(writer, Name(150), 8);
              writer.DeleteKey(SettingsKey().Child(Name(150)));
          }}},
        {"many changes in one commit", {AddRange(0, 300), DeleteRange(0, 290), AddRange(400, 700)}},
        {"trees holding keys with blocks deleted",
         {AddRange(0, 100),
          [](StoreWriter& writer) {
              // Gives a key two levels below the settings a long listing of its own, so that the
              // next steps delete a tree with listings at more than one level.
              for (int i = 0; i < 70; ++i) {
                  writer.CreateKey(SettingsKey().Child(Name(5)).Child("Sub").Child(Name(i)));
              }
          },
          [](StoreWriter& writer) {
              // A child for a key with blocks, which then goes with its tree.
              writer.CreateKey(SettingsKey().Child(Name(5)).Child("Sub").Child("New"));
              // Two things have to happen: C0005 leaves the listing of the settings key, and the
              // blocks of "Sub" go. Blocks left for a deleted parent would fail the check, as keys
              // then has no children to match them.
              writer.DeleteKey(SettingsKey().Child(Name(5)));
          },
          [](StoreWriter& writer) { writer.DeleteKey(SettingsKey().Parent()); }, AddRange(0, 70)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        qorvel::test::TempDirectory dir;
        const std::string path = dir / "registry.sqlite";
        // Checked after each commit and not only at the end, since a later commit could cover up
        // what an earlier one left wrong.
        for (std::size_t i = 0; i < c.commits.size(); ++i) {
            SCOPED_TRACE("after commit " + std::to_string(i + 1));
            CommitStep(path, c.commits[i]);
            ExpectListingsMatchKeys(path);
            EXPECT_EQ(ReadChildren(path, SettingsKey()),
                      ReadChildrenWithoutBlocks(path, SettingsKey(), dir));
        }
    }
}

TEST(ListingsTest, BlocksSplitAndAGivenUpWriteLeavesThemAsTheyWere) {
    qorvel::test::TempDirectory dir;
    const std::string path = dir / "registry.sqlite";
    CommitStep(path, AddRange(0, 1000));
    const std::size_t blocks = ExpectListingsMatchKeys(path);
    EXPECT_GT(blocks, 3u) << "a thousand children fill several blocks";
    // The temporary connection closes at the end of this statement, before the store is opened for
    // writing.
    const auto before = RawStore(path).Rows("SELECT parent, first, data FROM listings");
    {
        RegistryStore store(path);
        auto writer = store.BeginWrite();
        // The steps are called directly because CommitStep would commit them. They touch both ends
        // of the listing: new names after C0999 and the first ten deleted.
        AddRange(1000, 1100)(*writer);
        DeleteRange(0, 10)(*writer);
        // Given up: the writer ends without its commit.
    }
    EXPECT_EQ(RawStore(path).Rows("SELECT parent, first, data FROM listings"), before);
    {
        RegistryStore store(path);
        // The new names, C2000 to C2399, all sort after C0999 and so fall to the end of the
        // listing, where the last block has to grow until it splits. One store serves all four
        // transactions here, unlike in CommitStep, so what it keeps between writes is exercised
        // too.
        for (int round = 0; round < 4; ++round) {
            auto writer = store.BeginWrite();
            AddRange(2000 + 100 * round, 2100 + 100 * round)(*writer);
            writer->Commit();
        }
    }
    EXPECT_GT(ExpectListingsMatchKeys(path), blocks) << "blocks grown past the most split";
}

TEST(ListingsTest, AVersion4StoreGetsItsBlocksWithItsFirstWrite) {
    qorvel::test::TempDirectory dir;
    const std::string path = dir / "registry.sqlite";
    CommitStep(path, AddRange(0, 300));
    const std::string expected = ReadChildren(path, SettingsKey());
    test::ConvertToVersion4(path);
    EXPECT_EQ(ReadChildren(path, SettingsKey()), expected);
    EXPECT_EQ(test::SchemaVersionOf(path), 4) << "a reading changed the store";
    // A single new key is enough to bring the store up to date; the blocks must then list the 300
    // older children as well. The text read before no longer applies, so the result is compared
    // with a copy without blocks.
    CommitStep(path, AddRange(300, 301));
    EXPECT_EQ(test::SchemaVersionOf(path), SqliteBackend::kSchemaVersion);
    EXPECT_GT(ExpectListingsMatchKeys(path), 0u);
    EXPECT_EQ(ReadChildren(path, SettingsKey()),
              ReadChildrenWithoutBlocks(path, SettingsKey(), dir));
}

TEST(ListingsTest, AChangeOfTheCaseTableMakesTheBlocksAnew) {
    qorvel::test::TempDirectory dir;
    const std::string path = dir / "registry.sqlite";
    CommitStep(path, AddRange(0, 200));
    {
        // Blocks as another case table would order them, and its version named.
        RawStore raw(path);
        // Emptied blocks list none of the 200 children, so the check after the next commit passes
        // only if the blocks were made again from the keys table and not merely given the one new
        // child.
        raw.Exec("UPDATE listings SET data = x'' ; UPDATE meta SET value = '1.1.0' "
                 "WHERE name = 'unicode'");
    }
    CommitStep(path, AddRange(200, 201));
    ExpectListingsMatchKeys(path);
}

TEST(ListingsTest, BlocksThatAreNotInOrderAreReportedAtTheNextCommit) {
    qorvel::test::TempDirectory dir;
    const std::string path = dir / "registry.sqlite";
    CommitStep(path, AddRange(0, 1000));
    // At least three blocks are needed: the first starts at the empty name, and two more are
    // required for their order to be wrong.
    ASSERT_GT(ExpectListingsMatchKeys(path), 2u);
    {
        // A file whose first names sort without regard to case, and one of them
        // in small letters: the blocks come in another order than their names'.
        RawStore raw(path);
        // The table is built anew to give its first column another collation. If the first names
        // were C0300 and C0600, the former would become c0300: still ahead of C0600 without regard
        // to case, but after it by bytes, as 'c' is 0x63 and 'C' is 0x43.
        raw.Exec("CREATE TABLE other(id INTEGER PRIMARY KEY, parent INTEGER NOT NULL, "
                 "first TEXT COLLATE NOCASE NOT NULL, data BLOB NOT NULL);"
                 "INSERT INTO other SELECT * FROM listings; DROP TABLE listings;"
                 "ALTER TABLE other RENAME TO listings;"
                 "UPDATE listings SET first = lower(first) WHERE id = (SELECT id FROM listings "
                 "WHERE first <> '' ORDER BY first LIMIT 1)");
    }
    try {
        CommitStep(path, DeleteRange(0, 1));
        // Reached only when nothing was thrown, so a commit that goes through fails the test.
        ADD_FAILURE() << "committed";
    } catch (const StoreError& error) {
        EXPECT_NE(std::string(error.what()).find("the store is damaged"), std::string::npos)
            << error.what();
    }
}

TEST(ListingsTest, AFileWhoseKeyIdsHaveRunOutTakesNoNewKey) {
    qorvel::test::TempDirectory dir;
    const std::string path = dir / "registry.sqlite";
    CommitStep(path, AddRange(0, 100));
    // The last key made, a leaf, given the largest id there is.
    RawStore(path).Exec("UPDATE keys SET id = 9223372036854775807 WHERE id = "
                        "(SELECT max(id) FROM keys)");
    // Read after the id was changed, so it is the state the refused commit must leave. The changed
    // key has to be a leaf because children refer to their parent by id.
    const std::string before = ReadChildren(path, SettingsKey());
    try {
        CommitStep(path, AddRange(100, 101));
        ADD_FAILURE() << "committed";
    } catch (const StoreError& error) {
        EXPECT_NE(std::string(error.what()).find("the store is damaged"), std::string::npos)
            << error.what();
    }
    EXPECT_EQ(ReadChildren(path, SettingsKey()), before);
}

TEST(ListingsTest, ADamagedBlockIsReportedNotReadPastItsEnd) {
    const struct {
        const char* what;
        // An entry is an id, then the name, the folded name and the listed values, each after its
        // length. Numbers take seven bits a byte, lowest first, with the high bit set when more
        // follow: 0x90 0x01 is 16 + 128 = 144. In the 65-bit case the 0x02 stands for 2 shifted by
        // 63; cut to 64 bits that is 0, and the entry would pass as whole with an empty name.
        std::vector<std::uint8_t> block;
    } cases[] = {
        {"an entry cut in its name", {5, 4, 'a', 'b'}},
        {"an entry without its listed values", {5, 1, 'a', 0}},
        {"a length past the end", {5, 1, 'a', 0, 0x90, 0x01}},
        {"a number without its end", {0x80, 0x80}},
        {"a number of more than 64 bits",
         {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x01}},
        {"a length of 65 bits",
         {5, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x02, 0, 0}},
        {"a key id of 0", {0, 1, 'a', 0, 0}},
        {"a folded name cut", {5, 1, 'a', 9, 'A', 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ListingReader reader(c.block);
        ListingEntry entry;
        try {
            // Next returns false only for a block that ends where an entry ends, so leaving the
            // loop normally means the damage went unnoticed.
            while (reader.Next(entry)) {
            }
            ADD_FAILURE() << "read as whole";
        } catch (const StoreError& error) {
            EXPECT_NE(std::string(error.what()).find("the store is damaged"), std::string::npos);
        }
    }
    std::vector<std::uint8_t> block;
    const std::vector<std::uint8_t> listed = {1, 2, 3};
    // Here the name comes before the folded name, the other way round from the rows compared in
    // ExpectListingsMatchKeys. The id 300 takes two bytes.
    AppendListingEntry(block, {300, "Main", "MAIN", listed});
    AppendListingEntry(block, {7, "X", "X", {}});
    ListingReader reader(block);
    ListingEntry entry;
    ASSERT_TRUE(reader.Next(entry));
    EXPECT_EQ(entry.id, 300);
    EXPECT_EQ(entry.name, "Main");
    EXPECT_EQ(entry.fold, "MAIN");
    EXPECT_EQ(Hex(entry.listed), "010203");
    // The second entry reads right only if the first was consumed to its exact end.
    ASSERT_TRUE(reader.Next(entry));
    EXPECT_EQ(entry.id, 7);
    EXPECT_EQ(entry.fold, "X");
    // The same entry object is used again, so this also shows that the three bytes of the first
    // entry do not linger.
    EXPECT_TRUE(entry.listed.empty());
    EXPECT_FALSE(reader.Next(entry));
}

TEST(ListingsTest, IdsAndLengthsOfEveryNumberOfBytesReadBack) {
    // Ids of one to nine bytes, around where each byte more begins; a listed
    // value's length of one, two and three bytes.
    const std::int64_t ids[] = {1,       127,     128,       16383,     16384,
                                2097151, 2097152, 268435456, INT64_MAX, 300};
    // Seven lengths against ten ids: the index wraps round, so the eighth id gets length 0 again
    // and INT64_MAX gets length 1.
    const std::size_t lengths[] = {0, 1, 127, 128, 16383, 16384, 3};
    std::vector<std::vector<std::uint8_t>> listed;
    std::vector<std::uint8_t> block;
    for (std::size_t i = 0; i < std::size(ids); ++i) {
        // Each value is filled with its own index, so bytes taken from a neighbouring entry would
        // show in the comparison.
        listed.emplace_back(lengths[i % std::size(lengths)], static_cast<std::uint8_t>(i));
        // Odd entries have a folded name equal to the name, even ones a different one, so both
        // forms are read back among ids and lengths of changing size.
        AppendListingEntry(block, {ids[i], "N", i % 2 ? "N" : "n", listed.back()});
    }
    ListingReader reader(block);
    ListingEntry entry;
    for (std::size_t i = 0; i < std::size(ids); ++i) {
        SCOPED_TRACE(ids[i]);
        ASSERT_TRUE(reader.Next(entry));
        EXPECT_EQ(entry.id, ids[i]);
        EXPECT_EQ(entry.name, "N");
        EXPECT_EQ(entry.fold, i % 2 ? "N" : "n");
        EXPECT_EQ(Hex(entry.listed), Hex(listed[i]));
    }
    // Nothing may be left over after the tenth entry, which shows that the sizes written and read
    // agree over the whole block.
    EXPECT_FALSE(reader.Next(entry));
}

} // namespace
} // namespace qorvel::host
