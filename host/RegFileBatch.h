// A run of a .reg file's changes as read, to be handed from the reading thread
// to the writing one: the changes in order, the key paths they name, and their
// value names and data in one block of bytes. A batch is filled, taken into a
// sink and cleared, and its room serves the next batch.
#pragma once

#include "host/RegFileSink.h"
#include "host/RegistryPath.h"
#include "host/RegistryValue.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace qorvel::host {

class RegFileBatch final : public RegFileSink {
public:
    // A batch is handed on once it holds this many changes or bytes.
    static constexpr std::size_t kFullChanges = 4096;
    static constexpr std::size_t kFullBytes = 1024 * 1024;

    void CreateKey(const RegistryPath& key) override;
    void DeleteKey(const RegistryPath& key) override;
    void SetValue(const RegistryPath& key, const RegistryValue& value) override;
    void DeleteValue(const RegistryPath& key, std::string_view name) override;

    bool Full() const { return m_changes.size() >= kFullChanges || m_bytes.size() >= kFullBytes; }
    bool Empty() const { return m_changes.empty(); }

    // Gives every change to sink in order; value receives each value set.
    void TakeInto(RegFileSink& sink, RegistryValue& value) const;
    // Empties the batch, keeping its room.
    void Clear();

private:
    enum class Kind : std::uint8_t { CreateKey, DeleteKey, SetValue, DeleteValue };
    struct Change {
        Kind kind;
        std::uint32_t type;
        std::size_t key; // in m_keys
        std::size_t name;
        std::size_t nameSize;
        std::size_t data;
        std::size_t dataSize;
    };

    // The index of key in m_keys: the last one again for the values of a key.
    std::size_t KeyIndex(const RegistryPath& key);
    std::size_t Append(const void* bytes, std::size_t size);

    std::vector<Change> m_changes;
    // The paths in use are the first m_keyCount; those after are room kept.
    std::vector<RegistryPath> m_keys;
    std::size_t m_keyCount = 0;
    std::vector<std::uint8_t> m_bytes;
};

} // namespace qorvel::host
