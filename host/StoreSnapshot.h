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

private:
    std::optional<StoredKey> Resolve(const RegistryPath& key);
    std::vector<RegistryValue> KeyValues(std::int64_t id);

    StoreBackend& m_backend;
    bool m_keepValues;
    std::unordered_map<std::string, std::optional<StoredKey>> m_keys; // by folded path
    std::map<std::int64_t, std::vector<std::string>> m_children;
    std::map<std::int64_t, std::vector<RegistryValue>> m_values;
    // Keys whose children were listed: the children's ids, and their values of
    // a name read for all of them at once.
    std::unordered_map<std::int64_t, std::int64_t> m_parentOf;
    // By parent and folded value name: each child's value of that name.
    std::map<std::pair<std::int64_t, std::string>,
             std::unordered_map<std::int64_t, std::optional<RegistryValue>>>
        m_childValues;
};

} // namespace qorvel::host
