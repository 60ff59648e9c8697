/*
 * Builds the two fixed parent keys and finds a connection's keys below them. ConnectionTrees tries
 * both parents through StoredPath, which replaces each name with its stored spelling.
 */
#include "host/ConnectionKeys.h"

namespace qorvel::host {

RegistryPath SettingsKey() {
    return RegistryPath::Parse("HKEY_LOCAL_MACHINE\\Software\\TAVEK\\Corvane").value();
}

RegistryPath RegistrationKey() {
    return RegistryPath::Parse(
               "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\WBT\\Clients\\Registration\\TAVEK\\"
               "Connections")
        .value();
}

std::optional<RegistryPath> StoredPath(RegistryReader& reader, const RegistryPath& path) {
    RegistryPath stored = path.Ancestor(0);
    for (std::size_t depth = 1; depth <= path.Names().size(); ++depth) {
        // Looked up by the caller's spelling, while the result collects the names FindKey returns;
        // the first missing level ends the walk.
        auto name = reader.FindKey(path.Ancestor(depth));
        if (!name) {
            return std::nullopt;
        }
        stored = stored.Child(std::move(*name));
    }
    return stored;
}

std::vector<RegistryPath> ConnectionTrees(RegistryReader& reader, const std::string& name) {
    std::vector<RegistryPath> trees;
    // An invalid name gives the same empty list as an unknown connection, before any lookup.
    if (!RegistryPath::IsValidKeyName(name)) {
        return trees;
    }
    for (const auto& parent : {RegistrationKey(), SettingsKey()}) {
        if (auto stored = StoredPath(reader, parent.Child(name))) {
            trees.push_back(std::move(*stored));
        }
    }
    return trees;
}

} // namespace qorvel::host
