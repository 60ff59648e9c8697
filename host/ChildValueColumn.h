// The value of one name of each child of a listing, all in one buffer: one
// value of ten thousand children is read without an allocation for each.
#pragma once

#include "host/RegistryValue.h"

#include <cstddef>
#include <cstdint>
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
        Entry& entry = m_entries[child];
        entry.offset = m_bytes.size();
        m_bytes.insert(m_bytes.end(), name.begin(), name.end());
        entry.nameSize = static_cast<std::uint32_t>(name.size());
        appendData(m_bytes);
        entry.dataSize = static_cast<std::uint32_t>(m_bytes.size() - entry.offset - name.size());
        entry.type = type;
        entry.has = true;
    }
    void Set(std::size_t child, const RegistryValue& value);

    bool Has(std::size_t child) const { return m_entries[child].has; }
    // Valid until the next Set.
    std::string_view Name(std::size_t child) const;
    RegistryValueView View(std::size_t child) const;
    RegistryValue Value(std::size_t child) const;

private:
    // A name and a value's data are far below 4 GiB (the registry counts a
    // value's bytes in 32 bits): their sizes take 32 bits here too.
    struct Entry {
        std::size_t offset = 0;
        std::uint32_t nameSize = 0;
        std::uint32_t dataSize = 0;
        std::uint32_t type = 0;
        bool has = false;
    };
    std::vector<Entry> m_entries;
    std::vector<std::uint8_t> m_bytes;
};

} // namespace qorvel::host
