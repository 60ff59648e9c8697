// A version 2 store (one row a value, keyed by key id and folded name) has the
// keys of version 3; its values are read here as they are, and packed into the
// version 3 form by the first write.
#pragma once

#include "host/RegistryValue.h"
#include "host/SqliteLazyStatement.h"
#include "host/StoreBackend.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct sqlite3;

namespace qorvel::host {

class SqliteDatabase;

// The value of a row of name, type and data from column first on: data kept as
// text is the UTF-8 form of a NUL-terminated UTF-16 text.
RegistryValue ReadRowValue(SqliteStatement& statement, int first);

class SqliteVersion2Values {
public:
    static constexpr int kSchema = 2;

    explicit SqliteVersion2Values(sqlite3* db);

    // In the order first written.
    std::vector<RegistryValue> Values(std::int64_t key);
    std::optional<RegistryValue> Value(std::int64_t key, std::string_view name);
    // Fills in the values of these names of the children of parent, found in
    // children by their id.
    void ChildValues(std::int64_t parent, const std::vector<std::string>& names,
                     std::vector<ChildWithValues>& children,
                     const std::unordered_map<std::int64_t, std::size_t>& positions);

private:
    bool m_listedIndex = false; // the store has the index of listed values
    SqliteLazyStatement m_values;
    SqliteLazyStatement m_value;
    SqliteLazyStatement m_childValues;
    SqliteLazyStatement m_listedValues;
};

// Packs the values of a version 2 store into the version 3 form inside the open
// write transaction.
void UpgradeVersion2(SqliteDatabase& db);

} // namespace qorvel::host
