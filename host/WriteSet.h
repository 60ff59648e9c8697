// The writes of one wizard call (or one import), kept in memory over the store
// until they are applied together. Reads through it see the pending writes: a
// deleted key hides its whole stored subtree, and a key created again after its
// deletion starts empty.
#pragma once

#include "host/RegistryWriter.h"

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace qorvel::host {

class WriteSet : public RegistryWriter {
public:
    struct PendingValue {
        RegistryValue value;
        std::string folded; // the folded name
        bool deleted = false;
    };
    struct PendingKey {
        std::string name;                 // the key's own name, in its case
        std::vector<PendingValue> values; // in the order first written
        bool stored = false;              // the store holds the key and it is not deleted
        std::unordered_map<std::string, std::size_t> index; // folded name -> position in values
    };

    explicit WriteSet(RegistryReader& base) : m_base(base) {}

    std::optional<std::string> FindKey(const RegistryPath& key) override;
    std::vector<std::string> SubkeyNames(const RegistryPath& key) override;
    std::vector<RegistryValue> Values(const RegistryPath& key) override;
    std::optional<RegistryValue> FindValue(const RegistryPath& key, std::string_view name) override;
    std::vector<SubkeyValues> SubkeysWithValues(const RegistryPath& key,
                                                const std::vector<std::string>& names) override;
    // The store's, held by the reader below, while nothing is pending at or
    // below the key; the caller keeps them only until the next write.
    std::unique_ptr<HeldSubkeyColumn> HeldSubkeyValues(const RegistryPath& key,
                                                       const std::string& name) override;
    // The store's subkeys, held by the reader below, while nothing is pending at
    // or below the key and the reader knows them to be in order.
    std::optional<std::span<const StoredKey>> HeldSubkeys(const RegistryPath& key);

    bool CreateKey(const RegistryPath& key) override;
    bool DeleteKey(const RegistryPath& key) override;
    bool SetValue(const RegistryPath& key, RegistryValue value) override;
    bool DeleteValue(const RegistryPath& key, std::string_view name) override;

    bool IsEmpty() const { return m_keys.empty() && m_deletedTrees.empty(); }
    // Stored subtrees to delete before the keys are written: folded path -> the
    // path spelt as stored.
    const std::map<std::string, RegistryPath>& DeletedTrees() const { return m_deletedTrees; }
    // Keys to make sure of and the values to write into them, by folded path, so
    // that a key always comes after the keys above it.
    const std::map<std::string, PendingKey>& Keys() const { return m_keys; }

private:
    bool IsHidden(const std::string& folded) const;
    // Whether nothing is pending at or below the key: reads of it are the store's.
    bool Untouched(const RegistryPath& key) const;
    // Whether the store may hold values of the key that this set has not replaced.
    bool StoreMayHold(const std::string& folded) const;
    // The pending entry of an existing key, made with entries for the keys above it.
    PendingKey& Ensure(const RegistryPath& key);

    RegistryReader& m_base;
    std::map<std::string, PendingKey> m_keys;
    std::map<std::string, RegistryPath> m_deletedTrees;
};

} // namespace qorvel::host
