#include "host/TreeWalk.h"

#include <string>
#include <vector>

namespace qorvel::host {

void WalkTree(RegistryReader& reader, const RegistryPath& top,
              const std::function<void(const RegistryPath& key, std::size_t depth)>& visit) {
    // One entry for each key on the way down from top: its subkeys still to visit.
    // Only the current path is kept whole, so memory grows with the depth alone.
    struct Level {
        std::vector<std::string> subkeys;
        std::size_t next = 0;
    };
    RegistryPath path = top;
    std::vector<Level> levels;
    visit(path, 0);
    levels.push_back({reader.SubkeyNames(path)});
    while (!levels.empty()) {
        Level& level = levels.back();
        if (level.next == level.subkeys.size()) {
            levels.pop_back();
            if (!levels.empty()) {
                path.Pop();
            }
            continue;
        }
        path.Push(std::move(level.subkeys[level.next++]));
        visit(path, levels.size());
        levels.push_back({reader.SubkeyNames(path)});
    }
}

} // namespace qorvel::host
