/*
 * Reads values kept one to a row, and repacks them into one blob a key. Rows of both older layouts
 * pass through ReadRowValue, which picks the conversion by the storage class of the data. The
 * class answers for one key, for one value, or for chosen names across the children of a key, and
 * takes the index of listed values where the store has one. UpgradeVersion2 does not convert texts
 * to UTF-16: it copies the stored bytes and marks them as text.
 */
#include "host/SqliteVersion2.h"

#include "host/PackedValues.h"
#include "host/SqliteDatabase.h"
#include "host/SqliteSchema.h"
#include "host/SqliteVersion3.h"
#include "host/StoreError.h"
#include "host/Utf.h"
#include "text/CaseFold.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>

namespace qorvel::host {

namespace {

// The names the index of listed values holds (list's columns, the wizard's
// Local Port allocation), every value of each in one scan of it.
constexpr std::array<std::string_view, 5> kListedFolds = {"DEVICE ID", "HOST ADDRESS", "ICON",
                                                          "LOCAL PORT", "PORT NUMBER"};

bool HasListedIndex(sqlite3* db) {
    SqliteStatement index(db, "SELECT count(*) FROM sqlite_schema WHERE type = 'index' "
                              "AND name = 'vals_listed'");
    // The count yields one row even when there is no such index, so the number decides and not the
    // presence of a row.
    return index.Step() && index.Int(0) == 1;
}

} // namespace

RegistryValue ReadRowValue(SqliteStatement& statement, int first) {
    RegistryValue value{
        statement.Text(first), static_cast<std::uint32_t>(statement.Int(first + 1)), {}};
    // The type is asked before the data is read, since reading may convert the column.
    if (!statement.IsText(first + 2)) {
        value.data = statement.Blob(first + 2);
        return value;
    }
    auto data = Utf8ToUtf16Le(statement.TextView(first + 2), true);
    if (!data) {
        ThrowStoreDamaged("the text of a value is no UTF-8");
    }
    value.data = std::move(*data);
    return value;
}

// INDEXED BY makes SQLite refuse the statement when vals_listed is missing, so ChildValues uses
// m_listedValues only if m_listedIndex is set. The names in its IN list must stay the same as
// kListedFolds: a name found only there would match no rows.
SqliteVersion2Values::SqliteVersion2Values(sqlite3* db)
    : m_listedIndex(HasListedIndex(db)),
      // In the order of the primary key, sorted by seq here: SQL's ORDER BY
      // would sort them with a sorter of its own for every key.
      m_values(db, "SELECT name, type, data, seq FROM vals WHERE key = ?1"),
      m_value(db, "SELECT name, type, data FROM vals WHERE key = ?1 AND fold = ?2"),
      m_childValues(db, "SELECT v.key, v.name, v.type, v.data FROM keys AS k "
                        "JOIN vals AS v ON v.key = k.id AND v.fold = ?2 WHERE k.parent = ?1"),
      m_listedValues(db, "SELECT key, name, type, data FROM vals INDEXED BY vals_listed "
                         "WHERE fold IN ('DEVICE ID', 'HOST ADDRESS', 'ICON', 'LOCAL PORT', "
                         "'PORT NUMBER') AND fold = ?1") {}

std::vector<RegistryValue> SqliteVersion2Values::Values(std::int64_t key) {
    StatementUse statement(m_values);
    statement->Bind(1, key);
    std::vector<std::pair<std::int64_t, RegistryValue>> rows;
    while (statement->Step()) {
        rows.emplace_back(statement->Int(3), ReadRowValue(*statement, 0));
    }
    // Rows carrying seq 7, 2, 5 come out as 2, 5, 7, the order first written.
    std::sort(rows.begin(), rows.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<RegistryValue> result;
    result.reserve(rows.size());
    for (auto& row : rows) {
        result.push_back(std::move(row.second));
    }
    return result;
}

std::optional<RegistryValue> SqliteVersion2Values::Value(std::int64_t key, std::string_view name) {
    StatementUse statement(m_value);
    // The fold column holds folded names, so the name is folded the same way and matches in any
    // case.
    statement->Bind(1, key).Bind(2, text::FoldUtf8(name));
    if (!statement->Step()) {
        return std::nullopt;
    }
    return ReadRowValue(*statement, 0);
}

void SqliteVersion2Values::ChildValues(
    std::int64_t parent, const std::vector<std::string>& names,
    std::vector<ChildWithValues>& children,
    const std::unordered_map<std::int64_t, std::size_t>& positions) {
    // The position i links a name to its slot: names[i] fills values[i]. A child without that
    // value keeps what its slot held.
    for (std::size_t i = 0; i < names.size() && !children.empty(); ++i) {
        const std::string folded = text::FoldUtf8(names[i]);
        const bool indexed = m_listedIndex && std::find(kListedFolds.begin(), kListedFolds.end(),
                                                        folded) != kListedFolds.end();
        // A listed name: every value of it from its index, matched to the children
        // by key; any other: looked up child by child.
        StatementUse statement(indexed ? m_listedValues : m_childValues);
        if (indexed) {
            statement->Bind(1, folded);
        } else {
            statement->Bind(1, parent).Bind(2, folded);
        }
        while (statement->Step()) {
            // The index scan returns values of keys from the whole store, so those that are not
            // among the children are skipped here.
            if (const auto it = positions.find(statement->Int(0)); it != positions.end()) {
                children[it->second].values[i] = ReadRowValue(*statement, 1);
            }
        }
    }
}

void UpgradeVersion2(SqliteDatabase& database) {
    sqlite3* db = database.Handle();
    database.Exec("DROP INDEX IF EXISTS vals_listed; ALTER TABLE vals RENAME TO vals_v2;"
                  "CREATE TABLE vals(key INTEGER PRIMARY KEY, data BLOB NOT NULL);"
                  "CREATE INDEX IF NOT EXISTS keys_listed ON keys(parent, fold, name);");
    {
        // The order by key puts the values of a key side by side; otherwise a key could be written
        // twice and fail on the primary key. The order by seq keeps them as first written.
        SqliteStatement old(db, "SELECT key, name, type, data FROM vals_v2 ORDER BY key, seq");
        SqliteStatement insert(db, "INSERT INTO vals(key, data) VALUES(?1, ?2)");
        std::vector<std::uint8_t> blob;
        std::int64_t key = 0;
        const auto write = [&] {
            // An empty blob means that no key has been started, since a started one holds at least
            // its format byte.
            if (!blob.empty()) {
                insert.Bind(1, key).BindStaticBlob(2, blob).Run();
            }
        };
        while (old.Step()) {
            // For rows of keys 4, 4, 7 the first 4 writes nothing and starts a blob, the second
            // adds to it, and 7 writes key 4 and starts anew.
            if (blob.empty() || old.Int(0) != key) {
                write();
                key = old.Int(0);
                blob.assign(1, PackedValuesReader::kFormat);
            }
            // Text is kept as it is: the version 2 form kept the same texts so.
            const std::string name = old.Text(1);
            const bool isText = old.IsText(3);
            std::vector<std::uint8_t> data;
            if (isText) {
                const std::string_view text = old.TextView(3);
                data.assign(text.begin(), text.end());
            } else {
                data = old.Blob(3);
            }
            AppendPackedValue(
                blob, PackedValue{name, static_cast<std::uint32_t>(old.Int(2)), isText, data});
        }
        // The loop writes a key when the next one begins, so the last key is still waiting here.
        write();
    }
    database.Exec("DROP TABLE vals_v2; DELETE FROM meta WHERE name = 'next_value';"
                  "PRAGMA user_version = " +
                  std::to_string(kSchemaVersion3Number));
}

} // namespace qorvel::host
