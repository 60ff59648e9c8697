// Where a .reg file's changes go as they are read, one at a time, so that an
// import need not hold the whole file: a write set, or the store itself inside
// the import's transaction.
#pragma once

#include "host/RegistryPath.h"
#include "host/RegistryValue.h"

#include <string_view>

namespace qorvel::host {

class WriteSet;

class RegFileSink {
public:
    virtual ~RegFileSink() = default;

    // Creates the key and any missing key above it; key is never a root.
    virtual void CreateKey(const RegistryPath& key) = 0;
    // Deletes the key with its subtree, if it exists; key is never a root.
    virtual void DeleteKey(const RegistryPath& key) = 0;
    // Creates or replaces a value in a key that a CreateKey made or that is a root.
    virtual void SetValue(const RegistryPath& key, const RegistryValue& value) = 0;
    // Deletes the value, if it exists.
    virtual void DeleteValue(const RegistryPath& key, std::string_view name) = 0;
};

// Collects the changes in a write set, to be applied together.
class WriteSetSink final : public RegFileSink {
public:
    explicit WriteSetSink(WriteSet& writes) : m_writes(writes) {}

    void CreateKey(const RegistryPath& key) override;
    void DeleteKey(const RegistryPath& key) override;
    void SetValue(const RegistryPath& key, const RegistryValue& value) override;
    void DeleteValue(const RegistryPath& key, std::string_view name) override;

private:
    WriteSet& m_writes;
};

} // namespace qorvel::host
