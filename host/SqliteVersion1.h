// A version 1 store (keys and values by their whole path, folded by ASCII
// letters only), read in place and deleted from, but not otherwise written: its
// keys have no ids, so ids are handed out here for the folded paths it uses.
#pragma once

#include "host/RegistryValue.h"
#include "host/SqliteStatement.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;

namespace qorvel::host {

class SqliteDatabase;

class SqliteVersion1Store {
public:
    static constexpr int kSchema = 1;

    explicit SqliteVersion1Store(sqlite3* db);

    std::int64_t Id(const std::string& fold);
    // Throws StoreError for an id this store never handed out.
    const std::string& Fold(std::int64_t id) const;
    // Children as (folded path, name), in the order of their folded names.
    std::vector<std::pair<std::string, std::string>> ChildRows(std::int64_t parent);
    // In the order first written.
    std::vector<RegistryValue> Values(std::int64_t key);
    void DeleteTree(std::int64_t key);

private:
    SqliteStatement m_children;
    SqliteStatement m_values;
    SqliteStatement m_deleteKeys;
    SqliteStatement m_deleteValues;
    std::map<std::string, std::int64_t> m_ids;
    std::vector<std::string> m_folds;
};

// Makes the version 3 tables from the version 1 ones inside the open write
// transaction; throws StoreError with Kind::NameClash when two names of a key
// count as one under the current case table.
void UpgradeVersion1(SqliteDatabase& db);

} // namespace qorvel::host
