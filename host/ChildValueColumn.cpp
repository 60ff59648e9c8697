/*
 * Packs the name and data of one value per child into a single growing buffer. Entries hold
 * offsets, not pointers, so Grow can move the bytes without touching them. Reset sizes the entries
 * and must come before any Set, which indexes them unchecked.
 */
#include "host/ChildValueColumn.h"

#include <algorithm>

namespace qorvel::host {

void ChildValueColumn::Reset(std::size_t children) {
    m_entries.assign(children, Entry{});
    // Zeroed before Grow, so nothing of the previous listing is copied; a buffer already large
    // enough is reused.
    m_used = 0;
    m_hasLastName = false;
    // Room for a short text of each child, as a port is, taken at once.
    if (m_capacity < children * kBytesPerChild) {
        Grow(children * kBytesPerChild);
    }
}

void ChildValueColumn::Grow(std::size_t size) {
    // Doubled, so that ten thousand children take a few allocations.
    const std::size_t capacity = std::max({m_used + size, 2 * m_capacity, std::size_t{256}});
    auto bytes = std::make_unique_for_overwrite<std::uint8_t[]>(capacity);
    if (m_used > 0) {
        std::memcpy(bytes.get(), m_bytes.get(), m_used);
    }
    m_bytes = std::move(bytes);
    m_capacity = capacity;
}

void ChildValueColumn::Set(std::size_t child, const RegistryValue& value) {
    SetSized(child, value.name, value.type, value.data.size(), [&](std::uint8_t* to) {
        if (!value.data.empty()) {
            std::memcpy(to, value.data.data(), value.data.size());
        }
    });
}

std::string_view ChildValueColumn::Name(std::size_t child) const {
    const Entry& entry = m_entries[child];
    // No value and an empty name look alike here; Has tells them apart.
    if (entry.nameSize == 0) {
        return {};
    }
    return {reinterpret_cast<const char*>(m_bytes.get()) + entry.nameOffset, entry.nameSize};
}

// An owning copy, which later Sets leave intact.
RegistryValue ChildValueColumn::Value(std::size_t child) const {
    const auto view = View(child);
    return RegistryValue{std::string(Name(child)), view.type,
                         std::vector<std::uint8_t>(view.data.begin(), view.data.end())};
}

} // namespace qorvel::host
