#include "host/KeyResolver.h"

namespace qorvel::host {

std::optional<StoredKey> ResolveKey(StoreBackend& backend, const RegistryPath& key,
                                    KeyCache* cache) {
    if (cache) {
        if (const auto it = cache->find(key.FoldedText()); it != cache->end()) {
            return it->second;
        }
    }
    std::optional<StoredKey> current = StoredKey{backend.RootId(key.Root()), key.Root()};
    std::string folded = RegistryPath::Fold(key.Root());
    for (const auto& name : key.Names()) {
        folded += '\\';
        folded += RegistryPath::Fold(name);
        if (cache) {
            if (const auto it = cache->find(folded); it != cache->end()) {
                current = it->second;
                if (!current) {
                    return std::nullopt;
                }
                continue;
            }
        }
        current = backend.FindChild(current->id, name);
        if (cache) {
            cache->emplace(folded, current);
        }
        if (!current) {
            return std::nullopt;
        }
    }
    return current;
}

} // namespace qorvel::host
