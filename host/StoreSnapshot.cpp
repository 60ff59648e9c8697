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

const std::vector<StoredKey>& StoreSnapshot::Children(const StoredKey& parent,
                                                      const RegistryPath& key) {
    auto it = m_children.find(parent.id);
    if (it == m_children.end()) {
        auto children = m_backend.Children(parent.id);
        // The children are looked up by name next (the duplicate check and the
        // Local Port allocation read every connection), so they are kept as found.
        std::string path = key.FoldedText() + '\\';
        const std::size_t prefix = path.size();
        std::vector<bool> own;
        own.reserve(children.size());
        for (const auto& child : children) {
            m_parentOf.emplace(child.id, parent.id);
            path.resize(prefix);
            path += RegistryPath::Fold(child.name);
            own.push_back(m_keys.try_emplace(path, child).second);
        }
        m_ownPaths.emplace(parent.id, std::move(own));
        it = m_children.emplace(parent.id, std::move(children)).first;
    }
    return it->second;
}

void StoreSnapshot::ReadChildValues(std::int64_t parent, const std::vector<std::string>& names,
                                    const std::vector<std::string>& folded) {
    std::vector<std::string> missing;
    std::vector<std::string> missingFolded;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!m_childValues.contains({parent, folded[i]})) {
            missing.push_back(names[i]);
            missingFolded.push_back(folded[i]);
        }
    }
    if (missing.empty()) {
        return;
    }
    const auto listed = m_children.find(parent);
    auto children = m_backend.ChildValues(parent, missing,
                                          listed != m_children.end() ? &listed->second : nullptr);
    // Kept only once read whole, so that a failed read is made again.
    for (std::size_t i = 0; i < missing.size(); ++i) {
        auto& values = m_childValues[{parent, missingFolded[i]}];
        for (auto& child : children) {
            values.emplace(child.id, std::move(child.values[i]));
        }
    }
}

std::optional<RegistryValue> StoreSnapshot::ValueOf(std::int64_t id, std::string_view name,
                                                    const std::string& folded) {
    // A value of a listed key's child is read for every child at once (the Local
    // Port allocation reads it of every connection).
    if (!m_values.contains(id)) {
        if (const auto parent = m_parentOf.find(id); parent != m_parentOf.end()) {
            auto read = m_childValues.find({parent->second, folded});
            if (read == m_childValues.end()) {
                ReadChildValues(parent->second, {std::string(name)}, {folded});
                read = m_childValues.find({parent->second, folded});
            }
            if (const auto it = read->second.find(id); it != read->second.end()) {
                return it->second;
            }
        }
    }
    const RegistryValue* match = nullptr;
    const auto values = KeyValues(id);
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

std::optional<std::vector<std::pair<std::string_view, const RegistryValue*>>>
StoreSnapshot::ChildValuesRead(const RegistryPath& key, std::string_view name) const {
    const auto stored = m_keys.find(key.FoldedText());
    if (stored == m_keys.end() || !stored->second) {
        return std::nullopt;
    }
    const auto children = m_children.find(stored->second->id);
    const auto values = m_childValues.find({stored->second->id, RegistryPath::Fold(name)});
    if (children == m_children.end() || values == m_childValues.end()) {
        return std::nullopt;
    }
    std::vector<std::pair<std::string_view, const RegistryValue*>> result;
    result.reserve(children->second.size());
    for (const auto& child : children->second) {
        const auto value = values->second.find(child.id);
        result.emplace_back(
            child.name, value != values->second.end() && value->second ? &*value->second : nullptr);
    }
    return result;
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
    std::vector<std::string> names;
    for (const auto& child : Children(*stored, key)) {
        names.push_back(child.name);
    }
    return names;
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
    return ValueOf(stored->id, name, RegistryPath::Fold(name));
}

std::vector<SubkeyValues> StoreSnapshot::SubkeysWithValues(const RegistryPath& key,
                                                           const std::vector<std::string>& names) {
    std::vector<SubkeyValues> result;
    const auto stored = Resolve(key);
    if (!stored) {
        return result;
    }
    const auto& children = Children(*stored, key);
    std::vector<std::string> folded;
    folded.reserve(names.size());
    for (const auto& name : names) {
        folded.push_back(RegistryPath::Fold(name));
    }
    ReadChildValues(stored->id, names, folded);
    const auto& own = m_ownPaths.at(stored->id);
    result.reserve(children.size());
    std::string path = key.FoldedText() + '\\';
    const std::size_t prefix = path.size();
    for (std::size_t c = 0; c < children.size(); ++c) {
        // The key that the child's name stands for, as a read of its path finds
        // it: the child itself unless its path was resolved before the listing
        // or another child's name counts as the same.
        std::int64_t id = children[c].id;
        bool found = true;
        if (!own[c]) {
            path.resize(prefix);
            path += RegistryPath::Fold(children[c].name);
            const auto it = m_keys.find(path);
            found = it != m_keys.end() && it->second;
            id = found ? it->second->id : 0;
        }
        SubkeyValues entry{children[c].name, {}};
        entry.values.reserve(names.size());
        for (std::size_t i = 0; i < names.size(); ++i) {
            entry.values.push_back(found ? ValueOf(id, names[i], folded[i]) : std::nullopt);
        }
        result.push_back(std::move(entry));
    }
    return result;
}

} // namespace qorvel::host
