#include "host/ChildValueColumn.h"

namespace qorvel::host {

void ChildValueColumn::Reset(std::size_t children) {
    m_entries.assign(children, Entry{});
    m_bytes.clear();
}

void ChildValueColumn::Set(std::size_t child, const RegistryValue& value) {
    Set(child, value.name, value.type, [&](std::vector<std::uint8_t>& bytes) {
        bytes.insert(bytes.end(), value.data.begin(), value.data.end());
    });
}

std::string_view ChildValueColumn::Name(std::size_t child) const {
    const Entry& entry = m_entries[child];
    return {reinterpret_cast<const char*>(m_bytes.data()) + entry.offset, entry.nameSize};
}

RegistryValueView ChildValueColumn::View(std::size_t child) const {
    const Entry& entry = m_entries[child];
    return {entry.type, std::span(m_bytes).subspan(entry.offset + entry.nameSize, entry.dataSize)};
}

RegistryValue ChildValueColumn::Value(std::size_t child) const {
    const auto view = View(child);
    return RegistryValue{std::string(Name(child)), view.type,
                         std::vector<std::uint8_t>(view.data.begin(), view.data.end())};
}

} // namespace qorvel::host
