/*
 * Gives store backends default ways to answer from simpler calls: a key's blob from KeyValues, a
 * subtree from Children. Listed child values are declined by default.
 */
#include "host/StoreBackend.h"

#include "host/PackedValues.h"

#include <utility>

namespace qorvel::host {

void StoreBackend::KeyBlob(std::int64_t key, std::vector<std::uint8_t>& blob) {
    const auto values = KeyValues(key);
    blob = values.empty() ? std::vector<std::uint8_t>{} : PackValues(values);
}

bool StoreBackend::ListedChildValue(std::int64_t, const std::string&, const std::vector<StoredKey>&,
                                    ChildValueColumn&) {
    return false;
}

std::vector<SubtreeKey> StoreBackend::Subtree(std::int64_t top) {
    std::vector<SubtreeKey> keys;
    // The children still to visit on each level, kept on the heap: a tree of any
    // depth cannot overflow the stack.
    struct Level {
        std::vector<StoredKey> children;
        std::size_t next = 0;
    };
    std::vector<Level> levels;
    // Parents come before their children, and top itself is left out.
    levels.push_back({Children(top)});
    while (!levels.empty()) {
        Level& level = levels.back();
        if (level.next == level.children.size()) {
            levels.pop_back();
            continue;
        }
        StoredKey& child = level.children[level.next++];
        // The id is copied first, as the push below may move the levels and leave level and child
        // dangling. The depth is levels.size() before that push, so children of top get 1.
        const std::int64_t id = child.id;
        keys.push_back({id, levels.size(), std::move(child.name)});
        levels.push_back({Children(id)});
    }
    return keys;
}

} // namespace qorvel::host
