#include "host/StoreSnapshot.h"

#include "host/KeyResolver.h"

namespace qorvel::host {

std::optional<StoredKey> StoreSnapshot::Resolve(const RegistryPath& key) {
    return ResolveKey(m_backend, key, &m_keys);
}

std::vector<RegistryValue> StoreSnapshot::KeyValues(std::int64_t id) {
    if (!m_keepValues) {
        return m_backend.KeyValues(id);
    }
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
            m_parentOf.emplace(child.id, stored->id);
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
    // A value of a listed key's child is read for every child at once (the Local
    // Port allocation reads it of every connection).
    if (!m_values.contains(stored->id)) {
        if (const auto parent = m_parentOf.find(stored->id); parent != m_parentOf.end()) {
            auto read = m_childValues.find({parent->second, folded});
            if (read == m_childValues.end()) {
                read = m_childValues.try_emplace({parent->second, folded}).first;
                for (auto& child : m_backend.ChildValues(parent->second, name)) {
                    read->second.emplace(child.id, std::move(child.value));
                }
            }
            if (const auto it = read->second.find(stored->id); it != read->second.end()) {
                return it->second;
            }
        }
    }
    const RegistryValue* match = nullptr;
    const auto values = KeyValues(stored->id);
    for (const auto& value : values) {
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
