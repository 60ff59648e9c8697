/*
 * Lays pending writes over a base reader, which is only read here, and answers reads as if the
 * writes had been made. Two maps keyed by folded path hold the state: one the keys with their
 * pending values, the other the stored subtrees to delete. Reads ask the pending entry first, then
 * whether a deletion hides the stored key, and only then the base. Writes check existence through
 * those same reads and reach their entry through Ensure, which keeps an entry for each key above
 * it. A tree's deletion stays recorded when its key is created again, so the old contents stay
 * hidden.
 */
#include "host/WriteSet.h"

#include <algorithm>

namespace qorvel::host {

namespace {

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

WriteSet::PendingValue* FindPending(WriteSet::PendingKey& key, const std::string& folded) {
    const auto it = key.index.find(folded);
    return it == key.index.end() ? nullptr : &key.values[it->second];
}

// The position is taken before the push, so it is the new element's index. Callers first look for
// the folded name, since a second entry of the same name would not get into the index. Deleted
// values are flagged rather than erased, which keeps the positions valid; the push may invalidate
// pointers from FindPending.
void AddPending(WriteSet::PendingKey& key, WriteSet::PendingValue value) {
    key.index.emplace(value.folded, key.values.size());
    key.values.push_back(std::move(value));
}

} // namespace

// Tests each path above the key and then the key itself: for r\a\b that is r, r\a and r\a\b. It
// speaks of stored content only; a key created again below a deleted tree is still hidden here but
// has its entry in m_keys.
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
    // Must come before the hidden check, or a key created again after its deletion would seem to
    // be missing.
    if (const auto it = m_keys.find(folded); it != m_keys.end()) {
        return it->second.name;
    }
    if (IsHidden(folded)) {
        return std::nullopt;
    }
    return m_base.FindKey(key);
}

std::vector<std::string> WriteSet::SubkeyNames(const RegistryPath& key) {
    // Nothing pending at or below the key, and the store's names known to be in
    // order, each once: they are the answer as they are.
    if (const auto held = HeldSubkeys(key)) {
        std::vector<std::string> names;
        names.reserve(held->size());
        for (const auto& subkey : *held) {
            names.push_back(subkey.name);
        }
        return names;
    }
    const std::string& folded = key.FoldedText();
    // The stored names that stay, with their folded forms.
    std::vector<std::pair<std::string, std::string>> stored;
    // Stays true only while the folded names strictly increase, so two equal names clear it as
    // well as a wrong order.
    bool ordered = true;
    if (!IsHidden(folded)) {
        auto names = m_base.SubkeyNames(key);
        stored.reserve(names.size());
        for (auto& name : names) {
            std::string foldedName = RegistryPath::Fold(name);
            if (!m_deletedTrees.empty() && m_deletedTrees.contains(folded + '\\' + foldedName)) {
                continue;
            }
            ordered = ordered && (stored.empty() || stored.back().first < foldedName);
            stored.emplace_back(std::move(foldedName), std::move(name));
        }
    }
    // The names this set adds, in folded order.
    std::vector<std::pair<std::string, std::string>> added;
    const std::string prefix = folded + '\\';
    for (auto it = m_keys.lower_bound(prefix); it != m_keys.end() && StartsWith(it->first, prefix);
         ++it) {
        std::string rest = it->first.substr(prefix.size());
        // Deeper paths can be passed over, because the child they lie under has an entry of its
        // own.
        if (rest.find('\\') == std::string::npos) {
            added.emplace_back(std::move(rest), it->second.name);
        }
    }
    if (!ordered) {
        // Names that count as one (a store made with another case table), or an
        // order of another case table: sorted and the first of each kept.
        std::stable_sort(stored.begin(), stored.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        stored.erase(std::unique(stored.begin(), stored.end(),
                                 [](const auto& a, const auto& b) { return a.first == b.first; }),
                     stored.end());
    }
    // Both in folded order: merged, a stored name before an added one alike.
    std::vector<std::string> result;
    result.reserve(stored.size() + added.size());
    std::size_t s = 0;
    std::size_t a = 0;
    // With stored a, c and added b, c the result is a, b, c: at the shared c the added one is
    // skipped and the stored spelling is used.
    while (s < stored.size() || a < added.size()) {
        if (a == added.size() || (s < stored.size() && stored[s].first <= added[a].first)) {
            if (a < added.size() && stored[s].first == added[a].first) {
                ++a;
            }
            result.push_back(std::move(stored[s++].second));
        } else {
            result.push_back(std::move(added[a++].second));
        }
    }
    return result;
}

// In a sorted map the first path not below the prefix shows whether there is one under it, so one
// lookup a map is enough. The trailing backslash keeps a\bc from counting as below a\b. An entry
// for the key itself does not count, as it carries only that key's own values and not its subkeys.
bool WriteSet::Untouched(const RegistryPath& key) const {
    const std::string& folded = key.FoldedText();
    const std::string prefix = folded + '\\';
    const auto pending = m_keys.lower_bound(prefix);
    const auto deleted = m_deletedTrees.lower_bound(prefix);
    return !IsHidden(folded) && (pending == m_keys.end() || !StartsWith(pending->first, prefix)) &&
           (deleted == m_deletedTrees.end() || !StartsWith(deleted->first, prefix));
}

std::vector<SubkeyValues> WriteSet::SubkeysWithValues(const RegistryPath& key,
                                                      const std::vector<std::string>& names) {
    // Nothing pending at or below the key: the store's answer, read at once.
    if (Untouched(key)) {
        return m_base.SubkeysWithValues(key, names);
    }
    // The qualified name runs the base class's version; a plain call would come back to this
    // override without end.
    return RegistryReader::SubkeysWithValues(key, names);
}

std::unique_ptr<HeldSubkeyColumn> WriteSet::HeldSubkeyValues(const RegistryPath& key,
                                                             const std::string& name) {
    if (Untouched(key)) {
        return m_base.HeldSubkeyValues(key, name);
    }
    return nullptr;
}

std::optional<std::span<const StoredKey>> WriteSet::HeldSubkeys(const RegistryPath& key) {
    if (Untouched(key)) {
        return m_base.SubkeysInOrder(key);
    }
    return std::nullopt;
}

bool WriteSet::StoreMayHold(const std::string& folded) const {
    // An entry's own flag decides when there is one: a key deleted and created again has it false,
    // so its old values stay out.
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
    // Maps each folded name to its place in the values, so that a pending write replaces a stored
    // value where it stands and a new one goes to the end.
    std::unordered_map<std::string, std::size_t> positions;
    for (std::size_t i = 0; i < values.size(); ++i) {
        positions.emplace(RegistryPath::Fold(values[i].name), i);
    }
    // Removal is only marked during the loop, as erasing would shift the recorded positions. With
    // stored A, B, C, a deletion of B and a new D, the result is A, C, D.
    std::vector<bool> removed(values.size(), false);
    for (const auto& pending : it->second.values) {
        const auto existing = positions.find(pending.folded);
        if (pending.deleted) {
            if (existing != positions.end()) {
                removed[existing->second] = true;
            }
        } else if (existing != positions.end()) {
            // The name too: a value deleted and written again takes its new case.
            values[existing->second] = pending.value;
            removed[existing->second] = false;
        } else {
            positions.emplace(pending.folded, values.size());
            values.push_back(pending.value);
            removed.push_back(false);
        }
    }
    std::vector<RegistryValue> result;
    result.reserve(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (!removed[i]) {
            result.push_back(std::move(values[i]));
        }
    }
    return result;
}

std::optional<RegistryValue> WriteSet::FindValue(const RegistryPath& key, std::string_view name) {
    const std::string& folded = key.FoldedText();
    if (const auto it = m_keys.find(folded); it != m_keys.end()) {
        if (const auto* pending = FindPending(it->second, RegistryPath::Fold(name))) {
            // A pending deletion ends the search here; going on to the base would bring the stored
            // value back.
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
        return m_keys.try_emplace(key.FoldedText(), PendingKey{key.Root(), {}, true, {}})
            .first->second;
    }
    // Goes from the top key down, adding the missing entries, so no key is pending without those
    // above it. The early return above relies on this, and DeleteKey keeps it by erasing all
    // entries below the key as well. The last pass leaves the key's own entry, and references into
    // the map outlast later insertions.
    PendingKey* entry = nullptr;
    for (std::size_t depth = 1; depth <= key.Names().size(); ++depth) {
        const RegistryPath path = key.Ancestor(depth);
        auto it = m_keys.find(path.FoldedText());
        if (it == m_keys.end()) {
            // A hidden key counts as not stored even if the base has it, so it starts empty and
            // takes the caller's spelling.
            auto stored = IsHidden(path.FoldedText()) ? std::nullopt : m_base.FindKey(path);
            PendingKey pending{stored ? *stored : path.Leaf(), {}, stored.has_value(), {}};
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
    // Also true for a key that exists already; missing keys above it are created too.
    Ensure(key);
    return true;
}

bool WriteSet::DeleteKey(const RegistryPath& key) {
    if (key.IsRoot() || !KeyExists(key)) {
        return false;
    }
    const std::string& folded = key.FoldedText();
    const std::string prefix = folded + '\\';
    // Only a stored tree that is still visible needs recording. A key that was merely pending, or
    // lies in a tree already deleted, just loses its entries below.
    if (!IsHidden(folded) && m_base.KeyExists(key)) {
        // The stored spelling names the tree also in a store whose names clash.
        RegistryPath stored = key.Ancestor(0);
        // Has to run before the deletion is recorded, as FindKey would then find the key hidden
        // and give no stored spelling.
        for (std::size_t depth = 1; depth <= key.Names().size(); ++depth) {
            stored = stored.Child(FindKey(key.Ancestor(depth)).value_or(key.Names()[depth - 1]));
        }
        // Deletions further down are covered by this one: after r\a\b, deleting r\a leaves just
        // r\a.
        std::erase_if(m_deletedTrees, [&](const auto& d) { return StartsWith(d.first, prefix); });
        m_deletedTrees.insert_or_assign(folded, std::move(stored));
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
    auto& entry = Ensure(key);
    std::string folded = RegistryPath::Fold(value.name);
    if (auto* pending = FindPending(entry, folded)) {
        // Replaced in place, so the value keeps its position among the first writes and a pending
        // deletion is undone.
        pending->value = std::move(value);
        pending->deleted = false;
    } else {
        AddPending(entry, PendingValue{std::move(value), std::move(folded), false});
    }
    return true;
}

bool WriteSet::DeleteValue(const RegistryPath& key, std::string_view name) {
    auto existing = FindValue(key, name);
    if (!existing) {
        return false;
    }
    auto& entry = Ensure(key);
    std::string folded = RegistryPath::Fold(name);
    if (auto* pending = FindPending(entry, folded)) {
        pending->deleted = true;
    } else {
        // The entry stays as a mark that hides the stored value from later reads; the value found
        // is kept in it for its name.
        AddPending(entry, PendingValue{std::move(*existing), std::move(folded), true});
    }
    return true;
}

} // namespace qorvel::host
