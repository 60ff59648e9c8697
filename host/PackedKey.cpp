#include "host/PackedKey.h"

#include "text/CaseFold.h"

namespace qorvel::host {

PackedKey::PackedKey(std::span<const std::uint8_t> blob) {
    PackedValuesReader reader(blob);
    m_buffer.assign(blob.begin() + 1, blob.end());
    const std::uint8_t* base = blob.data() + 1;
    const std::uint8_t* start = base;
    PackedValue value;
    while (reader.Next(value)) {
        const std::uint8_t* end = value.data.data() + value.data.size();
        Slot slot{static_cast<std::size_t>(start - base), static_cast<std::size_t>(end - start),
                  static_cast<std::size_t>(
                      reinterpret_cast<const std::uint8_t*>(value.name.data()) - base),
                  value.name.size()};
        m_slots.push_back(slot);
        ++m_live;
        start = end;
    }
    if (m_slots.size() >= kIndexedFrom) {
        for (std::size_t i = 0; i < m_slots.size(); ++i) {
            Index(i);
        }
    }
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

std::optional<std::size_t> PackedKey::SlotOf(std::string_view name) const {
    if (m_slots.size() >= kIndexedFrom) {
        const auto it = m_byFold.find(text::FoldUtf8(name));
        return it == m_byFold.end() ? std::nullopt : std::optional(it->second);
    }
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        if (m_slots[i].size != 0 && text::EqualsNoCaseUtf8(NameOf(m_slots[i]), name)) {
            return i;
        }
    }
    return std::nullopt;
}

void PackedKey::Index(std::size_t slot) {
    if (m_slots[slot].size != 0) {
        m_byFold[text::FoldUtf8(NameOf(m_slots[slot]))] = slot;
        // A node with its folded name, about as long as the name, and a bucket.
        m_indexBytes += 64 + m_slots[slot].nameSize;
    }
}

void PackedKey::Append(Slot& slot, std::string_view name, const RegistryValue& value) {
    slot.offset = m_buffer.size();
    AppendPackedValue(m_buffer, name, value.type, value.data);
    slot.size = m_buffer.size() - slot.offset;
    // The name follows its length, which takes one byte for every 7 bits.
    std::size_t lengthBytes = 1;
    for (std::size_t n = name.size(); n >= 0x80; n >>= 7) {
        ++lengthBytes;
    }
    slot.nameOffset = slot.offset + lengthBytes;
    slot.nameSize = name.size();
}

void PackedKey::Set(const RegistryValue& value, bool keepName) {
    if (const auto found = SlotOf(value.name)) {
        Slot& slot = m_slots[*found];
        // The stored name is copied out first: packing may move the buffer.
        const std::string name(keepName ? NameOf(slot) : std::string_view(value.name));
        m_garbage += slot.size;
        Append(slot, name, value);
        Compact();
        return;
    }
    m_slots.emplace_back();
    Append(m_slots.back(), value.name, value);
    ++m_live;
    if (m_slots.size() == kIndexedFrom) {
        for (std::size_t i = 0; i < m_slots.size(); ++i) {
            Index(i);
        }
    } else if (m_slots.size() > kIndexedFrom) {
        Index(m_slots.size() - 1);
    }
}

bool PackedKey::Delete(std::string_view name) {
    const auto found = SlotOf(name);
    if (!found) {
        return false;
    }
    Slot& slot = m_slots[*found];
    if (m_slots.size() >= kIndexedFrom) {
        m_byFold.erase(text::FoldUtf8(NameOf(slot)));
    }
    m_garbage += slot.size;
    slot.size = 0;
    --m_live;
    Compact();
    return true;
}

std::optional<RegistryValue> PackedKey::Find(std::string_view name) const {
    const auto found = SlotOf(name);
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

std::vector<std::uint8_t> PackedKey::Pack() const {
    std::vector<std::uint8_t> blob;
    blob.reserve(1 + m_buffer.size() - m_garbage);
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
    return sizeof(*this) + m_buffer.capacity() + m_slots.capacity() * sizeof(Slot) + m_indexBytes;
}

void PackedKey::Compact() {
    // Replaced and deleted values may take as much room as the live ones before
    // the buffer is packed anew: each byte is then moved a bounded number of times.
    if (m_garbage < 4096 || m_garbage * 2 < m_buffer.size()) {
        return;
    }
    std::vector<std::uint8_t> buffer;
    buffer.reserve(m_buffer.size() - m_garbage);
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
    m_byFold.clear();
    m_indexBytes = 0;
    if (m_slots.size() >= kIndexedFrom) {
        for (std::size_t i = 0; i < m_slots.size(); ++i) {
            Index(i);
        }
    }
}

} // namespace qorvel::host
