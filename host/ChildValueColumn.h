// The value of one name of each child of a listing, all in one buffer: one
// value of ten thousand children is read without an allocation for each.
#pragma once

#include "host/RegistryValue.h"
#include "host/ShortBytes.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace qorvel::host {

class ChildValueColumn {
public:
    // As many children, none with a value.
    void Reset(std::size_t children);
    std::size_t size() const { return m_entries.size(); }

    // The child's value: its name as stored, its type, and its data as
    // appendData(bytes) appends it.
    template <typename AppendData>
    void Set(std::size_t child, std::string_view name, std::uint32_t type, AppendData appendData) {
        std::vector<std::uint8_t> data;
        appendData(data);
        SetSized(child, name, type, data.size(), [&](std::uint8_t* to) {
            if (!data.empty()) {
                std::memcpy(to, data.data(), data.size());
            }
        });
    }
    // The same with data of a size known before: writeData(to) writes its
    // dataSize bytes to to, in room taken at once.
    template <typename WriteData>
    void SetSized(std::size_t child, std::string_view name, std::uint32_t type,
                  std::size_t dataSize, WriteData writeData) {
        Entry& entry = Begin(child, name, type);
        writeData(Take(dataSize));
        entry.dataSize = static_cast<std::uint32_t>(dataSize);
        entry.has = true;
    }
    void Set(std::size_t child, const RegistryValue& value);

    bool Has(std::size_t child) const { return m_entries[child].has; }
    // Valid until the next Set.
    std::string_view Name(std::size_t child) const;
    RegistryValueView View(std::size_t child) const {
        const Entry& entry = m_entries[child];
        if (entry.dataSize == 0) {
            return {entry.type, {}};
        }
        return {entry.type,
                std::span<const std::uint8_t>(m_bytes.get() + entry.dataOffset, entry.dataSize)};
    }
    RegistryValue Value(std::size_t child) const;

private:
    // A name and a value's data are far below 4 GiB (the registry counts a
    // value's bytes in 32 bits): their sizes take 32 bits here too.
    struct Entry {
        std::size_t nameOffset = 0;
        std::size_t dataOffset = 0;
        std::uint32_t nameSize = 0;
        std::uint32_t dataSize = 0;
        std::uint32_t type = 0;
        bool has = false;
    };

    // The child's entry with its name and type, its data to follow at the end;
    // it has the value once the data is there.
    Entry& Begin(std::size_t child, std::string_view name, std::uint32_t type) {
        Entry& entry = m_entries[child];
        // Nearly every child stores the name spelt as the one before it: it is
        // kept once for them all.
        if (!m_hasLastName || name.size() != m_lastNameSize ||
            !SameShortBytes(m_bytes.get() + m_lastNameOffset, name.data(), name.size())) {
            m_lastNameOffset = m_used;
            m_lastNameSize = static_cast<std::uint32_t>(name.size());
            m_hasLastName = true;
            if (!name.empty()) {
                std::memcpy(Take(name.size()), name.data(), name.size());
            }
        }
        entry.nameOffset = m_lastNameOffset;
        entry.nameSize = m_lastNameSize;
        entry.dataOffset = m_used;
        entry.type = type;
        return entry;
    }
    // Room for size more bytes after those in use, where they go.
    std::uint8_t* Take(std::size_t size) {
        if (m_capacity - m_used < size) {
            Grow(size);
        }
        std::uint8_t* at = m_bytes.get() + m_used;
        m_used += size;
        return at;
    }
    void Grow(std::size_t size);

    // A port's text, five digits and the NUL unit in UTF-16, with room to spare
    // for the name they share.
    static constexpr std::size_t kBytesPerChild = 16;

    std::vector<Entry> m_entries;
    // The bytes in use are the first m_used; the rest is room for those to
    // come, not filled first.
    std::unique_ptr<std::uint8_t[]> m_bytes;
    std::size_t m_capacity = 0;
    std::size_t m_used = 0;
    // The name stored last, which the next child's may share.
    std::size_t m_lastNameOffset = 0;
    std::uint32_t m_lastNameSize = 0;
    bool m_hasLastName = false;
};

} // namespace qorvel::host
