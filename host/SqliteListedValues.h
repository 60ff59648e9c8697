// The values that listings read of every connection (list's columns, the
// wizard's Local Port allocation), kept a second time in the column listed of
// keys: for each key that has any of them, those values packed as in vals
// (PackedValues.h). The index that lists a key's children holds them too, so
// that the one scan that lists ten thousand connections also gives them.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace qorvel::host {

class SqliteDatabase;

// Whether the value name is one of the listed ones, without regard to case.
bool IsListedName(std::string_view name);

// Whether a key's blob has any listed value. Throws StoreError for a blob
// damaged before the first of them.
bool HasListedValues(std::span<const std::uint8_t> blob);

// The listed values of a key's blob, packed in their order but the Local Port
// first; empty when the key has none. Throws StoreError for a damaged blob.
std::vector<std::uint8_t> ListedValuesOf(std::span<const std::uint8_t> blob);

// Fills the column anew from vals inside the open write transaction.
void RebuildListedColumn(SqliteDatabase& db);

} // namespace qorvel::host
