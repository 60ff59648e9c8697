#include "host/SqliteSchema.h"

namespace qorvel::host {

// Roots are rows of their own, ids 1 to 3 in the order of kStoreRoots, with
// parent 0. keys_listed holds a key's children whole, with the values listings
// read, so that listing ten thousand connections and reading their Local Ports
// is one scan of it. A key without values has no row in vals.
const char* const kSchemaVersion4 = R"sql(
CREATE TABLE meta(
    name  TEXT PRIMARY KEY,
    value NOT NULL
) WITHOUT ROWID;
CREATE TABLE keys(
    id     INTEGER PRIMARY KEY,
    parent INTEGER NOT NULL,
    fold   TEXT NOT NULL,
    name   TEXT NOT NULL,
    listed BLOB
);
CREATE UNIQUE INDEX keys_by_name ON keys(parent, fold);
CREATE INDEX keys_listed ON keys(parent, fold, name, listed);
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

StoreError NameClash(const std::string& where, const std::string& a, const std::string& b,
                     const char* what) {
    return StoreError(StoreError::Kind::NameClash,
                      std::string("the ") + what + " \"" + a + "\" and \"" + b + "\" in " + where +
                          " now count as one name; delete one of them with its exact spelling");
}

} // namespace qorvel::host
