#include "host/SqliteListedValues.h"

#include "host/PackedValues.h"
#include "host/SqliteDatabase.h"
#include "host/SqliteStatement.h"
#include "text/CaseFold.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>

namespace qorvel::host {

namespace {

constexpr std::string_view kLocalPort = "Local Port";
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

bool HasListedValues(std::span<const std::uint8_t> blob) {
    PackedValuesReader reader(blob);
    PackedValue value;
    while (reader.Next(value)) {
        if (IsListedName(value.name)) {
            return true;
        }
    }
    return false;
}

std::vector<std::uint8_t> ListedValuesOf(std::span<const std::uint8_t> blob) {
    std::vector<PackedValue> found;
    PackedValuesReader reader(blob);
    PackedValue value;
    while (reader.Next(value)) {
        if (IsListedName(value.name)) {
            found.push_back(value);
        }
    }
    std::vector<std::uint8_t> listed;
    if (found.empty()) {
        return listed;
    }
    // The Local Port first: its allocation reads it of every connection, and
    // stops at the first value of that name.
    std::stable_partition(found.begin(), found.end(), [](const PackedValue& listedValue) {
        return text::EqualsNoCaseUtf8(listedValue.name, kLocalPort);
    });
    listed.push_back(PackedValuesReader::kFormat);
    for (const auto& listedValue : found) {
        AppendPackedValue(listed, listedValue);
    }
    return listed;
}

void RebuildListedColumn(SqliteDatabase& database) {
    sqlite3* db = database.Handle();
    database.Exec("UPDATE keys SET listed = NULL WHERE listed IS NOT NULL");
    SqliteStatement all(db, "SELECT key, data FROM vals");
    SqliteStatement update(db, "UPDATE keys SET listed = ?2 WHERE id = ?1");
    while (all.Step()) {
        const auto listed = ListedValuesOf(all.BlobView(1));
        if (!listed.empty()) {
            update.Bind(1, all.Int(0)).BindStaticBlob(2, listed).Run();
        }
    }
}

} // namespace qorvel::host
