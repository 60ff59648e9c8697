#include "host/SqliteListedValues.h"

#include "host/PackedValues.h"
#include "host/SqliteDatabase.h"
#include "host/SqliteStatement.h"
#include "text/CaseFold.h"

#include <sqlite3.h>

#include <array>

namespace qorvel::host {

namespace {

constexpr std::array<std::string_view, 5> kListedNames = {"Device ID", "Host Address", "Icon",
                                                          "Local Port", "Port Number"};

} // namespace

bool IsListedName(std::string_view name) {
    // No code point takes more than four bytes, and the listed names have 4 to
    // 12: most names (a connection's tables of codes have names of two digits)
    // are rejected by their length alone.
    if (name.size() < 4 || name.size() > 48) {
        return false;
    }
    // An ASCII name of another length cannot be one either: ASCII folds to
    // itself in length.
    bool ascii = true;
    for (const char c : name) {
        ascii &= static_cast<unsigned char>(c) < 0x80;
    }
    if (ascii && name.size() != 4 && (name.size() < 9 || name.size() > 12)) {
        return false;
    }
    for (const auto listed : kListedNames) {
        if (text::EqualsNoCaseUtf8(name, listed)) {
            return true;
        }
    }
    return false;
}

std::vector<std::uint8_t> ListedValuesOf(std::span<const std::uint8_t> blob) {
    std::vector<std::uint8_t> listed;
    PackedValuesReader reader(blob);
    PackedValue value;
    while (reader.Next(value)) {
        if (IsListedName(value.name)) {
            if (listed.empty()) {
                listed.push_back(PackedValuesReader::kFormat);
            }
            AppendPackedValue(listed, value);
        }
    }
    return listed;
}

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

void RebuildListedValues(SqliteDatabase& database) {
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

} // namespace qorvel::host
