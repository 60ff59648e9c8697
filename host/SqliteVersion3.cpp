#include "host/SqliteVersion3.h"

#include "host/SqliteDatabase.h"
#include "host/SqliteListedValues.h"
#include "host/SqliteSchema.h"
#include "host/SqliteStatement.h"

#include <sqlite3.h>

#include <string>

namespace qorvel::host {

// Roots are rows of their own, ids 1 to 3 in the order of kStoreRoots, with
// parent 0. keys_listed holds a key's children whole, so that listing ten
// thousand connections is one scan of it. A key without values has no row in vals.
const char* const kSchemaVersion3 = R"sql(
CREATE TABLE meta(
    name  TEXT PRIMARY KEY,
    value NOT NULL
) WITHOUT ROWID;
CREATE TABLE keys(
    id     INTEGER PRIMARY KEY,
    parent INTEGER NOT NULL,
    fold   TEXT NOT NULL,
    name   TEXT NOT NULL
);
CREATE UNIQUE INDEX keys_by_name ON keys(parent, fold);
CREATE INDEX keys_listed ON keys(parent, fold, name);
CREATE TABLE vals(
    key  INTEGER PRIMARY KEY,
    data BLOB NOT NULL
);
CREATE TABLE versions(
    fold    TEXT PRIMARY KEY,
    version INTEGER NOT NULL
) WITHOUT ROWID;
INSERT INTO keys(id, parent, fold, name) VALUES
    (1, 0, 'HKEY_CLASSES_ROOT', 'HKEY_CLASSES_ROOT'),
    (2, 0, 'HKEY_CURRENT_USER', 'HKEY_CURRENT_USER'),
    (3, 0, 'HKEY_LOCAL_MACHINE', 'HKEY_LOCAL_MACHINE');
)sql";

bool HasListedTable(sqlite3* db) {
    // Asked of the schema the connection holds (read once for every statement),
    // not by a query of its own.
    const int code = sqlite3_table_column_metadata(db, "main", "listed", nullptr, nullptr, nullptr,
                                                   nullptr, nullptr, nullptr);
    if (code == SQLITE_OK) {
        return true;
    }
    if (code != SQLITE_ERROR) {
        SqliteDatabase::Fail(db, code);
    }
    return false;
}

void RebuildListedTable(SqliteDatabase& database) {
    sqlite3* db = database.Handle();
    database.Exec(R"sql(
CREATE TABLE IF NOT EXISTS listed(
    parent INTEGER NOT NULL,
    key    INTEGER NOT NULL,
    data   BLOB NOT NULL,
    PRIMARY KEY(parent, key)
) WITHOUT ROWID;
DELETE FROM listed;
)sql");
    SqliteStatement all(db, "SELECT k.parent, v.key, v.data FROM vals AS v "
                            "JOIN keys AS k ON k.id = v.key");
    SqliteStatement insert(db, "INSERT INTO listed(parent, key, data) VALUES(?1, ?2, ?3)");
    while (all.Step()) {
        const auto listed = ListedValuesOf(all.BlobView(2));
        if (!listed.empty()) {
            insert.Bind(1, all.Int(0)).Bind(2, all.Int(1)).BindStaticBlob(3, listed).Run();
        }
    }
}

void UpgradeVersion3(SqliteDatabase& database) {
    // The listed values are made from vals again: the table of a store of the
    // first form is missing, and vals holds them all the same. The index is made
    // once they are in place.
    database.Exec("DROP TABLE IF EXISTS listed; DROP INDEX IF EXISTS keys_listed;"
                  "ALTER TABLE keys ADD COLUMN listed BLOB;");
    RebuildListedColumn(database);
    database.Exec("CREATE INDEX keys_listed ON keys(parent, fold, name, listed);"
                  "PRAGMA user_version = " +
                  std::to_string(kSchemaVersion4Number));
}

} // namespace qorvel::host
