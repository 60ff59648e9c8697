// The values of one key while a write transaction changes them: kept packed
// value by value (PackedValues.h), in the blob's own form, found by name
// without regard to case through a hash table of their folded names, and
// written back as the key's blob without being packed anew when only values
// were added. Setting or deleting one value costs the same on a key of a
// hundred thousand values as on a key of one.
#pragma once

#include "host/PackedValues.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace qorvel::host {

class PackedKey {
public:
    PackedKey();
    // The values of a stored blob; throws StoreError for a damaged one.
    explicit PackedKey(std::span<const std::uint8_t> blob);

    // keepName: a value that exists keeps the case of its stored name.
    void Set(const RegistryValue& value, bool keepName);
    // false when the key has no value of that name.
    bool Delete(std::string_view name);
    std::optional<RegistryValue> Find(std::string_view name) const;
    // In the order first written.
    std::vector<RegistryValue> Values() const;

    bool Empty() const { return m_live == 0; }
    // The key's blob, format byte first; valid until the next change.
    const std::vector<std::uint8_t>& Blob();
    std::vector<std::uint8_t> Pack() const;
    // About how much memory the key takes.
    std::size_t Bytes() const;

private:
    struct Slot {
        std::size_t offset = 0; // of the packed value in m_buffer
        std::size_t size = 0;   // 0 once deleted
        std::size_t nameOffset = 0;
        std::size_t nameSize = 0;
        std::uint64_t hash = 0; // of the folded name
    };

    static std::uint64_t FoldedHash(std::string_view name);
    std::string_view NameOf(const Slot& slot) const;
    PackedValue ValueOf(const Slot& slot) const;
    // The slot of the value of that name, or nullopt.
    std::optional<std::size_t> SlotOf(std::string_view name, std::uint64_t hash) const;
    // Packs the value at the end of the buffer into slot.
    void Append(Slot& slot, std::string_view name, const RegistryValue& value);
    void Index(std::uint32_t slot);
    void Reindex();
    // Drops the bytes of values that were replaced or deleted; when not forced,
    // only once they are many.
    void Compact(bool force);

    std::vector<std::uint8_t> m_buffer; // the format byte, then packed values
    std::vector<Slot> m_slots;          // in the order first written, deleted ones too
    std::size_t m_live = 0;
    std::size_t m_garbage = 0; // bytes of m_buffer no live slot points to
    // Open addressing by the folded name's hash: a slot's index plus one, 0 for
    // none. Deleted slots stay in it until the next Compact.
    std::vector<std::uint32_t> m_table;
    std::size_t m_tableUsed = 0;
};

} // namespace qorvel::host
