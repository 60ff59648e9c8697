/*
 * Reads and deletes from a store whose keys are identified by their whole folded path, and
 * rebuilds such a store in the version 3 form. The class maps paths to ids that live as long as
 * the object: Id hands them out, and Fold turns them back into the path that the queries bind.
 * UpgradeVersion1 uses no such ids; it sets the old tables aside, inserts the keys from parents to
 * children, then packs the values by key. Both halves fold paths with LegacyFold, while names are
 * compared by the current case table.
 */
#include "host/SqliteVersion1.h"

#include "host/PackedKey.h"
#include "host/SqliteDatabase.h"
#include "host/SqliteSchema.h"
#include "host/SqliteVersion2.h"
#include "host/SqliteVersion3.h"
#include "text/CaseFold.h"

#include <sqlite3.h>

#include <algorithm>

namespace qorvel::host {

namespace {

// The folding of version 1 stores: ASCII letters to lower case.
std::string LegacyFold(std::string_view text) {
    // Bytes outside A to Z, among them those of multi-byte UTF-8 characters, stay as they are:
    // "HKEY_CURRENT_USER" becomes "hkey_current_user".
    std::string folded(text);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return folded;
}

} // namespace

SqliteVersion1Store::SqliteVersion1Store(sqlite3* db)
    : m_children(db, "SELECT fold, name FROM keys WHERE parent = ?1"),
      m_values(db, "SELECT name, type, data FROM vals WHERE key = ?1 ORDER BY id"),
      m_deleteKeys(db, "DELETE FROM keys WHERE fold = ?1 OR (fold >= ?2 AND fold < ?3)"),
      m_deleteValues(db, "DELETE FROM vals WHERE key = ?1 OR (key >= ?2 AND key < ?3)") {
    // The roots come first so that they get ids 1 to 3, the same ids their rows have in the later
    // schemas.
    for (const auto root : kStoreRoots) {
        Id(LegacyFold(root));
    }
}

std::int64_t SqliteVersion1Store::Id(const std::string& fold) {
    // Ids are dense: the path with id n is m_folds[n - 1]. For a known path the computed number is
    // ignored and the old id returned.
    const auto [it, added] = m_ids.try_emplace(fold, static_cast<std::int64_t>(m_folds.size() + 1));
    if (added) {
        m_folds.push_back(fold);
    }
    return it->second;
}

const std::string& SqliteVersion1Store::Fold(std::int64_t id) const {
    if (id < 1 || static_cast<std::size_t>(id) > m_folds.size()) {
        throw StoreError(StoreError::Kind::Other, "no such key in the store");
    }
    // The reference holds until Id adds another path, which may move the strings of the vector.
    return m_folds[static_cast<std::size_t>(id - 1)];
}

std::vector<std::pair<std::string, std::string>>
SqliteVersion1Store::ChildRows(std::int64_t parent) {
    m_children.Reset();
    m_children.Bind(1, Fold(parent));
    std::vector<std::pair<std::string, std::string>> rows;
    while (m_children.Step()) {
        rows.emplace_back(m_children.Text(0), m_children.Text(1));
    }
    m_children.Reset();
    // The stored fold covers ASCII alone, so SQL could not give the order of the current case
    // table. Names that fold alike keep the order of the query.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        return text::FoldUtf8(a.second) < text::FoldUtf8(b.second);
    });
    return rows;
}

std::vector<RegistryValue> SqliteVersion1Store::Values(std::int64_t key) {
    // A row that failed to convert may have left the statement in the middle of a run, and SQLite
    // refuses to bind to one that is active.
    m_values.Reset();
    m_values.Bind(1, Fold(key));
    std::vector<RegistryValue> result;
    while (m_values.Step()) {
        result.push_back(ReadRowValue(m_values, 0));
    }
    m_values.Reset();
    return result;
}

void SqliteVersion1Store::DeleteTree(std::int64_t key) {
    const std::string fold = Fold(key);
    // A subtree is the key and every path that continues with a backslash; ']'
    // is the character after '\'.
    const std::string low = fold + '\\';
    const std::string high = fold + ']';
    // For a key "a" the range runs from "a\" up to but not including "a]": it takes "a\b" and
    // leaves "a b" and "ab", which sort before and after it.
    m_deleteValues.Bind(1, fold).Bind(2, low).Bind(3, high).Run();
    m_deleteKeys.Bind(1, fold).Bind(2, low).Bind(3, high).Run();
}

void UpgradeVersion1(SqliteDatabase& database) {
    sqlite3* db = database.Handle();
    // The old tables give up their names first, because the version 3 schema creates keys and vals
    // again.
    database.Exec("ALTER TABLE keys RENAME TO keys_v1; ALTER TABLE vals RENAME TO vals_v1;"
                  "DROP INDEX IF EXISTS keys_by_parent; DROP INDEX IF EXISTS vals_by_key;");
    database.Exec(kSchemaVersion3);
    SqliteStatement findChild(db, "SELECT name FROM keys WHERE parent = ?1 AND fold = ?2");
    SqliteStatement insertKey(db, "INSERT INTO keys(parent, fold, name) VALUES(?1, ?2, ?3)");
    // Every key by its version 1 folded path, with its id and its stored path
    // for messages.
    std::map<std::string, std::pair<std::int64_t, std::string>> keys;
    for (std::size_t i = 0; i < kStoreRoots.size(); ++i) {
        keys.emplace(LegacyFold(kStoreRoots[i]),
                     std::pair{static_cast<std::int64_t>(i + 1), std::string(kStoreRoots[i])});
    }
    {
        // A parent's path is a prefix of its children's, so it sorts before them.
        SqliteStatement old(db, "SELECT fold, name FROM keys_v1 ORDER BY fold");
        while (old.Step()) {
            const std::string fold = old.Text(0);
            const std::string name = old.Text(1);
            // "hkey_current_user\a\b" looks up "hkey_current_user\a". Without a backslash substr
            // returns the whole path, which could match a root, so the test below refuses such a
            // path separately.
            const auto parent = keys.find(fold.substr(0, fold.rfind('\\')));
            if (parent == keys.end() || fold.find('\\') == std::string::npos) {
                throw StoreError(StoreError::Kind::Other,
                                 "the store is damaged: the key " + fold + " has no parent");
            }
            const std::string folded = text::FoldUtf8(name);
            // Names that the ASCII folding kept apart can meet here. The unique index on parent
            // and fold would refuse the second one too, but could not name both in the message.
            findChild.Bind(1, parent->second.first).Bind(2, folded);
            if (findChild.Step()) {
                const std::string other = findChild.Text(0);
                findChild.Reset();
                throw NameClash(parent->second.second, other, name, "keys");
            }
            findChild.Reset();
            insertKey.Bind(1, parent->second.first).Bind(2, folded).Bind(3, name).Run();
            // The id column is the rowid, so this is the id of the key just inserted; it must be
            // read before another insert.
            keys.emplace(fold, std::pair{sqlite3_last_insert_rowid(db),
                                         parent->second.second + '\\' + name});
        }
    }
    // Old stores are small: every key's values are packed in memory.
    std::map<std::int64_t, PackedKey> values;
    {
        SqliteStatement old(db, "SELECT key, name, type, data FROM vals_v1 ORDER BY id");
        while (old.Step()) {
            const auto key = keys.find(old.Text(0));
            if (key == keys.end()) {
                throw StoreError(StoreError::Kind::Other,
                                 "the store is damaged: a value of " + old.Text(0) + " has no key");
            }
            RegistryValue value = ReadRowValue(old, 1);
            // The entry is made with the first value of a key, so a key without values gets no row
            // in vals.
            PackedKey& packed = values[key->second.first];
            if (const auto other = packed.Find(value.name)) {
                throw NameClash(key->second.second, other->name, value.name, "values");
            }
            packed.Set(value, false);
        }
    }
    SqliteStatement insertValues(db, "INSERT INTO vals(key, data) VALUES(?1, ?2)");
    for (const auto& [key, packed] : values) {
        insertValues.Bind(1, key).BindBlob(2, packed.Pack()).Run();
    }
    database.Exec("DROP TABLE keys_v1; DROP TABLE vals_v1;");
    SqliteStatement meta(db, "INSERT INTO meta(name, value) VALUES(?1, ?2)");
    meta.Bind(1, "unicode").Bind(2, text::UnicodeVersion()).Run();
    meta.Bind(1, "changes").Bind(2, std::int64_t{0}).Run();
    // The version is set inside the same transaction, so a rollback undoes it along with the
    // tables. The table of listed values is not made here; UpgradeVersion3 copes without it.
    database.Exec("PRAGMA user_version = " + std::to_string(kSchemaVersion3Number));
}

} // namespace qorvel::host
