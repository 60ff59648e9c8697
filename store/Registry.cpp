#include "store/Registry.h"

#include "catalog/TextHelpers.h"
#include "store/CopyName.h"
#include "store/HostTable.h"
#include "store/Utf16.h"

#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

namespace {

// A byte count above this is not taken from the host: it counts as a failed call.
constexpr std::uint32_t kMaxHostBytes = 64u * 1024u * 1024u;

// RegValueRecord: the offset of the next entry at byte 8, the name at byte 16.
constexpr std::size_t kRecordNextOffset = 8;
constexpr std::size_t kRecordName = 16;
constexpr std::uint32_t kLastRecord = 0xFFFFFFFFu;

// Restores the current key path when a scoped operation ends, also by an exception.
class ScopedKeyPath {
public:
    // kept: whether a path made before still begins with the key path, which
    // is no longer so, in the scope and after it.
    ScopedKeyPath(CString& keyPath, bool& kept, CString scoped) : m_keyPath(keyPath), m_kept(kept) {
        m_saved = std::exchange(m_keyPath, std::move(scoped));
        m_kept = false;
    }
    ~ScopedKeyPath() {
        m_keyPath = std::move(m_saved);
        m_kept = false;
    }
    ScopedKeyPath(const ScopedKeyPath&) = delete;
    ScopedKeyPath& operator=(const ScopedKeyPath&) = delete;

private:
    CString& m_keyPath;
    bool& m_kept;
    CString m_saved;
};

// The first call of the two-call enumeration protocol: the byte count to
// allocate, or 0 for an empty list (failure, nothing there, or not believable).
using EnumCallback = int32_t (*)(const char*, void*, uint32_t*);

std::vector<unsigned char> FetchEnumeration(EnumCallback callback, const CString& keyPath) {
    std::uint32_t count = 0;
    if (callback == nullptr || callback(keyPath.c_str(), nullptr, &count) == 0 || count == 0 ||
        count > kMaxHostBytes) {
        return {};
    }
    // Zero-filled, so that whatever the host leaves unwritten ends the names.
    std::vector<unsigned char> buffer(count, 0);
    std::uint32_t filled = count;
    callback(keyPath.c_str(), buffer.data(), &filled);
    return buffer;
}

} // namespace

DWORD MapValueType(DWORD type) {
    switch (type) {
    case 1:
        return 1;
    case 2:
        return 2;
    case 3:
        return 4;
    case 4:
        return 3;
    default:
        return 0;
    }
}

CRegistry::CRegistry() : m_strRootKey("HKEY_CURRENT_USER") {}

void CRegistry::SetRootKey(std::uint32_t rootKey) {
    switch (rootKey) {
    case HKEY_CLASSES_ROOT:
        ChangeRootKey("HKEY_CLASSES_ROOT");
        break;
    case HKEY_CURRENT_USER:
        ChangeRootKey("HKEY_CURRENT_USER");
        break;
    case HKEY_LOCAL_MACHINE:
        ChangeRootKey("HKEY_LOCAL_MACHINE");
        break;
    default:
        break;
    }
}

void CRegistry::SetRootKeyName(const CString& name) {
    ChangeRootKey(name);
}

BOOL CRegistry::OpenKey(const CString& keyPath, BOOL /*create*/) {
    ChangeKeyPath(MakeSubKeyPath(keyPath));
    return TRUE;
}

void CRegistry::SetKeyPath(const CString& keyPath) {
    ChangeKeyPath(keyPath);
}

void CRegistry::ResetKeyPath() {
    ChangeKeyPath(CString());
}

void CRegistry::ChangeRootKey(CString rootKey) {
    m_strRootKey = std::move(rootKey);
    m_bItemPathKept = false;
}

void CRegistry::ChangeKeyPath(CString keyPath) {
    m_strKeyPath = std::move(keyPath);
    m_bItemPathKept = false;
}

namespace {

// The parts joined by backslashes into out, in one allocation at most: the
// wizard builds a path for every value it reads of every connection.
void JoinPathInto(CString& out, std::initializer_list<std::string_view> parts) {
    std::size_t size = parts.size();
    for (const std::string_view part : parts) {
        size += part.size();
    }
    out.clear();
    out.reserve(size);
    bool first = true;
    for (const std::string_view part : parts) {
        if (!first) {
            out += '\\';
        }
        out += part;
        first = false;
    }
}

CString JoinPath(std::initializer_list<std::string_view> parts) {
    CString path;
    JoinPathInto(path, parts);
    return path;
}

} // namespace

CString CRegistry::MakeSubKeyPath(const CString& subKey) const {
    return m_strKeyPath.empty() ? subKey : JoinPath({m_strKeyPath, subKey});
}

CString CRegistry::GetKeyFullPath() const {
    // At the root itself there is no empty component to add.
    return m_strKeyPath.empty() ? m_strRootKey : JoinPath({m_strRootKey, m_strKeyPath});
}

CString CRegistry::GetItemFullPath(const CString& name) const {
    return m_strKeyPath.empty() ? JoinPath({m_strRootKey, name})
                                : JoinPath({m_strRootKey, m_strKeyPath, name});
}

BOOL CRegistry::CreateKey(const CString& subKey) {
    if (g_hostTable.pfnCreateKey == nullptr) {
        return FALSE;
    }
    return g_hostTable.pfnCreateKey(GetItemFullPath(subKey).c_str());
}

BOOL CRegistry::DeleteKey(const CString& subKey) {
    if (g_hostTable.pfnDeleteKey == nullptr) {
        return FALSE;
    }
    return g_hostTable.pfnDeleteKey(GetItemFullPath(subKey).c_str());
}

BOOL CRegistry::QueryValueInfo(const CString& valueName, RegValueInfo& info) {
    info = RegValueInfo{};
    if (g_hostTable.pfnQueryValue == nullptr) {
        return FALSE;
    }
    std::uint32_t type = 0;
    std::uint32_t size = 0;
    if (g_hostTable.pfnQueryValue(GetItemFullPath(valueName).c_str(), &type, nullptr, &size) == 0 ||
        size > kMaxHostBytes) {
        return FALSE;
    }
    info.type = MapValueType(type);
    info.size = size;
    return TRUE;
}

long CRegistry::GetValueSize(const CString& valueName) {
    RegValueInfo info;
    return QueryValueInfo(valueName, info) ? static_cast<long>(info.size) : -1;
}

BOOL CRegistry::ValueExists(const CString& valueName) {
    RegValueInfo info;
    return QueryValueInfo(valueName, info);
}

DWORD CRegistry::GetValue(const CString& valueName, void* buffer, DWORD bufferSize, DWORD* type) {
    std::uint32_t hostType = 0;
    std::uint32_t size = bufferSize;
    if (g_hostTable.pfnQueryValue == nullptr ||
        g_hostTable.pfnQueryValue(GetItemFullPath(valueName).c_str(), &hostType, buffer, &size) ==
            0) {
        throw ERegistryException("Failed to get data for '%s'", valueName.c_str());
    }
    if (type != nullptr) {
        *type = MapValueType(hostType);
    }
    // The host cannot have written more than the buffer holds.
    return size < bufferSize ? size : bufferSize;
}

void CRegistry::SetValue(const CString& valueName, const void* data, DWORD size, DWORD type) {
    if (g_hostTable.pfnSetValue == nullptr) {
        return;
    }
    g_hostTable.pfnSetValue(GetItemFullPath(valueName).c_str(), MapValueType(type), data, size);
}

CString CRegistry::GetStringValue(const CString& valueName) {
    const long size = GetValueSize(valueName);
    if (size <= 0) {
        return {};
    }
    std::vector<unsigned char> buffer(static_cast<std::size_t>(size), 0);
    const DWORD read =
        GetValue(valueName, buffer.data(), static_cast<DWORD>(buffer.size()), nullptr);
    return Utf16LeToUtf8(buffer.data(), read);
}

void CRegistry::SetStringValue(const CString& valueName, const CString& text) {
    const std::string data = Utf8ToUtf16Le(text);
    SetValue(valueName, data.data(), static_cast<DWORD>(data.size()), REG_TYPE_SZ);
}

void CRegistry::EnumSubKeys(CStringArray& names) {
    names.clear();
    const CNameList list = EnumSubKeyNames();
    names.reserve(list.size());
    for (const std::string_view name : list) {
        names.emplace_back(name);
    }
}

CNameList CRegistry::EnumSubKeyNames() {
    return CNameList::FromUtf16Le(FetchEnumeration(g_hostTable.pfnEnumKeys, GetKeyFullPath()));
}

void CRegistry::EnumValueNames(CStringArray& names) {
    names.clear();
    const std::vector<unsigned char> buffer =
        FetchEnumeration(g_hostTable.pfnEnumValues, GetKeyFullPath());
    std::size_t offset = 0;
    while (offset + kRecordName <= buffer.size()) {
        std::uint32_t next = 0;
        std::memcpy(&next, buffer.data() + offset + kRecordNextOffset, sizeof next);
        const std::size_t nameAt = offset + kRecordName;
        names.push_back(Utf16LeToUtf8(buffer.data() + nameAt, buffer.size() - nameAt));
        // Only forward links: a link back or to itself would never end.
        if (next == kLastRecord || next <= offset) {
            break;
        }
        offset = next;
    }
}

void CRegistry::EnumValues(const CString& subKey, CStringArray& names) {
    ScopedKeyPath scope(m_strKeyPath, m_bItemPathKept, MakeSubKeyPath(subKey));
    EnumValueNames(names);
}

const CString& CRegistry::SubKeyItemPath(std::string_view subKey, const CString& valueName) {
    if (!m_bItemPathKept) {
        return MakeItemPath(subKey, valueName);
    }
    // The root and key path, as the last path made began, are kept: the wizard
    // reads a value of every subkey of one key. The rest is written in place,
    // in room sized once.
    const std::size_t prefix = m_strRootKey.size() + m_strKeyPath.size() + 2;
    m_strItemPath.resize(prefix + subKey.size() + 1 + valueName.size());
    char* rest = m_strItemPath.data() + prefix;
    CopyName(rest, subKey.data(), subKey.size());
    rest[subKey.size()] = '\\';
    CopyName(rest + subKey.size() + 1, valueName.data(), valueName.size());
    return m_strItemPath;
}

const CString& CRegistry::MakeItemPath(std::string_view subKey, const CString& valueName) {
    if (m_strKeyPath.empty()) {
        if (subKey.empty()) {
            JoinPathInto(m_strItemPath, {m_strRootKey, valueName});
        } else {
            JoinPathInto(m_strItemPath, {m_strRootKey, subKey, valueName});
        }
        m_bItemPathKept = false;
        return m_strItemPath;
    }
    JoinPathInto(m_strItemPath, {m_strRootKey, m_strKeyPath, subKey, valueName});
    m_bItemPathKept = true;
    return m_strItemPath;
}

namespace {

// A value's data as the host wrote it: short data, as a number is, in room of
// its own that needs no allocation.
struct HostData {
    unsigned char small[64]; // only the bytes the host wrote are read
    std::vector<unsigned char> large;
    const unsigned char* bytes = small;
    std::size_t size = 0;
};

// One size query and one data query, both with the one path; false when the
// host has no such value. Throws ERegistryException when the data cannot be read.
bool ReadHostData(const CString& itemPath, const CString& valueName, HostData& data) {
    if (g_hostTable.pfnQueryValue == nullptr) {
        return false;
    }
    std::uint32_t type = 0;
    std::uint32_t size = 0;
    if (g_hostTable.pfnQueryValue(itemPath.c_str(), &type, nullptr, &size) == 0 ||
        size > kMaxHostBytes) {
        return false;
    }
    if (size == 0) {
        return true;
    }
    unsigned char* buffer = data.small;
    if (size > sizeof data.small) {
        data.large.assign(size, 0);
        buffer = data.large.data();
    }
    std::uint32_t read = size;
    if (g_hostTable.pfnQueryValue(itemPath.c_str(), &type, buffer, &read) == 0) {
        throw ERegistryException("Failed to get data for '%s'", valueName.c_str());
    }
    data.bytes = buffer;
    // The host cannot have written more than the buffer holds.
    data.size = read < size ? read : size;
    return true;
}

CString TextOf(const HostData& data) {
    const unsigned char* buffer = data.bytes;
    const std::size_t bytes = data.size;
    // Short ASCII text, as a number is, narrowed in place: what Utf16LeToUtf8
    // gives it.
    char ascii[sizeof data.small / 2];
    std::size_t length = 0;
    for (std::size_t at = 0; at + 1 < bytes && length < sizeof ascii; at += 2) {
        if (buffer[at + 1] != 0 || buffer[at] >= 0x80) {
            return Utf16LeToUtf8(buffer, bytes);
        }
        if (buffer[at] == 0) {
            return CString(ascii, length);
        }
        ascii[length++] = static_cast<char>(buffer[at]);
    }
    if (2 * length + 1 >= bytes) {
        return CString(ascii, length);
    }
    return Utf16LeToUtf8(buffer, bytes);
}

// Up to nine plain digits up to a NUL unit or the end, as the wizard's numbers
// nearly all are, give the number StringToInt gives their text; nullopt for
// anything else.
std::optional<int> PlainDigits(const HostData& data) {
    const std::size_t units = data.size / 2;
    const auto unit = [&](std::size_t k) {
        std::uint16_t whole = 0;
        std::memcpy(&whole, data.bytes + 2 * k, sizeof whole);
        return whole;
    };
    // The whole unit: a digit is one of ten units. Nine digits at most, which
    // no int overflows.
    const std::size_t most = units < 9 ? units : 9;
    int value = 0;
    std::size_t k = 0;
    for (; k < most; ++k) {
        const unsigned digit = unsigned{unit(k)} - unsigned{'0'};
        if (digit > 9) {
            break;
        }
        value = value * 10 + static_cast<int>(digit);
    }
    // The digits end the data or a NUL unit follows them.
    if (k == 0 || (k < units && unit(k) != 0)) {
        return std::nullopt;
    }
    return value;
}

} // namespace

std::optional<CString> CRegistry::ReadText(const CString& itemPath, const CString& valueName) {
    HostData data;
    if (!ReadHostData(itemPath, valueName, data)) {
        return std::nullopt;
    }
    return TextOf(data);
}

CString CRegistry::GetString(const CString& subKey, const CString& valueName,
                             const CString& defaultText) {
    auto text = ReadText(SubKeyItemPath(subKey, valueName), valueName);
    return text ? std::move(*text) : defaultText;
}

void CRegistry::SetString(const CString& subKey, const CString& valueName, const CString& text) {
    CreateKey(subKey);
    ScopedKeyPath scope(m_strKeyPath, m_bItemPathKept, MakeSubKeyPath(subKey));
    SetStringValue(valueName, text);
}

int CRegistry::GetInt(std::string_view subKey, const CString& valueName, int defaultValue) {
    // The wizard reads a number of every connection: its digits are taken from
    // the data, with no text made of them.
    HostData data;
    if (!ReadHostData(SubKeyItemPath(subKey, valueName), valueName, data)) {
        return defaultValue;
    }
    if (const auto digits = PlainDigits(data)) {
        return *digits;
    }
    return StringToInt(TextOf(data), defaultValue);
}

void CRegistry::SetInt(const CString& subKey, const CString& valueName, int value) {
    SetString(subKey, valueName, IntToString(value));
}

BOOL CRegistry::GetBool(const CString& subKey, const CString& valueName, BOOL defaultValue) {
    return GetInt(subKey, valueName, defaultValue) != 0 ? TRUE : FALSE;
}

void CRegistry::SetBool(const CString& subKey, const CString& valueName, BOOL value) {
    SetString(subKey, valueName, value != 0 ? "1" : "0");
}
