#include "host/HostRegistry.h"

#include "host/StoreError.h"
#include "host/Utf.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace qorvel::host {

namespace {

HostRegistry* g_active = nullptr;

// The values of one name of a key's subkeys as a reader read them into rows of
// its own, when it holds none (pending writes at or below the key).
class OwnedSubkeyValues : public HeldSubkeyColumn {
public:
    explicit OwnedSubkeyValues(std::vector<SubkeyValues> rows) : m_rows(std::move(rows)) {}
    std::size_t Size() const override { return m_rows.size(); }
    std::string_view Name(std::size_t subkey) const override { return m_rows[subkey].name; }
    std::optional<RegistryValueView> Value(std::size_t subkey) override {
        const auto& value = m_rows[subkey].values.front();
        return value ? std::optional(RegistryValueView::Of(*value)) : std::nullopt;
    }

private:
    std::vector<SubkeyValues> m_rows;
};

// Layout of an entry in the buffer of pfnEnumValues. The wizard reads the next
// offset and the name; the rest describes the value for other readers.
constexpr std::size_t kTypeOffset = 0;
constexpr std::size_t kDataSizeOffset = 4;
constexpr std::size_t kNextOffset = 8;
constexpr std::size_t kNameBytesOffset = 12;
constexpr std::size_t kNameOffset = 16;
constexpr std::uint32_t kLastEntry = 0xFFFFFFFF;

void Put32(std::uint8_t* buffer, std::size_t offset, std::uint32_t value) {
    std::memcpy(buffer + offset, &value, sizeof value);
}

// The names as the host's enumeration protocol lists them: each in UTF-16LE
// with its terminator, and an empty name after the last (none for no names).
// nameOf gives the name of an element of names.
template <typename Names, typename NameOf>
std::vector<std::uint8_t> NameList(const Names& names, NameOf nameOf) {
    // Room for every name as ASCII, zero already, made once: an ASCII name, as
    // nearly every name is, is its units' low bytes written into it. Any other
    // name takes at most as many units as bytes.
    std::size_t size = 2;
    for (const auto& element : names) {
        size += (std::string_view(nameOf(element)).size() + 1) * 2;
    }
    std::vector<std::uint8_t> list(size, 0);
    std::size_t at = 0;
    for (const auto& element : names) {
        const std::string_view name = nameOf(element);
        std::uint8_t* out = list.data() + at;
        std::size_t i = 0;
        // Four ASCII bytes at a time widened to their four units.
        for (; i + 4 <= name.size(); i += 4) {
            std::uint32_t bytes = 0;
            std::memcpy(&bytes, name.data() + i, sizeof bytes);
            if ((bytes & 0x80808080u) != 0) {
                break;
            }
            const std::uint64_t units = (bytes & 0xFFu) | (std::uint64_t{bytes & 0xFF00u} << 8) |
                                        (std::uint64_t{bytes & 0xFF0000u} << 16) |
                                        (std::uint64_t{bytes & 0xFF000000u} << 24);
            std::memcpy(out + 2 * i, &units, sizeof units);
        }
        for (; i < name.size(); ++i) {
            const auto c = static_cast<unsigned char>(name[i]);
            if (c >= 0x80) {
                break;
            }
            out[2 * i] = c;
        }
        if (i == name.size()) {
            at += (name.size() + 1) * 2;
            continue;
        }
        const auto units = Utf8ToUtf16(name);
        if (!units) {
            std::fill(out, out + 2 * i, 0);
            continue;
        }
        for (const char16_t unit : *units) {
            list[at++] = static_cast<std::uint8_t>(unit & 0xFF);
            list[at++] = static_cast<std::uint8_t>(unit >> 8);
        }
        list[at++] = 0;
        list[at++] = 0;
    }
    if (at == 0) {
        return {};
    }
    list.resize(at + 2);
    return list;
}

// Whether the bytes at text are those of part, which they are known to have room
// for: a comparison with no bounds to check and no order to work out.
bool SameBytes(const char* text, std::string_view part) {
    return part.empty() || std::memcmp(text, part.data(), part.size()) == 0;
}

std::size_t ValueEntrySize(const std::u16string& name) {
    const std::size_t size = kNameOffset + (name.size() + 1) * 2;
    return (size + 3) & ~std::size_t{3};
}

} // namespace

HostRegistry::HostRegistry(WriteSet& writes) : m_writes(writes) {
    if (g_active) {
        throw std::logic_error("a registry host table is already in use");
    }
    g_active = this;
}

HostRegistry::~HostRegistry() {
    g_active = nullptr;
}

const RegistryHostTable& HostRegistry::Table() {
    static const RegistryHostTable table = {&CreateKey, &EnumKeys, &EnumValues, &DeleteKey,
                                            &Reserved,  &SetValue, &QueryValue};
    return table;
}

template <typename Body> int32_t HostRegistry::Guarded(Body body) {
    if (!g_active) {
        return 0;
    }
    // Only a data query right after the size query may use what it found.
    const bool sized = std::exchange(g_active->m_sized.valid, false);
    try {
        if constexpr (std::is_invocable_v<Body, HostRegistry&, bool>) {
            return body(*g_active, sized) ? 1 : 0;
        } else {
            return body(*g_active) ? 1 : 0;
        }
    } catch (const StoreError& error) {
        if (!g_active->m_storeFailure) {
            g_active->m_storeFailure = error.what();
        }
        return 0;
    }
}

int32_t HostRegistry::Refuse(const char* path) {
    if (m_refusedWrites++ == 0) {
        m_firstRefusedPath = path ? path : "";
    }
    return 0;
}

int32_t HostRegistry::CreateKey(const char* itemPath) {
    return Guarded([&](HostRegistry& self) -> int32_t {
        self.m_cache = ReadCache{};
        const auto key = itemPath ? RegistryPath::Parse(itemPath) : std::nullopt;
        if (!key || !self.m_writes.CreateKey(*key)) {
            return self.Refuse(itemPath);
        }
        return 1;
    });
}

int32_t HostRegistry::EnumKeys(const char* keyPath, void* buffer, uint32_t* byteCount) {
    return Guarded([&](HostRegistry& self) {
        if (!keyPath || !byteCount) {
            return false;
        }
        // The wizard asks for the size and then for the list, and lists the
        // connections more than once; one reading serves them until it writes.
        auto& cache = self.m_cache;
        if (!cache.listedKey || cache.listedPath != keyPath) {
            auto key = RegistryPath::Parse(keyPath);
            if (!key || !self.m_writes.KeyExists(*key)) {
                return false;
            }
            if (const auto held = self.m_writes.HeldSubkeys(*key)) {
                cache.list = NameList(*held, [](const StoredKey& subkey) -> const std::string& {
                    return subkey.name;
                });
            } else {
                cache.list =
                    NameList(self.m_writes.SubkeyNames(*key),
                             [](const std::string& name) -> const std::string& { return name; });
            }
            cache.listedPath = keyPath;
            cache.listedKey = std::move(key);
            cache.namesRead.clear();
        }
        const auto& list = cache.list;
        const std::size_t capacity = *byteCount;
        *byteCount = static_cast<uint32_t>(list.size());
        if (!buffer) {
            return true;
        }
        // Fill what fits, always ended, so that a buffer sized before another
        // process added keys still holds a well-formed list: whole names only,
        // with room for the empty one that ends it.
        auto* out = static_cast<std::uint8_t*>(buffer);
        std::size_t fits = list.size();
        if (fits > capacity) {
            fits = 0;
            for (std::size_t end = 0; end + 2 <= list.size(); end += 2) {
                if (list[end] == 0 && list[end + 1] == 0) {
                    if (end + 4 > capacity) {
                        break;
                    }
                    fits = end + 2;
                }
            }
        }
        if (fits > 0) {
            std::memcpy(out, list.data(), fits);
        }
        // Only the rest is cleared: the list fills the buffer the wizard sized by it.
        std::memset(out + fits, 0, capacity - fits);
        return fits == list.size();
    });
}

int32_t HostRegistry::EnumValues(const char* keyPath, void* buffer, uint32_t* byteCount) {
    return Guarded([&](HostRegistry& self) {
        const auto key = keyPath ? RegistryPath::Parse(keyPath) : std::nullopt;
        if (!key || !byteCount || !self.m_writes.KeyExists(*key)) {
            return false;
        }
        const auto values = self.m_writes.Values(*key);
        std::vector<std::u16string> names;
        std::size_t needed = 0;
        for (const auto& value : values) {
            names.push_back(Utf8ToUtf16(value.name).value_or(u""));
            needed += ValueEntrySize(names.back());
        }
        const std::size_t capacity = *byteCount;
        *byteCount = static_cast<uint32_t>(needed);
        if (!buffer) {
            return true;
        }
        auto* out = static_cast<std::uint8_t*>(buffer);
        std::memset(out, 0, capacity);
        if (values.empty()) {
            return true;
        }
        std::size_t offset = 0;
        std::size_t last = 0;
        bool complete = true;
        for (std::size_t i = 0; i < values.size(); ++i) {
            const std::size_t size = ValueEntrySize(names[i]);
            if (offset + size > capacity) {
                complete = false;
                break;
            }
            const auto bytes = Utf16LeBytes(names[i], true);
            Put32(out, offset + kTypeOffset, values[i].type);
            Put32(out, offset + kDataSizeOffset, static_cast<std::uint32_t>(values[i].data.size()));
            Put32(out, offset + kNextOffset, static_cast<std::uint32_t>(offset + size));
            Put32(out, offset + kNameBytesOffset, static_cast<std::uint32_t>(bytes.size()));
            std::memcpy(out + offset + kNameOffset, bytes.data(), bytes.size());
            last = offset;
            offset += size;
        }
        // A chain that ends, also in a buffer too small for the first entry: an
        // entry with an empty name names no value.
        if (offset > 0) {
            Put32(out, last + kNextOffset, kLastEntry);
        } else if (capacity >= kNextOffset + 4) {
            Put32(out, kNextOffset, kLastEntry);
        }
        return complete;
    });
}

int32_t HostRegistry::DeleteKey(const char* itemPath) {
    return Guarded([&](HostRegistry& self) {
        self.m_cache = ReadCache{};
        const auto key = itemPath ? RegistryPath::Parse(itemPath) : std::nullopt;
        return key && self.m_writes.DeleteKey(*key);
    });
}

void HostRegistry::Reserved() {}

int32_t HostRegistry::SetValue(const char* itemPath, uint32_t type, const void* data,
                               uint32_t size) {
    return Guarded([&](HostRegistry& self) -> int32_t {
        self.m_cache = ReadCache{};
        const auto item = itemPath ? RegistryPath::ParseItem(itemPath) : std::nullopt;
        if (!item || (!data && size > 0)) {
            return self.Refuse(itemPath);
        }
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        RegistryValue value{item->second, type,
                            bytes ? std::vector<std::uint8_t>(bytes, bytes + size)
                                  : std::vector<std::uint8_t>()};
        if (!self.m_writes.SetValue(item->first, std::move(value))) {
            return self.Refuse(itemPath);
        }
        return 1;
    });
}

const HeldSubkeyValue* HostRegistry::CachedValue(std::string_view itemPath, bool* byNextPath) {
    // KEY\\SUBKEY\\NAME, spelt as when the values were read.
    if (m_cache.values.empty()) {
        return nullptr;
    }
    for (std::size_t index = 0; index < m_cache.values.size(); ++index) {
        auto& read = m_cache.values[index];
        const std::size_t size = itemPath.size();
        const std::size_t key = read.keyPath.size();
        const std::size_t name = read.name.size();
        if (!read.plainName || size < key + name + 2) {
            continue;
        }
        // The subkey after the one asked for last, as the wizard asks: its path
        // made and compared whole.
        if (IsNextPath(index, itemPath)) {
            if (byNextPath) {
                *byNextPath = true;
            }
            return Row(read, read.next++);
        }
        // The key and the name as read, around a subkey: no search from the end
        // for the two last backslashes, where neither name has one.
        if (itemPath[key] != '\\' || itemPath[size - name - 1] != '\\' ||
            !SameBytes(itemPath.data() + size - name, read.name) ||
            !SameBytes(itemPath.data(), read.keyPath)) {
            continue;
        }
        // A key's name has no backslash, so no search for one is needed.
        const auto subkey = itemPath.substr(key + 1, size - name - key - 2);
        if (subkey.find('\\') == std::string_view::npos) {
            return SubkeyRow(read, subkey);
        }
    }
    const auto last = itemPath.rfind('\\');
    if (last == std::string_view::npos || last == 0) {
        return nullptr;
    }
    const auto middle = itemPath.rfind('\\', last - 1);
    if (middle == std::string_view::npos) {
        return nullptr;
    }
    const auto keyPath = itemPath.substr(0, middle);
    const auto subkey = itemPath.substr(middle + 1, last - middle - 1);
    const auto name = itemPath.substr(last + 1);
    for (auto& read : m_cache.values) {
        if (read.name == name && read.keyPath == keyPath) {
            return SubkeyRow(read, subkey);
        }
    }
    return nullptr;
}

bool HostRegistry::IsNextPath(std::size_t index, std::string_view itemPath) {
    const ListedValues& read = m_cache.values[index];
    if (read.next >= read.rows->Size()) {
        return false;
    }
    const std::string_view subkey = read.rows->Name(read.next);
    const std::size_t prefix = read.keyPath.size() + 1;
    if (itemPath.size() != prefix + subkey.size() + 1 + read.name.size()) {
        return false;
    }
    auto& path = m_cache.nextPath;
    if (m_cache.nextPathOf != index) {
        path.assign(read.keyPath);
        path += '\\';
        m_cache.nextPathOf = index;
        m_cache.nextPathSubkeySize = std::string::npos;
    }
    // The key path kept, and the value's name after a subkey of the same
    // length, as the names of a listing nearly all are: only the subkey is
    // written.
    char* rest = path.data() + prefix;
    if (m_cache.nextPathSubkeySize != subkey.size()) {
        path.resize(itemPath.size());
        rest = path.data() + prefix;
        rest[subkey.size()] = '\\';
        std::memcpy(rest + subkey.size() + 1, read.name.data(), read.name.size());
        m_cache.nextPathSubkeySize = subkey.size();
    }
    if (!subkey.empty()) {
        std::memcpy(rest, subkey.data(), subkey.size());
    }
    return std::memcmp(path.data(), itemPath.data(), itemPath.size()) == 0;
}

const HeldSubkeyValue* HostRegistry::SubkeyRow(ListedValues& read, std::string_view subkey) {
    // The subkey after the one asked for last, as the wizard asks, or that one
    // again (the names of a listing are distinct).
    HeldSubkeyColumn& rows = *read.rows;
    if (read.next < rows.Size() && rows.Name(read.next) == subkey) {
        return Row(read, read.next++);
    }
    if (read.next > 0 && read.next <= rows.Size() && rows.Name(read.next - 1) == subkey) {
        return Row(read, read.next - 1);
    }
    if (read.bySubkey.empty()) {
        read.bySubkey.reserve(rows.Size());
        for (std::size_t i = 0; i < rows.Size(); ++i) {
            read.bySubkey.try_emplace(rows.Name(i), i);
        }
    }
    const auto it = read.bySubkey.find(subkey);
    if (it == read.bySubkey.end()) {
        return nullptr;
    }
    read.next = it->second + 1;
    return Row(read, it->second);
}

const HeldSubkeyValue* HostRegistry::Row(ListedValues& read, std::size_t subkey) {
    read.current = HeldSubkeyValue{read.rows->Name(subkey), read.rows->Value(subkey)};
    return &read.current;
}

std::optional<RegistryValueView> HostRegistry::SubkeyValue(const char* itemPath,
                                                           const RegistryPath& key,
                                                           const std::string& name,
                                                           std::optional<RegistryValue>& own) {
    // A value of a subkey of the key listed last: the wizard reads it of every
    // connection (the Local Port allocation), so it is read of all at once.
    auto& cache = m_cache;
    if (cache.listedKey) {
        const std::string& listed = cache.listedKey->FoldedText();
        const std::string& folded = key.FoldedText();
        const bool subkey = folded.size() > listed.size() + 1 &&
                            folded.compare(0, listed.size(), listed) == 0 &&
                            folded[listed.size()] == '\\' &&
                            folded.find('\\', listed.size() + 1) == std::string::npos;
        if (subkey && cache.namesRead.insert(RegistryPath::Fold(name)).second) {
            ListedValues read{
                cache.listedPath, name, name.find('\\') == std::string::npos, {}, {}, 0, {}};
            read.rows = m_writes.HeldSubkeyValues(*cache.listedKey, name);
            if (!read.rows) {
                read.rows = std::make_unique<OwnedSubkeyValues>(
                    m_writes.SubkeysWithValues(*cache.listedKey, {name}));
            }
            cache.values.push_back(std::move(read));
            if (const auto* hit = CachedValue(itemPath)) {
                return hit->value;
            }
        }
    }
    own = m_writes.FindValue(key, name);
    return own ? std::optional(RegistryValueView::Of(*own)) : std::nullopt;
}

int32_t HostRegistry::QueryValue(const char* itemPath, uint32_t* type, void* buffer,
                                 uint32_t* byteCount) {
    return Guarded([&](HostRegistry& self, bool sized) {
        if (!itemPath || !byteCount) {
            return false;
        }
        // The wizard asks for the size (once or twice) and then for the data;
        // one lookup serves them all.
        auto& answer = self.m_sized;
        std::optional<RegistryValueView> value;
        // The size query's path came from one the wizard gave, which has no NUL
        // inside: compared to its end, the path asked for needs no measuring.
        const auto& sizedPath = answer.inNextPath ? self.m_cache.nextPath : answer.path;
        if (sized && std::strcmp(sizedPath.c_str(), itemPath) == 0) {
            value = answer.value;
        } else {
            const std::string_view path(itemPath); // measured once for every use
            bool byNextPath = false;
            if (const auto* hit = self.CachedValue(path, &byNextPath)) {
                value = hit->value;
            } else if (const auto item = RegistryPath::ParseItem(itemPath)) {
                // A value read apart is kept in the answer, which the data
                // query reads it from.
                value = self.SubkeyValue(itemPath, item->first, item->second, answer.own);
            } else {
                return false;
            }
            // A size query keeps its path for the data query: the read's next
            // path is that path already.
            answer.inNextPath = byNextPath;
            if (!buffer && !byNextPath) {
                answer.path.assign(path);
            }
        }
        if (!value) {
            return false;
        }
        if (type) {
            *type = value->type;
        }
        const std::size_t capacity = *byteCount;
        *byteCount = static_cast<uint32_t>(value->data.size());
        if (!buffer) {
            answer.value = value;
            answer.valid = true;
            return true;
        }
        if (capacity < value->data.size()) {
            return false;
        }
        if (!value->data.empty()) {
            std::memcpy(buffer, value->data.data(), value->data.size());
        }
        return true;
    });
}

} // namespace qorvel::host
