// The values that listings read of every connection (list's columns, the
// wizard's Local Port allocation), kept a second time in the table listed: for
// each key that has any of them, those values packed as in vals (PackedValues.h),
// by the key's parent. Reading them of ten thousand connections is then one
// scan of small rows instead of a search and a whole blob for each.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

struct sqlite3;

namespace qorvel::host {

class SqliteDatabase;

// Whether the value name is one of the listed ones, without regard to case.
bool IsListedName(std::string_view name);

// The listed values of a key's blob, packed in their order; empty when the key
// has none. Throws StoreError for a damaged blob.
std::vector<std::uint8_t> ListedValuesOf(std::span<const std::uint8_t> blob);

// Whether the store has the table (stores of the first version 3 form lack it).
bool HasListedTable(sqlite3* db);

// Makes the table, or fills it anew, from vals inside the open write transaction.
void RebuildListedValues(SqliteDatabase& db);

} // namespace qorvel::host
