// The reads of one wizard call, each answered once from the store and kept:
// the call sees the store as it was when it first looked, without holding any
// lock while a person fills in the pages. What it wrote is checked against the
// store's connection versions when it is applied.
#pragma once

#include "host/RegistryReader.h"
#include "host/StoreBackend.h"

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

    // Every child of key with its value of that name, as this snapshot read them
    // all at once; nullopt when it did not.
    std::optional<std::vector<std::pair<std::string_view, const RegistryValue*>>>
    ChildValuesRead(const RegistryPath& key, std::string_view name) const;

private:
    // A child's values of one name, by the child's id.
    using ChildValueMap = std::unordered_map<std::int64_t, std::optional<RegistryValue>>;

    std::optional<StoredKey> Resolve(const RegistryPath& key);
    std::vector<RegistryValue> KeyValues(std::int64_t id);
    const std::vector<StoredKey>& Children(const StoredKey& parent, const RegistryPath& key);
    // The value of a resolved key.
    std::optional<RegistryValue> ValueOf(std::int64_t id, std::string_view name,
                                         const std::string& folded);
    // Reads the values of these folded names of every child of parent that are
    // not read yet, in one query.
    void ReadChildValues(std::int64_t parent, const std::vector<std::string>& names,
                         const std::vector<std::string>& folded);

    StoreBackend& m_backend;
    bool m_keepValues;
    std::unordered_map<std::string, std::optional<StoredKey>> m_keys; // by folded path
    std::map<std::int64_t, std::vector<StoredKey>> m_children;
    // For each listed child: whether its path stands for it (see SubkeysWithValues).
    std::map<std::int64_t, std::vector<bool>> m_ownPaths;
    std::map<std::int64_t, std::vector<RegistryValue>> m_values;
    // Keys whose children were listed: the children's ids, and their values of
    // a name read for all of them at once.
    std::unordered_map<std::int64_t, std::int64_t> m_parentOf;
    // By parent and folded value name.
    std::map<std::pair<std::int64_t, std::string>, ChildValueMap> m_childValues;
};

} // namespace qorvel::host
