/*
 * Both resolvers go from the root's id down with one FindChild per name and remember each answer
 * under the folded path, missing keys included. ResolveKey probes the cache from the top level
 * down, ResolveCachedKey from the deepest level up. Nothing here removes or refreshes an entry, so
 * a caller that creates or deletes keys must keep its cache in step.
 */
#include "host/KeyResolver.h"

namespace qorvel::host {

// For the folded text r\ab\c the ends are 1, 4 and 6: always one more than the backslashes, with
// the whole length last.
void FoldedLevelEnds(const RegistryPath& key, std::vector<std::size_t>& ends) {
    // Folding keeps every backslash where it is and adds none: the folded text
    // of a path's first levels is the start of its folded text.
    const std::string& folded = key.FoldedText();
    ends.clear();
    for (std::size_t slash = folded.find('\\'); slash != std::string::npos;
         slash = folded.find('\\', slash + 1)) {
        ends.push_back(slash);
    }
    ends.push_back(folded.size());
}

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
            // Stored before the test for a missing key, so that a miss is remembered too.
            cache->emplace(folded, current);
        }
        if (!current) {
            return std::nullopt;
        }
    }
    return current;
}

std::optional<StoredKey> ResolveCachedKey(StoreBackend& backend, const RegistryPath& key,
                                          FoldedKeyCache& cache) {
    const std::string& folded = key.FoldedText();
    if (const auto it = cache.find(folded); it != cache.end()) {
        return it->second;
    }
    // From the deepest level the cache knows (mostly the parent) down.
    std::vector<std::size_t> ends;
    FoldedLevelEnds(key, ends);
    // The full path has just missed, so the search starts at its parent: with three names it
    // probes levels 2, 1 and 0.
    std::size_t depth = key.Names().size();
    std::optional<StoredKey> current;
    while (depth > 0) {
        --depth;
        if (const auto it = cache.find(std::string_view(folded).substr(0, ends[depth]));
            it != cache.end()) {
            // A level known to be missing rules out everything below it, without asking the
            // backend.
            if (!it->second) {
                return std::nullopt;
            }
            current = it->second;
            break;
        }
    }
    if (!current) {
        current = StoredKey{backend.RootId(key.Root()), key.Root()};
    }
    // Continues one level below the hit, or at the first name when nothing was cached. Level i
    // belongs to Names()[i - 1], as level 0 is the root.
    for (++depth; depth < ends.size(); ++depth) {
        current = backend.FindChild(current->id, key.Names()[depth - 1]);
        cache.emplace(folded.substr(0, ends[depth]), current);
        if (!current) {
            return std::nullopt;
        }
    }
    return current;
}

} // namespace qorvel::host
