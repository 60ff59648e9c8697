// A version 3 store keeps the values listings read in a table of their own,
// listed(parent, key, data), instead of in a column of keys; stores of its first
// form lack even that table. Such a store is read as it is (SqliteBackend reads
// the table where it has one, else every key's blob) and brought to version 4 by
// the first write.
#pragma once

struct sqlite3;

namespace qorvel::host {

class SqliteDatabase;

inline constexpr int kSchemaVersion3Number = 3;

// The tables and indexes of version 3 but listed, with the roots; meta is left
// empty.
extern const char* const kSchemaVersion3;

// Whether the store has the table of listed values.
bool HasListedTable(sqlite3* db);

// Makes the table of listed values, or fills it anew, from vals inside the open
// write transaction: the version 3 form of a store.
void RebuildListedTable(SqliteDatabase& db);

// Brings a version 3 store (with its table of listed values or without) to
// version 4 inside the open write transaction.
void UpgradeVersion3(SqliteDatabase& db);

} // namespace qorvel::host
