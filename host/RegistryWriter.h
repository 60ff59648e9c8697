// Read and write access to a registry tree: the pending writes of a call, or a
// store's open write transaction.
#pragma once

#include "host/RegistryReader.h"

namespace qorvel::host {

class RegistryWriter : public RegistryReader {
public:
    // Creates the key and any missing key above it. false for a root.
    virtual bool CreateKey(const RegistryPath& key) = 0;
    // Deletes the key with its subtree. false when it does not exist or is a root.
    virtual bool DeleteKey(const RegistryPath& key) = 0;
    // Creates or replaces a value; a replaced value keeps the case of its name.
    // false when the key does not exist.
    virtual bool SetValue(const RegistryPath& key, RegistryValue value) = 0;
    // false when the value does not exist.
    virtual bool DeleteValue(const RegistryPath& key, std::string_view name) = 0;
};

} // namespace qorvel::host
