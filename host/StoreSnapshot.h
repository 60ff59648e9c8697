// The reads of one wizard call, each answered once from the store and kept:
// the call sees the store as it was when it first looked, without holding any
// lock while a person fills in the pages. What it wrote is checked against the
// store's connection versions when it is applied.
#pragma once

#include "host/RegistryReader.h"
#include "host/StoreBackend.h"

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace qorvel::host {

class StoreSnapshot : public RegistryReader {
public:
    // keepValues: a key's values, once read, answer its later reads too.
    explicit StoreSnapshot(StoreBackend& backend, bool keepValues = true)
        : m_backend(backend), m_keepValues(keepValues) {}

    std::optional<std::string> FindKey(const RegistryPath& key) override;
    std::vector<std::string> SubkeyNames(const RegistryPath& key) override;
    std::vector<RegistryValue> Values(const RegistryPath& key) override;
    std::optional<RegistryValue> FindValue(const RegistryPath& key, std::string_view name) override;
    std::vector<SubkeyValues> SubkeysWithValues(const RegistryPath& key,
                                                const std::vector<std::string>& names) override;
    std::unique_ptr<HeldSubkeyColumn> HeldSubkeyValues(const RegistryPath& key,
                                                       const std::string& name) override;
    std::optional<std::span<const StoredKey>> SubkeysInOrder(const RegistryPath& key) override;

private:
    struct ChildValueRead;
    class HeldColumn;

public:
    // The children of a listing, each with its value of one name (none where it
    // has none), held by the snapshot: iterated as (name, value) pairs.
    class ChildValuesSeen {
    public:
        class Iterator {
        public:
            Iterator(const ChildValuesSeen* seen, std::size_t at) : m_seen(seen), m_at(at) {}
            std::pair<std::string_view, std::optional<RegistryValueView>> operator*() const;
            Iterator& operator++() {
                ++m_at;
                return *this;
            }
            bool operator!=(const Iterator& other) const { return m_at != other.m_at; }

        private:
            const ChildValuesSeen* m_seen;
            std::size_t m_at;
        };

        ChildValuesSeen(const std::vector<StoredKey>& children, const ChildValueRead& read)
            : m_children(&children), m_read(&read) {}
        Iterator begin() const { return {this, 0}; }
        Iterator end() const { return {this, m_children->size()}; }

        // Whether found(name) holds for a child whose value matches(value),
        // asked in order of the children that have a matching value: the
        // values are looked at without a pair made for each child.
        template <typename Match, typename Found>
        bool AnyMatching(const Match& matches, const Found& found) const;

    private:
        const std::vector<StoredKey>* m_children;
        const ChildValueRead* m_read;
    };

    // Every child of key with its value of that name, as this snapshot read them
    // all at once; nullopt when it did not.
    std::optional<ChildValuesSeen> ChildValuesRead(const RegistryPath& key,
                                                   std::string_view name) const;

private:
    // The children of a listed key, as first listed. A child's path is not kept
    // among the resolved paths: the listing answers it.
    // Made in its place and never moved: the folded names may be views of the
    // children's own.
    struct Listing {
        Listing() = default;
        Listing(const Listing&) = delete;
        Listing& operator=(const Listing&) = delete;

        std::vector<StoredKey> children;
        // Each child's folded name: the child's name itself where that is its
        // own folded form, as most names are, else one of foldedNames. None
        // while every name is its own.
        std::vector<std::string_view> folded;
        std::deque<std::string> foldedNames;
        std::string_view Folded(std::size_t child) const {
            return folded.empty() ? std::string_view(children[child].name) : folded[child];
        }
        // Whether a child's path stands for it: not when the path was resolved
        // before the listing or an earlier child's name counts as the same.
        std::vector<bool> own;
        // The first child of each folded name; searched by halves when the
        // names come in their folded order, as they do but in a store made
        // with another case table.
        bool ordered = true;
        bool distinct = true; // no two names count as one
        std::unordered_map<std::string_view, std::size_t> byFolded;

        const StoredKey* Find(std::string_view foldedName) const;
        // The first child, in order, whose folded name is not before foldedName.
        std::size_t FirstNotBefore(std::string_view foldedName) const;
    };
    // Where a listed child is: its parent and its place in the listing.
    struct ListedAt {
        std::int64_t parent = 0;
        std::size_t position = 0;
    };
    // A value of one name for every child of a listing, in the listing's order,
    // where the read for all of them found the child.
    struct ChildValueRead {
        ChildValueColumn values;
        std::vector<bool> present;
    };
    // A value held here: its name as stored, its type and data.
    struct HeldName {
        std::string_view name;
        RegistryValueView value;
    };

    std::optional<StoredKey> Resolve(const RegistryPath& key);
    const std::vector<RegistryValue>* HeldValues(std::int64_t id);
    std::vector<RegistryValue> KeyValues(std::int64_t id);
    const Listing& Children(const StoredKey& parent, const RegistryPath& key);
    // The folded names of a listing's children and what follows from them.
    void Index(Listing& listing, const RegistryPath& key) const;
    void AddListedAt(std::int64_t parent, const Listing& listing);
    const std::unordered_map<std::int64_t, ListedAt>& ListedAtById();
    // The value of a resolved key; held says whether no answer is one: false
    // when the value exists but is not kept (keepValues false).
    std::optional<HeldName> HeldValue(std::int64_t id, std::string_view name,
                                      const std::string& folded, bool& held);
    std::optional<RegistryValue> ValueOf(std::int64_t id, std::string_view name,
                                         const std::string& folded);
    // Reads the values of these folded names of every child of parent that are
    // not read yet, in one query.
    void ReadChildValues(std::int64_t parent, const std::vector<std::string>& names,
                         const std::vector<std::string>& folded);
    // The key the child's name stands for as a read of its path finds it, null
    // for none: the child itself unless its path was resolved otherwise. path
    // holds the listed key's folded path and a backslash, prefix long; the
    // child's name is put after it when needed.
    const StoredKey* PathKey(const Listing& listing, std::size_t child, std::string& path,
                             std::size_t prefix) const;

    StoreBackend& m_backend;
    bool m_keepValues;
    std::unordered_map<std::string, std::optional<StoredKey>> m_keys; // by folded path
    std::map<std::int64_t, Listing> m_listings;                       // by parent id
    // By child id; made when first needed (a read of a listed child's value by
    // its path), which a wizard call that only lists may never do.
    std::unordered_map<std::int64_t, ListedAt> m_listedAt;
    bool m_listedAtMade = false;
    std::map<std::int64_t, std::vector<RegistryValue>> m_values;
    // By parent and folded value name.
    std::map<std::pair<std::int64_t, std::string>, ChildValueRead> m_childValues;
};

template <typename Match, typename Found>
bool StoreSnapshot::ChildValuesSeen::AnyMatching(const Match& matches, const Found& found) const {
    const auto& read = *m_read;
    for (std::size_t i = 0; i < m_children->size(); ++i) {
        if (read.present[i] && read.values.Has(i) && matches(read.values.View(i)) &&
            found(std::string_view((*m_children)[i].name))) {
            return true;
        }
    }
    return false;
}

} // namespace qorvel::host
