// Finding a key of a store by its path, one name at a time, with the keys found
// before kept by their folded paths.
#pragma once

#include "host/RegistryPath.h"
#include "host/StoreBackend.h"

#include <optional>
#include <string>
#include <unordered_map>

namespace qorvel::host {

using KeyCache = std::unordered_map<std::string, std::optional<StoredKey>>;

// nullopt when a key on the way does not exist. cache may be null.
std::optional<StoredKey> ResolveKey(StoreBackend& backend, const RegistryPath& key,
                                    KeyCache* cache);

} // namespace qorvel::host
