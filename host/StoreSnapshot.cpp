#include "host/StoreSnapshot.h"

#include "host/KeyResolver.h"

namespace qorvel::host {

std::optional<StoredKey> StoreSnapshot::Resolve(const RegistryPath& key) {
    return ResolveKey(m_backend, key, &m_keys);
}

const std::vector<RegistryValue>& StoreSnapshot::KeyValues(std::int64_t id) {
    auto it = m_values.find(id);
    if (it == m_values.end()) {
        it = m_values.emplace(id, m_backend.KeyValues(id)).first;
    }
    return it->second;
}

std::optional<std::string> StoreSnapshot::FindKey(const RegistryPath& key) {
    const auto stored = Resolve(key);
    return stored ? std::optional(stored->name) : std::nullopt;
}

std::vector<std::string> StoreSnapshot::SubkeyNames(const RegistryPath& key) {
    const auto stored = Resolve(key);
    if (!stored) {
        return {};
    }
    auto it = m_children.find(stored->id);
    if (it == m_children.end()) {
        std::vector<std::string> names;
        // The children are looked up by name next (the duplicate check and the
        // Local Port allocation read every connection), so they are kept as found.
        const std::string prefix = key.FoldedText() + '\\';
        for (auto& child : m_backend.Children(stored->id)) {
            names.push_back(child.name);
            m_keys.try_emplace(prefix + RegistryPath::Fold(child.name), std::move(child));
        }
        it = m_children.emplace(stored->id, std::move(names)).first;
    }
    return it->second;
}

std::vector<RegistryValue> StoreSnapshot::Values(const RegistryPath& key) {
    const auto stored = Resolve(key);
    return stored ? KeyValues(stored->id) : std::vector<RegistryValue>();
}

std::optional<RegistryValue> StoreSnapshot::FindValue(const RegistryPath& key,
                                                      std::string_view name) {
    const auto stored = Resolve(key);
    if (!stored) {
        return std::nullopt;
    }
    const std::string folded = RegistryPath::Fold(name);
    const RegistryValue* match = nullptr;
    for (const auto& value : KeyValues(stored->id)) {
        // Of names that count as one (a store made with another case table), the
        // one spelt exactly so.
        if (value.name == name) {
            return value;
        }
        if (!match && RegistryPath::Fold(value.name) == folded) {
            match = &value;
        }
    }
    return match ? std::optional(*match) : std::nullopt;
}

} // namespace qorvel::host
