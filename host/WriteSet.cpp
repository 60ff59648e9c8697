#include "host/WriteSet.h"

#include <algorithm>

namespace qorvel::host {

namespace {

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

std::vector<WriteSet::PendingValue>::iterator
FindPending(std::vector<WriteSet::PendingValue>& values, const std::string& folded) {
    return std::find_if(values.begin(), values.end(),
                        [&](const WriteSet::PendingValue& v) { return v.folded == folded; });
}

} // namespace

bool WriteSet::IsHidden(const std::string& folded) const {
    if (m_deletedTrees.empty()) {
        return false;
    }
    for (std::size_t pos = folded.find('\\'); pos != std::string::npos;
         pos = folded.find('\\', pos + 1)) {
        if (m_deletedTrees.contains(folded.substr(0, pos))) {
            return true;
        }
    }
    return m_deletedTrees.contains(folded);
}

std::optional<std::string> WriteSet::FindKey(const RegistryPath& key) {
    if (key.IsRoot()) {
        return key.Root();
    }
    const std::string& folded = key.FoldedText();
    if (const auto it = m_keys.find(folded); it != m_keys.end()) {
        return it->second.name;
    }
    if (IsHidden(folded)) {
        return std::nullopt;
    }
    return m_base.FindKey(key);
}

std::vector<std::string> WriteSet::SubkeyNames(const RegistryPath& key) {
    const std::string& folded = key.FoldedText();
    std::map<std::string, std::string> names; // folded name -> name
    if (!IsHidden(folded)) {
        for (auto& name : m_base.SubkeyNames(key)) {
            std::string foldedName = RegistryPath::Fold(name);
            if (!m_deletedTrees.contains(folded + '\\' + foldedName)) {
                names.emplace(std::move(foldedName), std::move(name));
            }
        }
    }
    const std::string prefix = folded + '\\';
    for (auto it = m_keys.lower_bound(prefix); it != m_keys.end() && StartsWith(it->first, prefix);
         ++it) {
        const std::string rest = it->first.substr(prefix.size());
        if (rest.find('\\') == std::string::npos) {
            names.emplace(rest, it->second.name);
        }
    }
    std::vector<std::string> result;
    result.reserve(names.size());
    for (auto& entry : names) {
        result.push_back(std::move(entry.second));
    }
    return result;
}

bool WriteSet::StoreMayHold(const std::string& folded) const {
    const auto it = m_keys.find(folded);
    return it != m_keys.end() ? it->second.stored : !IsHidden(folded);
}

std::vector<RegistryValue> WriteSet::Values(const RegistryPath& key) {
    const std::string& folded = key.FoldedText();
    std::vector<RegistryValue> values;
    if (StoreMayHold(folded)) {
        values = m_base.Values(key);
    }
    const auto it = m_keys.find(folded);
    if (it == m_keys.end()) {
        return values;
    }
    for (const auto& pending : it->second.values) {
        const auto existing = std::find_if(values.begin(), values.end(), [&](const auto& v) {
            return RegistryPath::Fold(v.name) == pending.folded;
        });
        if (pending.deleted) {
            if (existing != values.end()) {
                values.erase(existing);
            }
        } else if (existing != values.end()) {
            // The name too: a value deleted and written again takes its new case.
            *existing = pending.value;
        } else {
            values.push_back(pending.value);
        }
    }
    return values;
}

std::optional<RegistryValue> WriteSet::FindValue(const RegistryPath& key, std::string_view name) {
    const std::string& folded = key.FoldedText();
    if (const auto it = m_keys.find(folded); it != m_keys.end()) {
        const auto pending = FindPending(it->second.values, RegistryPath::Fold(name));
        if (pending != it->second.values.end()) {
            if (pending->deleted) {
                return std::nullopt;
            }
            return pending->value;
        }
    }
    if (!StoreMayHold(folded)) {
        return std::nullopt;
    }
    return m_base.FindValue(key, name);
}

WriteSet::PendingKey& WriteSet::Ensure(const RegistryPath& key) {
    if (const auto it = m_keys.find(key.FoldedText()); it != m_keys.end()) {
        return it->second; // the keys above it have their entries already
    }
    if (key.IsRoot()) {
        // Only holds the root's own values; roots always exist.
        return m_keys.try_emplace(key.FoldedText(), PendingKey{key.Root(), {}, true}).first->second;
    }
    PendingKey* entry = nullptr;
    for (std::size_t depth = 1; depth <= key.Names().size(); ++depth) {
        const RegistryPath path = key.Ancestor(depth);
        auto it = m_keys.find(path.FoldedText());
        if (it == m_keys.end()) {
            auto stored = IsHidden(path.FoldedText()) ? std::nullopt : m_base.FindKey(path);
            PendingKey pending{stored ? *stored : path.Leaf(), {}, stored.has_value()};
            it = m_keys.emplace(path.FoldedText(), std::move(pending)).first;
        }
        entry = &it->second;
    }
    return *entry;
}

bool WriteSet::CreateKey(const RegistryPath& key) {
    if (key.IsRoot()) {
        return false;
    }
    Ensure(key);
    return true;
}

bool WriteSet::DeleteKey(const RegistryPath& key) {
    if (key.IsRoot() || !KeyExists(key)) {
        return false;
    }
    const std::string& folded = key.FoldedText();
    const std::string prefix = folded + '\\';
    if (!IsHidden(folded) && m_base.KeyExists(key)) {
        std::erase_if(m_deletedTrees, [&](const std::string& d) { return StartsWith(d, prefix); });
        m_deletedTrees.insert(folded);
    }
    m_keys.erase(folded);
    for (auto it = m_keys.lower_bound(prefix);
         it != m_keys.end() && StartsWith(it->first, prefix);) {
        it = m_keys.erase(it);
    }
    return true;
}

bool WriteSet::SetValue(const RegistryPath& key, RegistryValue value) {
    if (!KeyExists(key)) {
        return false;
    }
    // A value keeps the case of the name it was first written with.
    if (auto existing = FindValue(key, value.name)) {
        value.name = std::move(existing->name);
    }
    auto& values = Ensure(key).values;
    std::string folded = RegistryPath::Fold(value.name);
    const auto pending = FindPending(values, folded);
    if (pending != values.end()) {
        pending->value = std::move(value);
        pending->deleted = false;
    } else {
        values.push_back(PendingValue{std::move(value), std::move(folded), false});
    }
    return true;
}

bool WriteSet::DeleteValue(const RegistryPath& key, std::string_view name) {
    auto existing = FindValue(key, name);
    if (!existing) {
        return false;
    }
    auto& values = Ensure(key).values;
    std::string folded = RegistryPath::Fold(name);
    const auto pending = FindPending(values, folded);
    if (pending != values.end()) {
        pending->deleted = true;
    } else {
        values.push_back(PendingValue{std::move(*existing), std::move(folded), true});
    }
    return true;
}

} // namespace qorvel::host
