/*
 * Records reported changes and later replays them into another sink in the same order. Each change
 * refers to its key by index and to its name and data by offset, not by pointer, since m_keys and
 * m_bytes may move as they grow. TakeInto leaves the batch as it is, so Clear must run before the
 * next fill or the old changes are replayed too.
 */
#include "host/RegFileBatch.h"

namespace qorvel::host {

std::size_t RegFileBatch::KeyIndex(const RegistryPath& key) {
    // As spelt, not folded: a key made anew takes the spelling of its line.
    if (m_keyCount > 0 && m_keys[m_keyCount - 1].Text() == key.Text()) {
        return m_keyCount - 1;
    }
    // m_keyCount, not m_keys.size(), tells which paths are in use: after Clear the old paths are
    // still there to be overwritten.
    if (m_keyCount < m_keys.size()) {
        m_keys[m_keyCount] = key; // in the room of the path there before
    } else {
        m_keys.push_back(key);
    }
    return m_keyCount++;
}

std::size_t RegFileBatch::Append(const void* bytes, std::size_t size) {
    // The offset is taken before the insert; an empty name or empty data adds no bytes and gets
    // the current end.
    const std::size_t at = m_bytes.size();
    const auto* from = static_cast<const std::uint8_t*>(bytes);
    m_bytes.insert(m_bytes.end(), from, from + size);
    return at;
}

void RegFileBatch::CreateKey(const RegistryPath& key) {
    m_changes.push_back(Change{Kind::CreateKey, 0, KeyIndex(key), 0, 0, 0, 0});
}

void RegFileBatch::DeleteKey(const RegistryPath& key) {
    m_changes.push_back(Change{Kind::DeleteKey, 0, KeyIndex(key), 0, 0, 0, 0});
}

void RegFileBatch::SetValue(const RegistryPath& key, const RegistryValue& value) {
    const std::size_t index = KeyIndex(key);
    const std::size_t name = Append(value.name.data(), value.name.size());
    const std::size_t data = Append(value.data.data(), value.data.size());
    m_changes.push_back(Change{Kind::SetValue, value.type, index, name, value.name.size(), data,
                               value.data.size()});
}

void RegFileBatch::DeleteValue(const RegistryPath& key, std::string_view name) {
    const std::size_t index = KeyIndex(key);
    const std::size_t at = Append(name.data(), name.size());
    m_changes.push_back(Change{Kind::DeleteValue, 0, index, at, name.size(), 0, 0});
}

void RegFileBatch::TakeInto(RegFileSink& sink, RegistryValue& value) const {
    for (const auto& change : m_changes) {
        const RegistryPath& key = m_keys[change.key];
        // For key changes the offset is 0 and the pointer goes unused.
        const auto* name = reinterpret_cast<const char*>(m_bytes.data() + change.name);
        switch (change.kind) {
        case Kind::CreateKey:
            sink.CreateKey(key);
            break;
        case Kind::DeleteKey:
            sink.DeleteKey(key);
            break;
        case Kind::SetValue: {
            // assign copies into value's own buffers, so their room is used again from one change
            // to the next.
            value.name.assign(name, change.nameSize);
            value.type = change.type;
            const auto* data = m_bytes.data() + change.data;
            value.data.assign(data, data + change.dataSize);
            sink.SetValue(key, value);
            break;
        }
        case Kind::DeleteValue:
            sink.DeleteValue(key, std::string_view(name, change.nameSize));
            break;
        }
    }
}

void RegFileBatch::Clear() {
    m_changes.clear();
    m_keyCount = 0;
    m_bytes.clear();
}

} // namespace qorvel::host
