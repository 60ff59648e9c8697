/*
 * Takes a store of the current form back to an older one by changing its tables with SQL and
 * setting user_version to match. For version 2 the values are first read into memory through
 * SqliteBackend, then written row by row into a newly made table, since their layout differs.
 * Versions 3 and 4 need changes of tables, columns and indexes, with no rewriting of values here.
 * Each conversion is one transaction, so the new version number and the tables it stands for take
 * effect together.
 */
#include "host/OldStoreForms.h"

#include "host/SqliteBackend.h"
#include "host/SqliteDatabase.h"
#include "host/SqliteVersion3.h"
#include "host/Utf.h"
#include "text/CaseFold.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace qorvel::host::test {

namespace {

// A value with the id of its key, held in memory because the table it came from is dropped before
// it is written again.
struct Row {
    std::int64_t key;
    RegistryValue value;
};

} // namespace

void ConvertToVersion2(const std::string& path, bool listedIndexes) {
    std::vector<Row> rows;
    {
        // The block destroys the backend before the tables are replaced through a second
        // connection.
        SqliteBackend backend(path, 1000, true);
        ASSERT_EQ(backend.SchemaVersion(), SqliteBackend::kSchemaVersion);
        backend.BeginRead();
        for (std::int64_t root = 1; root <= 3; ++root) {
            // The root goes in beside the keys of its subtree, so that values set directly on it
            // are carried over too.
            std::vector<std::int64_t> ids{root};
            for (const auto& key : backend.Subtree(root)) {
                ids.push_back(key.id);
            }
            for (const auto id : ids) {
                for (auto& value : backend.KeyValues(id)) {
                    rows.push_back({id, std::move(value)});
                }
            }
        }
        backend.EndRead();
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // The transaction begun here stays open until the COMMIT after the last row. SQLite refuses to
    // drop a column that an index uses, so keys_listed goes before the column.
    std::string sql = R"sql(
BEGIN;
DROP TABLE vals;
DROP TABLE listings;
DROP INDEX keys_listed;
ALTER TABLE keys DROP COLUMN listed;
CREATE TABLE vals(
    key  INTEGER NOT NULL,
    fold TEXT NOT NULL,
    seq  INTEGER NOT NULL,
    name TEXT NOT NULL,
    type INTEGER NOT NULL,
    data BLOB NOT NULL,
    PRIMARY KEY(key, fold)
) WITHOUT ROWID;
PRAGMA user_version = 2;
)sql";
    if (listedIndexes) {
        // The name keys_listed is free again because the script above dropped the current index.
        // The names in the condition are spelt as the fold column holds them.
        sql += "CREATE INDEX keys_listed ON keys(parent, fold, name);"
               "CREATE INDEX vals_listed ON vals(fold, key, name, type, data) WHERE fold IN "
               "('DEVICE ID', 'HOST ADDRESS', 'ICON', 'LOCAL PORT', 'PORT NUMBER');";
    }
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_stmt* insert = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db,
                                 "INSERT INTO vals(key, fold, seq, name, type, data) "
                                 "VALUES(?1, ?2, ?3, ?4, ?5, ?6)",
                                 -1, &insert, nullptr),
              SQLITE_OK);
    // Sequence numbers with gaps and not from 1, as deletions leave them.
    std::int64_t seq = 7;
    for (const auto& [key, value] : rows) {
        const std::string fold = text::FoldUtf8(value.name);
        sqlite3_bind_int64(insert, 1, key);
        sqlite3_bind_text(insert, 2, fold.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(insert, 3, seq);
        seq += 3;
        sqlite3_bind_text(insert, 4, value.name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(insert, 5, value.type);
        const auto& data = value.data;
        // Data that is one UTF-16 text without a NUL inside was kept as its UTF-8 text.
        bool isText = false;
        std::string text;
        // "hi" is stored as 68 00 69 00 00 00: the last two bytes are the closing NUL and the four
        // before it are converted. The size is tested first, since empty data has no last byte to
        // look at.
        if (data.size() >= 2 && data.size() % 2 == 0 && data[data.size() - 1] == 0 &&
            data[data.size() - 2] == 0) {
            if (auto converted = Utf16LeToUtf8(data.data(), data.size() - 2)) {
                text = std::move(*converted);
                isText = text.find('\0') == std::string::npos;
            }
        }
        if (isText) {
            sqlite3_bind_text(insert, 6, text.c_str(), static_cast<int>(text.size()),
                              SQLITE_TRANSIENT);
        } else {
            // SQLite binds a null pointer as NULL, which the NOT NULL column refuses, and an empty
            // vector may return one. The "" gives a blob of length 0 instead.
            sqlite3_bind_blob(insert, 6, data.empty() ? "" : static_cast<const void*>(data.data()),
                              static_cast<int>(data.size()), SQLITE_TRANSIENT);
        }
        ASSERT_EQ(sqlite3_step(insert), SQLITE_DONE) << sqlite3_errmsg(db);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    // seq is already the number after the last one used: two values take 7 and 10 and leave 13 as
    // next_value.
    const std::string meta =
        "INSERT INTO meta(name, value) VALUES('next_value', " + std::to_string(seq) + "); COMMIT;";
    ASSERT_EQ(sqlite3_exec(db, meta.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
}

void ConvertToVersion4(const std::string& path) {
    SqliteDatabase db(path, false);
    db.Exec("BEGIN; DROP TABLE listings; PRAGMA user_version = 4; COMMIT");
}

void ConvertToVersion3(const std::string& path, bool listedTable) {
    SqliteDatabase db(path, false);
    db.Exec("BEGIN; DROP TABLE listings; DROP INDEX keys_listed;"
            "ALTER TABLE keys DROP COLUMN listed;"
            "CREATE INDEX keys_listed ON keys(parent, fold, name);");
    if (listedTable) {
        // Runs inside the transaction begun above; the version number and COMMIT follow it.
        RebuildListedTable(db);
    }
    db.Exec("PRAGMA user_version = 3; COMMIT");
}

// Asks SQLite directly, without the host's own store classes, so the number is the one in the
// file. A file that does not exist yet is opened as an empty database and gives 0.
int SchemaVersionOf(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &statement, nullptr);
    sqlite3_step(statement);
    const int version = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return version;
}

} // namespace qorvel::host::test
