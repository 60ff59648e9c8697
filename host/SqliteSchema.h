// What every form of the SQLite store shares: the file's application id, the
// roots, the current schema and the message of two names that count as one.
//
// Schema version 5: keys(id, parent, fold, name, listed) with the roots as ids
// 1 to 3 and in listed the values listings read (SqliteListedValues.h), vals(key,
// data) with every value of a key packed in one blob (PackedValues.h),
// listings(id, parent, first, data) with the children of keys that have many
// (SqliteListings.h), versions(fold, version) per connection name, and
// meta(name, value) with the Unicode version of the folded names and the change
// count. Version 4 stores (without listings), version 3 stores (the listed
// values in a table of their own, SqliteVersion3.h), version 2 stores (one row a
// value) and version 1 stores (keys and values by their whole folded path) are
// read as they are and brought to version 5 by the first write.
#pragma once

#include "host/StoreError.h"

#include <array>
#include <string>
#include <string_view>

namespace qorvel::host {

inline constexpr int kStoreApplicationId = 0x51524547; // "QREG"
inline constexpr int kStoreSchemaVersion = 5;
inline constexpr int kSchemaVersion4Number = 4;

inline constexpr std::array<std::string_view, 3> kStoreRoots = {
    "HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE"};

// The tables and indexes of version 4, with the roots; meta is left empty. Version
// 5 adds the table of listings (SqliteListings::kSchema).
extern const char* const kSchemaVersion4;

// Two stored names that the current case table counts as one.
StoreError NameClash(const std::string& where, const std::string& a, const std::string& b,
                     const char* what);

} // namespace qorvel::host
