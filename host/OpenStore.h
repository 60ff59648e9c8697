// Opens the registry store that a store name stands for: a postgresql:// or
// postgres:// URI on a PostgreSQL server, anything else a SQLite file.
#pragma once

#include "host/RegistryStore.h"

#include <memory>
#include <string>

namespace qorvel::host {

// Throws StoreError when the store cannot be opened (a refused URI among them).
// Access::ReadOnly matters only for SQLite: a server tells by the role's rights.
std::unique_ptr<RegistryStore> OpenStore(const std::string& name, int busyTimeoutMs,
                                         RegistryStore::Access access);

} // namespace qorvel::host
