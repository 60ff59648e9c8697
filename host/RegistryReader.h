// Read access to a registry tree, shared by the store and the pending writes of a call.
#pragma once

#include "host/RegistryPath.h"
#include "host/RegistryValue.h"
#include "host/StoredKey.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qorvel::host {

// A subkey with its values of the names asked for (nullopt where it has none).
struct SubkeyValues {
    std::string name;
    std::vector<std::optional<RegistryValue>> values; // one a name, in the order asked
};

// A subkey's name and its value of one name (none where it has none), both held
// by the reader that gave them.
struct HeldSubkeyValue {
    std::string_view name;
    std::optional<RegistryValueView> value;
};

// The subkeys of a key, each with its value of one name, held by the reader that
// gave them for as long as it lives; a subkey's value is worked out when it is
// asked for, so that ten thousand of them are never copied at once.
class HeldSubkeyColumn {
public:
    virtual ~HeldSubkeyColumn() = default;
    virtual std::size_t Size() const = 0;
    virtual std::string_view Name(std::size_t subkey) const = 0;
    virtual std::optional<RegistryValueView> Value(std::size_t subkey) = 0;
};

class RegistryReader {
public:
    virtual ~RegistryReader() = default;

    // The key's own name in the case it was created with; nullopt when it does not
    // exist. A root always exists.
    virtual std::optional<std::string> FindKey(const RegistryPath& key) = 0;
    // The names of the key's subkeys, sorted without regard to case.
    virtual std::vector<std::string> SubkeyNames(const RegistryPath& key) = 0;
    // The key's values in the order they were first written.
    virtual std::vector<RegistryValue> Values(const RegistryPath& key) = 0;
    virtual std::optional<RegistryValue> FindValue(const RegistryPath& key,
                                                   std::string_view name) = 0;

    // Every subkey in the order of SubkeyNames, each with its values of these
    // names: for listings of many keys, which a store answers with one read a
    // name (and with no names, one listing).
    virtual std::vector<SubkeyValues> SubkeysWithValues(const RegistryPath& key,
                                                        const std::vector<std::string>& names);

    // The same for one name, without copies, from a reader that keeps what it
    // read for as long as it lives and changes nothing of it; null from any
    // other.
    virtual std::unique_ptr<HeldSubkeyColumn> HeldSubkeyValues(const RegistryPath& key,
                                                               const std::string& name) {
        (void)key;
        (void)name;
        return nullptr;
    }

    // The subkeys of SubkeyNames, held as HeldSubkeyValues, from a reader that
    // knows them to come each once in the order of their folded names; nullopt
    // from any other.
    virtual std::optional<std::span<const StoredKey>> SubkeysInOrder(const RegistryPath& key) {
        (void)key;
        return std::nullopt;
    }

    bool KeyExists(const RegistryPath& key) { return FindKey(key).has_value(); }
};

} // namespace qorvel::host
