#include "host/StoreSnapshot.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace qorvel::host {

namespace {

// Of values whose names count as one (a store made with another case table),
// the one spelt exactly so, else the first.
const RegistryValue* Match(const std::vector<RegistryValue>& values, std::string_view name,
                           const std::string& folded) {
    const RegistryValue* match = nullptr;
    for (const auto& value : values) {
        if (value.name == name) {
            return &value;
        }
        if (!match && RegistryPath::Fold(value.name) == folded) {
            match = &value;
        }
    }
    return match;
}

// Whether no byte of a word has bit 7 or is a small ASCII letter. Below 0x80,
// a byte plus 0x1F has bit 7 from 'a' on and plus 0x05 from '{' on, with no
// carry into the next byte; a byte with bit 7 decides it alone.
template <typename Word> bool NoSmallLetterNorHighByte(Word word) {
    constexpr Word kOnes = static_cast<Word>(~Word{0}) / 0xFF;
    const Word fromA = word + kOnes * (0x80 - 'a');
    const Word pastZ = word + kOnes * (0x80 - 'z' - 1);
    return ((word | (fromA & ~pastZ)) & (kOnes * 0x80)) == 0;
}

template <typename Word> Word WordAt(const char* bytes) {
    Word word = 0;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// Whether a name is its own folded form without folding it: ASCII without
// small letters, as the names of most keys are. A word at a time, the last
// one ending at the name's end.
bool IsOwnFold(std::string_view name) {
    const char* bytes = name.data();
    const std::size_t size = name.size();
    if (size >= 8) {
        for (std::size_t at = 0; at + 8 < size; at += 8) {
            if (!NoSmallLetterNorHighByte(WordAt<std::uint64_t>(bytes + at))) {
                return false;
            }
        }
        return NoSmallLetterNorHighByte(WordAt<std::uint64_t>(bytes + size - 8));
    }
    if (size >= 4) {
        return NoSmallLetterNorHighByte(WordAt<std::uint32_t>(bytes)) &&
               NoSmallLetterNorHighByte(WordAt<std::uint32_t>(bytes + size - 4));
    }
    return std::all_of(name.begin(), name.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x80 && (byte < 'a' || byte > 'z');
    });
}

} // namespace

std::size_t StoreSnapshot::Listing::FirstNotBefore(std::string_view foldedName) const {
    std::size_t low = 0;
    std::size_t high = children.size();
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (Folded(middle) < foldedName) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return low;
}

const StoredKey* StoreSnapshot::Listing::Find(std::string_view foldedName) const {
    if (ordered) {
        const std::size_t at = FirstNotBefore(foldedName);
        return at < children.size() && Folded(at) == foldedName ? &children[at] : nullptr;
    }
    const auto it = byFolded.find(foldedName);
    return it != byFolded.end() ? &children[it->second] : nullptr;
}

std::optional<StoredKey> StoreSnapshot::Resolve(const RegistryPath& key) {
    if (const auto it = m_keys.find(key.FoldedText()); it != m_keys.end()) {
        return it->second;
    }
    // One name at a time from the root: each level from the paths resolved
    // before, else from a listing of its parent, else from the store.
    std::optional<StoredKey> current = StoredKey{m_backend.RootId(key.Root()), key.Root()};
    std::string folded = RegistryPath::Fold(key.Root());
    for (const auto& name : key.Names()) {
        const std::string foldedName = RegistryPath::Fold(name);
        folded += '\\';
        folded += foldedName;
        if (const auto it = m_keys.find(folded); it != m_keys.end()) {
            current = it->second;
            if (!current) {
                return std::nullopt;
            }
            continue;
        }
        if (const auto listing = m_listings.find(current->id); listing != m_listings.end()) {
            if (const auto* child = listing->second.Find(foldedName)) {
                current = *child;
                continue;
            }
        }
        current = m_backend.FindChild(current->id, name);
        m_keys.emplace(folded, current);
        if (!current) {
            return std::nullopt;
        }
    }
    return current;
}

const std::vector<RegistryValue>* StoreSnapshot::HeldValues(std::int64_t id) {
    if (!m_keepValues) {
        return nullptr;
    }
    auto it = m_values.find(id);
    if (it == m_values.end()) {
        it = m_values.emplace(id, m_backend.KeyValues(id)).first;
    }
    return &it->second;
}

std::vector<RegistryValue> StoreSnapshot::KeyValues(std::int64_t id) {
    const auto* held = HeldValues(id);
    return held ? *held : m_backend.KeyValues(id);
}

const StoreSnapshot::Listing& StoreSnapshot::Children(const StoredKey& parent,
                                                      const RegistryPath& key) {
    if (const auto it = m_listings.find(parent.id); it != m_listings.end()) {
        return it->second;
    }
    // The children are looked up by name next (the duplicate check and the
    // Local Port allocation read every connection), so they are kept as found.
    auto children = m_backend.Children(parent.id);
    const auto made = m_listings.try_emplace(parent.id).first;
    try {
        Listing& kept = made->second;
        kept.children = std::move(children);
        Index(kept, key);
        if (m_listedAtMade) {
            AddListedAt(parent.id, kept);
        }
        return kept;
    } catch (...) {
        // Only a listing made whole is kept.
        m_listings.erase(made);
        throw;
    }
}

void StoreSnapshot::Index(Listing& listing, const RegistryPath& key) const {
    const auto& children = listing.children;
    const std::size_t count = children.size();
    // A child's path stands for it unless an earlier child's name counts as the
    // same or the path was resolved before.
    listing.own.assign(count, true);
    // In one pass while the names come in their folded order: a name equal to
    // the one before it counts as that one.
    std::string_view before;
    for (std::size_t i = 0; i < count; ++i) {
        std::string_view folded = children[i].name;
        if (!IsOwnFold(folded)) {
            if (listing.foldedNames.empty()) {
                // The first name that is not: the folded names are kept from here on.
                listing.folded.reserve(count);
                for (std::size_t own = 0; own < i; ++own) {
                    listing.folded.emplace_back(children[own].name);
                }
            }
            folded = listing.foldedNames.emplace_back(RegistryPath::Fold(children[i].name));
        }
        if (!listing.foldedNames.empty()) {
            listing.folded.push_back(folded);
        }
        if (listing.ordered && i > 0) {
            const int order = before.compare(folded);
            if (order > 0) {
                listing.ordered = false;
            } else if (order == 0) {
                listing.own[i] = false;
                listing.distinct = false;
            }
        }
        before = folded;
    }
    if (!listing.ordered) {
        // The first child of each folded name, from all of them (a name found
        // equal to the one before it is no first one either).
        listing.byFolded.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            if (!listing.byFolded.try_emplace(listing.Folded(i), i).second) {
                listing.own[i] = false;
                listing.distinct = false;
            }
        }
    }
    std::string path = key.FoldedText() + '\\';
    const std::size_t prefix = path.size();
    if (listing.ordered && m_keys.size() < count) {
        // Few paths resolved: those of the key's children found among them.
        for (const auto& [resolved, found] : m_keys) {
            if (resolved.size() <= prefix || resolved.compare(0, prefix, path) != 0 ||
                resolved.find('\\', prefix) != std::string::npos) {
                continue;
            }
            const std::string_view leaf = std::string_view(resolved).substr(prefix);
            for (std::size_t at = listing.FirstNotBefore(leaf);
                 at < count && listing.Folded(at) == leaf; ++at) {
                listing.own[at] = false;
            }
        }
    } else {
        for (std::size_t i = 0; i < count; ++i) {
            path.resize(prefix);
            path += listing.Folded(i);
            if (m_keys.contains(path)) {
                listing.own[i] = false;
            }
        }
    }
}

void StoreSnapshot::AddListedAt(std::int64_t parent, const Listing& listing) {
    m_listedAt.reserve(m_listedAt.size() + listing.children.size());
    for (std::size_t i = 0; i < listing.children.size(); ++i) {
        m_listedAt.try_emplace(listing.children[i].id, ListedAt{parent, i});
    }
}

const std::unordered_map<std::int64_t, StoreSnapshot::ListedAt>& StoreSnapshot::ListedAtById() {
    if (!m_listedAtMade) {
        m_listedAtMade = true;
        for (const auto& [parent, listing] : m_listings) {
            AddListedAt(parent, listing);
        }
    }
    return m_listedAt;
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
    const auto listing = m_listings.find(parent);
    if (missing.size() == 1 && listing != m_listings.end()) {
        // One value of every listed child, as the Local Port allocation reads it:
        // straight into its place where the back end can.
        ChildValueRead read;
        if (m_backend.ListedChildValue(parent, missing.front(), listing->second.children,
                                       read.values)) {
            read.present.assign(read.values.size(), true);
            m_childValues[{parent, missingFolded.front()}] = std::move(read);
            return;
        }
    }
    auto children = m_backend.ChildValues(
        parent, missing, listing != m_listings.end() ? &listing->second.children : nullptr);
    // Each child's values where the listing has it: the back end answers in the
    // listing's order, any other order is found by id.
    const std::size_t size = listing != m_listings.end() ? listing->second.children.size() : 0;
    std::vector<std::size_t> positions;
    positions.reserve(children.size());
    for (std::size_t r = 0; r < children.size(); ++r) {
        std::size_t at = size;
        if (r < size && listing->second.children[r].id == children[r].id) {
            at = r;
        } else if (const auto it = ListedAtById().find(children[r].id);
                   it != m_listedAt.end() && it->second.parent == parent) {
            at = it->second.position;
        }
        positions.push_back(at);
    }
    // Kept only once read whole, so that a failed read is made again.
    for (std::size_t i = 0; i < missing.size(); ++i) {
        auto& values = m_childValues[{parent, missingFolded[i]}];
        values.values.Reset(size);
        values.present.assign(size, false);
        for (std::size_t r = 0; r < children.size(); ++r) {
            if (const std::size_t at = positions[r]; at < size && !values.present[at]) {
                if (const auto& value = children[r].values[i]) {
                    values.values.Set(at, *value);
                }
                values.present[at] = true;
            }
        }
    }
}

std::optional<StoreSnapshot::HeldName> StoreSnapshot::HeldValue(std::int64_t id,
                                                                std::string_view name,
                                                                const std::string& folded,
                                                                bool& held) {
    held = true;
    // A value of a listed key's child is read for every child at once (the Local
    // Port allocation reads it of every connection).
    if (!m_values.contains(id)) {
        if (const auto at = ListedAtById().find(id); at != m_listedAt.end()) {
            const std::int64_t parent = at->second.parent;
            const std::size_t position = at->second.position;
            auto read = m_childValues.find({parent, folded});
            if (read == m_childValues.end()) {
                ReadChildValues(parent, {std::string(name)}, {folded});
                read = m_childValues.find({parent, folded});
            }
            if (read->second.present[position]) {
                const auto& values = read->second.values;
                if (!values.Has(position)) {
                    return std::nullopt;
                }
                return HeldName{values.Name(position), values.View(position)};
            }
        }
    }
    const auto* values = HeldValues(id);
    if (!values) {
        held = false;
        return std::nullopt;
    }
    const auto* match = Match(*values, name, folded);
    if (!match) {
        return std::nullopt;
    }
    return HeldName{match->name, RegistryValueView::Of(*match)};
}

std::optional<RegistryValue> StoreSnapshot::ValueOf(std::int64_t id, std::string_view name,
                                                    const std::string& folded) {
    bool held = false;
    if (const auto value = HeldValue(id, name, folded, held); held) {
        if (!value) {
            return std::nullopt;
        }
        return RegistryValue{
            std::string(value->name), value->value.type,
            std::vector<std::uint8_t>(value->value.data.begin(), value->value.data.end())};
    }
    const auto values = m_backend.KeyValues(id);
    const auto* match = Match(values, name, folded);
    return match ? std::optional(*match) : std::nullopt;
}

const StoredKey* StoreSnapshot::PathKey(const Listing& listing, std::size_t child,
                                        std::string& path, std::size_t prefix) const {
    if (listing.own[child]) {
        return &listing.children[child];
    }
    // Resolved before the listing, or standing for an earlier child.
    path.resize(prefix);
    path += listing.Folded(child);
    if (const auto it = m_keys.find(path); it != m_keys.end()) {
        return it->second ? &*it->second : nullptr;
    }
    return listing.Find(listing.Folded(child));
}

std::pair<std::string_view, std::optional<RegistryValueView>>
StoreSnapshot::ChildValuesSeen::Iterator::operator*() const {
    const auto& read = *m_seen->m_read;
    std::optional<RegistryValueView> value;
    if (read.present[m_at] && read.values.Has(m_at)) {
        value = read.values.View(m_at);
    }
    return {(*m_seen->m_children)[m_at].name, value};
}

std::optional<StoreSnapshot::ChildValuesSeen>
StoreSnapshot::ChildValuesRead(const RegistryPath& key, std::string_view name) const {
    // The key as this snapshot resolved it, from its paths and its listings.
    std::optional<std::int64_t> id;
    if (const auto it = m_keys.find(key.FoldedText()); it != m_keys.end()) {
        if (!it->second) {
            return std::nullopt;
        }
        id = it->second->id;
    } else if (!key.IsRoot()) {
        const RegistryPath parent = key.Parent();
        const auto up = m_keys.find(parent.FoldedText());
        if (up == m_keys.end() || !up->second) {
            return std::nullopt;
        }
        const auto listing = m_listings.find(up->second->id);
        const auto* child = listing != m_listings.end()
                                ? listing->second.Find(RegistryPath::Fold(key.Leaf()))
                                : nullptr;
        if (!child) {
            return std::nullopt;
        }
        id = child->id;
    } else {
        return std::nullopt;
    }
    const auto listing = m_listings.find(*id);
    const auto values = m_childValues.find({*id, RegistryPath::Fold(name)});
    if (listing == m_listings.end() || values == m_childValues.end()) {
        return std::nullopt;
    }
    return ChildValuesSeen(listing->second.children, values->second);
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
    const auto& children = Children(*stored, key).children;
    names.reserve(children.size());
    for (const auto& child : children) {
        names.push_back(child.name);
    }
    return names;
}

std::optional<std::span<const StoredKey>> StoreSnapshot::SubkeysInOrder(const RegistryPath& key) {
    const auto stored = Resolve(key);
    if (!stored) {
        return std::span<const StoredKey>();
    }
    const auto& listing = Children(*stored, key);
    if (!listing.ordered || !listing.distinct) {
        return std::nullopt;
    }
    return std::span<const StoredKey>(listing.children);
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
    const auto& listing = Children(*stored, key);
    std::vector<std::string> folded;
    folded.reserve(names.size());
    for (const auto& name : names) {
        folded.push_back(RegistryPath::Fold(name));
    }
    ReadChildValues(stored->id, names, folded);
    std::string path = key.FoldedText() + '\\';
    const std::size_t prefix = path.size();
    result.reserve(listing.children.size());
    for (std::size_t c = 0; c < listing.children.size(); ++c) {
        // The key that the child's name stands for, as a read of its path finds it.
        const StoredKey* child = PathKey(listing, c, path, prefix);
        SubkeyValues entry{listing.children[c].name, {}};
        entry.values.reserve(names.size());
        for (std::size_t i = 0; i < names.size(); ++i) {
            entry.values.push_back(child ? ValueOf(child->id, names[i], folded[i]) : std::nullopt);
        }
        result.push_back(std::move(entry));
    }
    return result;
}

namespace {

// The column of a key that does not exist.
class NoSubkeys : public HeldSubkeyColumn {
public:
    std::size_t Size() const override { return 0; }
    std::string_view Name(std::size_t) const override { return {}; }
    std::optional<RegistryValueView> Value(std::size_t) override { return std::nullopt; }
};

} // namespace

// The value of one name of every child of a listing, as the read of it for
// every child found it but for a child whose path was resolved otherwise or
// whose values were read apart, which answers as a read of its path does.
class StoreSnapshot::HeldColumn : public HeldSubkeyColumn {
public:
    HeldColumn(StoreSnapshot& snapshot, const Listing& listing, const ChildValueRead& read,
               const RegistryPath& key, const std::string& name)
        : m_snapshot(snapshot), m_listing(listing), m_read(read), m_path(key.FoldedText() + '\\'),
          m_prefix(m_path.size()), m_name(name), m_folded(RegistryPath::Fold(name)),
          // The keys whose values were read apart are few: most children's ids
          // lie outside their span, which needs no search.
          m_apartLow(snapshot.m_values.empty() ? 1 : snapshot.m_values.begin()->first),
          m_apartHigh(snapshot.m_values.empty() ? 0 : snapshot.m_values.rbegin()->first) {}

    std::size_t Size() const override { return m_listing.children.size(); }
    std::string_view Name(std::size_t c) const override { return m_listing.children[c].name; }
    std::optional<RegistryValueView> Value(std::size_t c) override {
        const StoredKey* child = m_snapshot.PathKey(m_listing, c, m_path, m_prefix);
        if (child == &m_listing.children[c] && m_read.present[c] &&
            (child->id < m_apartLow || child->id > m_apartHigh ||
             !m_snapshot.m_values.contains(child->id))) {
            // The child's own value, as the read for every child found it.
            if (m_read.values.Has(c)) {
                return m_read.values.View(c);
            }
            return std::nullopt;
        }
        if (child) {
            bool held = false;
            if (const auto found = m_snapshot.HeldValue(child->id, m_name, m_folded, held)) {
                return found->value;
            }
        }
        return std::nullopt;
    }

private:
    StoreSnapshot& m_snapshot;
    const Listing& m_listing;
    const ChildValueRead& m_read;
    std::string m_path; // the listed key's folded path and a backslash, then a child's name
    const std::size_t m_prefix;
    const std::string m_name;
    const std::string m_folded;
    const std::int64_t m_apartLow;
    const std::int64_t m_apartHigh;
};

std::unique_ptr<HeldSubkeyColumn> StoreSnapshot::HeldSubkeyValues(const RegistryPath& key,
                                                                  const std::string& name) {
    if (!m_keepValues) {
        return nullptr;
    }
    const auto stored = Resolve(key);
    if (!stored) {
        return std::make_unique<NoSubkeys>();
    }
    const auto& listing = Children(*stored, key);
    const std::string folded = RegistryPath::Fold(name);
    ReadChildValues(stored->id, {name}, {folded});
    return std::make_unique<HeldColumn>(*this, listing, m_childValues.at({stored->id, folded}), key,
                                        name);
}

} // namespace qorvel::host
