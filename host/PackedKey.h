// The values of one key while a write transaction changes them: kept packed
// value by value (PackedValues.h), found by name without regard to case, and
// packed into the key's blob again when the transaction writes it. Setting or
// deleting one value costs the same on a key of a hundred thousand values as on
// a key of one.
#pragma once

#include "host/PackedValues.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qorvel::host {

class PackedKey {
public:
    PackedKey() = default;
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
    // The key's blob, format byte first.
    std::vector<std::uint8_t> Pack() const;
    // About how much memory the key takes.
    std::size_t Bytes() const;

private:
    struct Slot {
        std::size_t offset = 0; // of the packed value in m_buffer
        std::size_t size = 0;   // 0 once deleted
        std::size_t nameOffset = 0;
        std::size_t nameSize = 0;
    };

    std::string_view NameOf(const Slot& slot) const;
    PackedValue ValueOf(const Slot& slot) const;
    // The slot of the value of that name, or nullopt.
    std::optional<std::size_t> SlotOf(std::string_view name) const;
    // Packs the value at the end of the buffer into slot.
    void Append(Slot& slot, std::string_view name, const RegistryValue& value);
    void Index(std::size_t slot);
    // Drops the bytes of values that were replaced or deleted once they are many.
    void Compact();

    // Keys of few values are searched slot by slot; from this many on they are
    // found through the folded names.
    static constexpr std::size_t kIndexedFrom = 16;

    std::vector<std::uint8_t> m_buffer;
    std::vector<Slot> m_slots; // in the order first written, deleted ones too
    std::size_t m_live = 0;
    std::size_t m_garbage = 0;                             // bytes of m_buffer no slot points to
    std::size_t m_indexBytes = 0;                          // about what m_byFold takes
    std::unordered_map<std::string, std::size_t> m_byFold; // only from kIndexedFrom slots
};

} // namespace qorvel::host
