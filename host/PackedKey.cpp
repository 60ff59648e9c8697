/*
 * Keeps one key's values in a single buffer laid out like the stored blob, with slots that say
 * where each value lies and a hash table that leads from a name to its slot. Setting a value packs
 * it at the buffer's end; the bytes it replaces stay behind, counted in m_garbage, until Compact
 * gathers the live values. Slots keep the order of first writing, so a buffer without garbage is
 * already the blob. Whatever moves bytes or renumbers slots has to correct the offsets and rebuild
 * the table.
 */
#include "host/PackedKey.h"

#include "text/CaseFold.h"

namespace qorvel::host {

namespace {

constexpr std::uint64_t kHashStart = 0xCBF29CE484222325ull;
constexpr std::uint64_t kHashFactor = 0x100000001B3ull;

} // namespace

// A key without values is the format byte alone. The table's size must be a power of two, here 8,
// because searches wrap with a mask.
PackedKey::PackedKey() : m_buffer{PackedValuesReader::kFormat}, m_table(8, 0) {}

PackedKey::PackedKey(std::span<const std::uint8_t> blob) {
    PackedValuesReader reader(blob);
    m_buffer.assign(blob.begin(), blob.end());
    const std::uint8_t* base = blob.data();
    // Values follow the format byte without gaps, so each begins where the one before ended. The
    // reader's views point into blob, but m_buffer is a copy of it, so distances from base hold
    // there too.
    const std::uint8_t* start = base + 1;
    PackedValue value;
    while (reader.Next(value)) {
        const std::uint8_t* end = value.data.data() + value.data.size();
        const auto* name = reinterpret_cast<const std::uint8_t*>(value.name.data());
        m_slots.push_back(
            Slot{static_cast<std::size_t>(start - base), static_cast<std::size_t>(end - start),
                 static_cast<std::size_t>(name - base), value.name.size(), FoldedHash(value.name)});
        ++m_live;
        start = end;
    }
    Reindex();
}

std::uint64_t PackedKey::FoldedHash(std::string_view name) {
    // FNV-1a of the folded name; ASCII, which nearly every name is, is folded
    // on the way.
    std::uint64_t hash = kHashStart;
    for (const char c : name) {
        auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80) {
            hash = kHashStart;
            for (const char f : text::FoldUtf8(name)) {
                hash = (hash ^ static_cast<unsigned char>(f)) * kHashFactor;
            }
            return hash;
        }
        if (byte >= 'a' && byte <= 'z') {
            byte = static_cast<unsigned char>(byte - 'a' + 'A');
        }
        hash = (hash ^ byte) * kHashFactor;
    }
    return hash;
}

std::string_view PackedKey::NameOf(const Slot& slot) const {
    return std::string_view(reinterpret_cast<const char*>(m_buffer.data() + slot.nameOffset),
                            slot.nameSize);
}

PackedValue PackedKey::ValueOf(const Slot& slot) const {
    auto reader = PackedValuesReader::Entries(
        std::span<const std::uint8_t>(m_buffer.data() + slot.offset, slot.size));
    PackedValue value;
    reader.Next(value);
    return value;
}

std::optional<std::size_t> PackedKey::SlotOf(std::string_view name, std::uint64_t hash) const {
    const std::size_t mask = m_table.size() - 1;
    // The search ends at an empty entry, which exists because the table is at most half full. With
    // 8 entries and hash & mask = 6 it tries 6, 7, 0, 1. A deleted slot does not match but does
    // not end the search either, or names placed beyond it would be lost.
    for (std::size_t i = hash & mask; m_table[i] != 0; i = (i + 1) & mask) {
        const Slot& slot = m_slots[m_table[i] - 1];
        if (slot.size != 0 && slot.hash == hash && text::EqualsNoCaseUtf8(NameOf(slot), name)) {
            return m_table[i] - 1;
        }
    }
    return std::nullopt;
}

void PackedKey::Index(std::uint32_t slot) {
    // At most half full, so that a search meets an empty entry soon.
    if (2 * (m_tableUsed + 1) > m_table.size()) {
        // With 8 entries the fifth value gives 2 * 5 > 8, so the table doubles to 16. Live slots
        // before this one go in again, deleted ones are left out, and this one is placed below.
        m_table.assign(2 * m_table.size(), 0);
        m_tableUsed = 0;
        for (std::uint32_t i = 0; i < slot; ++i) {
            if (m_slots[i].size != 0) {
                Index(i);
            }
        }
    }
    const std::size_t mask = m_table.size() - 1;
    std::size_t i = m_slots[slot].hash & mask;
    while (m_table[i] != 0) {
        i = (i + 1) & mask;
    }
    m_table[i] = slot + 1;
    ++m_tableUsed;
}

void PackedKey::Reindex() {
    std::size_t size = 8;
    // Leaves room for one more value before Index has to grow the table: 3 live values get 8
    // entries, 4 need 10 and get 16.
    while (size < 2 * m_live + 2) {
        size *= 2;
    }
    m_table.assign(size, 0);
    m_tableUsed = 0;
    for (std::uint32_t i = 0; i < m_slots.size(); ++i) {
        if (m_slots[i].size != 0) {
            Index(i);
        }
    }
}

void PackedKey::Append(Slot& slot, std::string_view name, const RegistryValue& value) {
    slot.offset = m_buffer.size();
    AppendPackedValue(m_buffer, name, value.type, value.data);
    slot.size = m_buffer.size() - slot.offset;
    // The name follows its length, which takes one byte for every 7 bits.
    std::size_t lengthBytes = 1;
    // A name of 200 bytes has a length of two bytes, since 200 >> 7 is 1, so it begins at offset +
    // 2.
    for (std::size_t n = name.size(); n >= 0x80; n >>= 7) {
        ++lengthBytes;
    }
    slot.nameOffset = slot.offset + lengthBytes;
    slot.nameSize = name.size();
}

void PackedKey::Set(const RegistryValue& value, bool keepName) {
    const std::uint64_t hash = FoldedHash(value.name);
    if (const auto found = SlotOf(value.name, hash)) {
        Slot& slot = m_slots[*found];
        // The stored name is copied out first: packing may move the buffer.
        const std::string name(keepName ? NameOf(slot) : std::string_view(value.name));
        // Counted before Append overwrites the slot's size. The slot keeps its place in the order,
        // and its hash equals the new name's, so the table needs no change.
        m_garbage += slot.size;
        Append(slot, name, value);
        Compact(false);
        return;
    }
    m_slots.push_back(Slot{0, 0, 0, 0, hash});
    Append(m_slots.back(), value.name, value);
    ++m_live;
    Index(static_cast<std::uint32_t>(m_slots.size() - 1));
}

bool PackedKey::Delete(std::string_view name) {
    const auto found = SlotOf(name, FoldedHash(name));
    if (!found) {
        return false;
    }
    Slot& slot = m_slots[*found];
    m_garbage += slot.size;
    // A packed value takes at least three bytes (two lengths and a type), so size 0 can mark a
    // deleted one. Compact may replace m_slots, so slot must not be used after it.
    slot.size = 0;
    --m_live;
    Compact(false);
    return true;
}

std::optional<RegistryValue> PackedKey::Find(std::string_view name) const {
    const auto found = SlotOf(name, FoldedHash(name));
    return found ? std::optional(ValueOf(m_slots[*found]).ToValue()) : std::nullopt;
}

std::vector<RegistryValue> PackedKey::Values() const {
    std::vector<RegistryValue> values;
    values.reserve(m_live);
    for (const auto& slot : m_slots) {
        if (slot.size != 0) {
            values.push_back(ValueOf(slot).ToValue());
        }
    }
    return values;
}

const std::vector<std::uint8_t>& PackedKey::Blob() {
    // Without replaced or deleted values the buffer holds the live ones in
    // their order.
    Compact(true);
    return m_buffer;
}

// Gives the same bytes as Blob but leaves the key as it is, gathering the live values into a new
// vector when there is garbage.
std::vector<std::uint8_t> PackedKey::Pack() const {
    if (m_garbage == 0) {
        return m_buffer;
    }
    std::vector<std::uint8_t> blob;
    blob.reserve(m_buffer.size() - m_garbage);
    blob.push_back(PackedValuesReader::kFormat);
    for (const auto& slot : m_slots) {
        if (slot.size != 0) {
            blob.insert(blob.end(), m_buffer.begin() + static_cast<std::ptrdiff_t>(slot.offset),
                        m_buffer.begin() + static_cast<std::ptrdiff_t>(slot.offset + slot.size));
        }
    }
    return blob;
}

std::size_t PackedKey::Bytes() const {
    return sizeof(*this) + m_buffer.capacity() + m_slots.capacity() * sizeof(Slot) +
           m_table.capacity() * sizeof(std::uint32_t);
}

void PackedKey::Compact(bool force) {
    // Replaced and deleted values may take as much room as the live ones before
    // the buffer is packed anew: each byte is then moved a bounded number of times.
    if (m_garbage == 0 || (!force && (m_garbage < 4096 || m_garbage * 2 < m_buffer.size()))) {
        return;
    }
    std::vector<std::uint8_t> buffer;
    buffer.reserve(m_buffer.size() - m_garbage);
    buffer.push_back(PackedValuesReader::kFormat);
    std::vector<Slot> slots;
    slots.reserve(m_live);
    for (const auto& slot : m_slots) {
        if (slot.size != 0) {
            Slot moved = slot;
            moved.offset = buffer.size();
            moved.nameOffset = moved.offset + (slot.nameOffset - slot.offset);
            buffer.insert(buffer.end(), m_buffer.begin() + static_cast<std::ptrdiff_t>(slot.offset),
                          m_buffer.begin() + static_cast<std::ptrdiff_t>(slot.offset + slot.size));
            slots.push_back(moved);
        }
    }
    m_buffer = std::move(buffer);
    m_slots = std::move(slots);
    m_garbage = 0;
    // Dropping the deleted slots renumbered the others, so the old table entries no longer fit.
    Reindex();
}

} // namespace qorvel::host
