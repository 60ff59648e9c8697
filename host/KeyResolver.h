// Finding a key of a store by its path, one name at a time, with the keys found
// before kept by their folded paths.
#pragma once

#include "host/RegistryPath.h"
#include "host/StoreBackend.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qorvel::host {

using KeyCache = std::unordered_map<std::string, std::optional<StoredKey>>;

// nullopt when a key on the way does not exist. cache may be null.
std::optional<StoredKey> ResolveKey(StoreBackend& backend, const RegistryPath& key,
                                    KeyCache* cache);

// A cache looked up by the start of a path's folded text as well, without a
// copy of it: for a writer that meets every key of a large file.
struct FoldedPathHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
        return std::hash<std::string_view>{}(text);
    }
};
using FoldedKeyCache =
    std::unordered_map<std::string, std::optional<StoredKey>, FoldedPathHash, std::equal_to<>>;

// The same as ResolveKey, from the deepest level the cache knows (mostly the
// parent) down: a key costs the length of its path, not of every level's.
std::optional<StoredKey> ResolveCachedKey(StoreBackend& backend, const RegistryPath& key,
                                          FoldedKeyCache& cache);

// Where each level of the path ends in its folded text: ends[0] after the
// root, ends[i] after the i-th name.
void FoldedLevelEnds(const RegistryPath& key, std::vector<std::size_t>& ends);

} // namespace qorvel::host
