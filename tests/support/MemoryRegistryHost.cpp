/*
 * Keeps a registry tree in memory and serves it through the callbacks of a host table. The table's
 * functions take no context argument, so they forward to the instance held in g_current, where the
 * call is recorded before its arguments are checked. Paths are split into components and walked
 * down from m_top by case-folded name, and the callbacks and the direct accessors share that walk.
 * ScopedRegistryHost makes a host current and puts its table into g_hostTable, then restores what
 * was there before.
 */
#include "support/MemoryRegistryHost.h"

#include "store/HostTable.h"
#include "store/Utf16.h"
#include "text/CaseFold.h"

#include <algorithm>
#include <cstring>

namespace {

// Not owned. While it is null the callbacks return 0, the same answer as for a failed call.
MemoryRegistryHost* g_current = nullptr;

// Names compare as the registry compares them: every letter, not only A to Z.
std::string Folded(const std::string& name) {
    return qorvel::text::FoldUtf8(name);
}

bool SameName(const std::string& a, const std::string& b) {
    return qorvel::text::EqualsNoCaseUtf8(a, b);
}

// The order of a dump: ASCII letters without regard to case.
std::string SortKey(const std::string& name) {
    std::string key = name;
    for (char& c : key) {
        // The bytes of letters beyond ASCII fall outside this range and stay as they are, so such
        // names sort by their UTF-8 bytes.
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return key;
}

// Writes the value in the machine's own byte order, so that a reader can take it back from the
// buffer as a uint32_t.
void AppendU32(std::string& out, std::uint32_t v) {
    char bytes[4];
    std::memcpy(bytes, &v, 4);
    out.append(bytes, 4);
}

int32_t CreateKeyThunk(const char* p) {
    return g_current ? g_current->DoCreateKey(p) : 0;
}
int32_t EnumKeysThunk(const char* p, void* b, uint32_t* n) {
    return g_current ? g_current->DoEnumKeys(p, b, n) : 0;
}
int32_t EnumValuesThunk(const char* p, void* b, uint32_t* n) {
    return g_current ? g_current->DoEnumValues(p, b, n) : 0;
}
int32_t DeleteKeyThunk(const char* p) {
    return g_current ? g_current->DoDeleteKey(p) : 0;
}
void ReservedThunk() {}
int32_t SetValueThunk(const char* p, uint32_t t, const void* d, uint32_t s) {
    return g_current ? g_current->DoSetValue(p, t, d, s) : 0;
}
int32_t QueryValueThunk(const char* p, uint32_t* t, void* b, uint32_t* n) {
    return g_current ? g_current->DoQueryValue(p, t, b, n) : 0;
}

} // namespace

std::string ToUtf16Le(const std::string& utf8) {
    return Utf8ToUtf16Le(utf8);
}

// Relies on the conversion ending in a two-byte NUL unit: "A" converts to 4 bytes, of which 2
// remain, and empty text leaves none.
std::string ToUtf16LeUnits(const std::string& utf8) {
    std::string units = Utf8ToUtf16Le(utf8);
    units.resize(units.size() - 2);
    return units;
}

std::string FromUtf16Le(const std::string& bytes) {
    return Utf16LeToUtf8(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

MemoryRegistryHost::MemoryRegistryHost() = default;

// A host that is not the current one leaves the pointer alone, so destroying it does not
// disconnect another host installed since.
MemoryRegistryHost::~MemoryRegistryHost() {
    if (g_current == this) {
        g_current = nullptr;
    }
}

// The entries are plain functions bound to no instance, so one table serves whichever host is
// current when a callback runs. Their order must match the fields of RegistryHostTable.
RegistryHostTable MemoryRegistryHost::Table() {
    return RegistryHostTable{CreateKeyThunk, EnumKeysThunk, EnumValuesThunk, DeleteKeyThunk,
                             ReservedThunk,  SetValueThunk, QueryValueThunk};
}

// Replaces the current host without remembering it; a caller that needs the earlier one back uses
// ScopedRegistryHost.
void MemoryRegistryHost::Install() {
    g_current = this;
}

void MemoryRegistryHost::Uninstall() {
    g_current = nullptr;
}

MemoryRegistryHost* MemoryRegistryHost::Current() {
    return g_current;
}

// Cuts the path at its backslashes: "R\A\x" gives R, A and x. An empty path, a leading or trailing
// backslash and a doubled one each produce an empty component, which makes the whole path invalid.
// A successful result therefore has at least one part.
std::optional<std::vector<std::string>> MemoryRegistryHost::Split(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = path.find('\\', start);
        std::string part =
            path.substr(start, at == std::string::npos ? std::string::npos : at - start);
        if (part.empty()) {
            return std::nullopt;
        }
        parts.push_back(std::move(part));
        if (at == std::string::npos) {
            return parts;
        }
        start = at + 1;
    }
}

// Walks the first count components down from m_top and gives null at the first one missing.
// Callers pass one less than the number of parts to reach the key that holds an item, so for
// "R\A\x" a count of 2 finds A.
MemoryRegistryHost::Key* MemoryRegistryHost::Find(const std::vector<std::string>& parts,
                                                  std::size_t count) const {
    const Key* key = &m_top;
    for (std::size_t i = 0; i < count; ++i) {
        const auto it = key->index.find(Folded(parts[i]));
        if (it == key->index.end()) {
            return nullptr;
        }
        key = it->second;
    }
    // The walk is const so that read-only accessors can use it, while DoDeleteKey and DoSetValue
    // need a key they can change.
    return const_cast<Key*>(key);
}

MemoryRegistryHost::Key* MemoryRegistryHost::FindKey(const std::string& keyPath) const {
    const auto parts = Split(keyPath);
    return parts ? Find(*parts, parts->size()) : nullptr;
}

// Walks like Find but creates what is missing on the way. A key that already exists keeps the
// spelling it was created with, even if this path writes it in another case.
MemoryRegistryHost::Key* MemoryRegistryHost::MakeKey(const std::vector<std::string>& parts,
                                                     std::size_t count) {
    Key* key = &m_top;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string folded = Folded(parts[i]);
        const auto it = key->index.find(folded);
        if (it != key->index.end()) {
            key = it->second;
            continue;
        }
        auto child = std::make_unique<Key>();
        child->name = parts[i];
        Key* raw = child.get();
        // The child goes into both containers: children owns it and keeps the creation order,
        // index finds it by folded name. The raw pointer stays valid when the vector grows,
        // because the Key itself lives on the heap.
        key->children.push_back(std::move(child));
        key->index.emplace(folded, raw);
        key = raw;
    }
    return key;
}

// The last component is the value's name and the ones before it are its key, hence the minimum of
// two parts. The pointer leads into the key's vector, so adding a value to that key may invalidate
// it.
const MemoryRegistryHost::Value* MemoryRegistryHost::FindValue(const std::string& itemPath) const {
    const auto parts = Split(itemPath);
    if (!parts || parts->size() < 2) {
        return nullptr;
    }
    const Key* key = Find(*parts, parts->size() - 1);
    if (key == nullptr) {
        return nullptr;
    }
    for (const Value& value : key->values) {
        if (SameName(value.name, parts->back())) {
            return &value;
        }
    }
    return nullptr;
}

// Runs ahead of the checks in the callbacks, so failed calls are in the list too; a null path is
// recorded as empty.
void MemoryRegistryHost::Record(Op op, const char* path) {
    m_calls.push_back(Call{op, path != nullptr ? path : ""});
}

// Creates missing parents along with the key, and succeeds as well when the key already exists.
int32_t MemoryRegistryHost::DoCreateKey(const char* itemPath) {
    Record(Op::CreateKey, itemPath);
    const auto parts = Split(itemPath != nullptr ? itemPath : "");
    if (!parts) {
        return 0;
    }
    MakeKey(*parts, parts->size());
    return 1;
}

// A null buffer asks for the size. A buffer that is too small fails, but still reports the size
// needed, so the caller can retry.
int32_t MemoryRegistryHost::DoEnumKeys(const char* keyPath, void* buffer, uint32_t* byteCount) {
    Record(Op::EnumKeys, keyPath);
    const Key* key = FindKey(keyPath != nullptr ? keyPath : "");
    if (key == nullptr || byteCount == nullptr) {
        return 0;
    }
    std::string data;
    for (const auto& child : key->children) {
        data += ToUtf16Le(child->name);
    }
    // The names already carry their own NUL unit; this one more ends the list. Subkeys "A" and
    // "BC" take 4 + 6 + 2 = 12 bytes, and a key without subkeys gives just these 2.
    data.append(2, '\0');
    const auto needed = static_cast<uint32_t>(data.size());
    if (buffer == nullptr) {
        *byteCount = needed;
        return 1;
    }
    if (*byteCount < needed) {
        *byteCount = needed;
        return 0;
    }
    std::memcpy(buffer, data.data(), needed);
    *byteCount = needed;
    return 1;
}

int32_t MemoryRegistryHost::DoEnumValues(const char* keyPath, void* buffer, uint32_t* byteCount) {
    Record(Op::EnumValues, keyPath);
    const Key* key = FindKey(keyPath != nullptr ? keyPath : "");
    if (key == nullptr || byteCount == nullptr) {
        return 0;
    }
    // Each RegValueRecord: type, data size, next offset, name length, name; 4-byte aligned.
    std::string data;
    for (std::size_t i = 0; i < key->values.size(); ++i) {
        const Value& value = key->values[i];
        std::string name = ToUtf16Le(value.name);
        // Pads the name so that the next record's 32-bit fields start at a multiple of 4. The name
        // "ab" takes 6 bytes with its NUL unit and is padded to 8.
        while (name.size() % 4 != 0) {
            name.push_back('\0');
        }
        // Offsets count from the start of the buffer, not from this record. Four 4-byte fields
        // make the 16, so a first record named "ab" puts the next at 0 + 16 + 8 = 24; the last
        // record stores 0xFFFFFFFF instead.
        const std::size_t next = data.size() + 16 + name.size();
        AppendU32(data, value.type);
        AppendU32(data, static_cast<std::uint32_t>(value.data.size()));
        AppendU32(data,
                  i + 1 < key->values.size() ? static_cast<std::uint32_t>(next) : 0xFFFFFFFFu);
        AppendU32(data, static_cast<std::uint32_t>(value.name.size()));
        data += name;
    }
    // A key without values needs 0 bytes and still succeeds, which differs from a missing key,
    // where the call returns 0.
    const auto needed = static_cast<uint32_t>(data.size());
    if (buffer == nullptr) {
        *byteCount = needed;
        return 1;
    }
    if (*byteCount < needed) {
        *byteCount = needed;
        return 0;
    }
    std::memcpy(buffer, data.data(), needed);
    *byteCount = needed;
    return 1;
}

// Needs a parent component, so a root key cannot be deleted this way.
int32_t MemoryRegistryHost::DoDeleteKey(const char* itemPath) {
    Record(Op::DeleteKey, itemPath);
    const auto parts = Split(itemPath != nullptr ? itemPath : "");
    if (!parts || parts->size() < 2) {
        return 0;
    }
    Key* parent = Find(*parts, parts->size() - 1);
    if (parent == nullptr) {
        return 0;
    }
    const auto found = parent->index.find(Folded(parts->back()));
    if (found == parent->index.end()) {
        return 0;
    }
    // Taken before the erase, which invalidates the iterator. The index entry goes first, and
    // removing the owning pointer from children then destroys the key with its whole subtree.
    const Key* gone = found->second;
    parent->index.erase(found);
    std::erase_if(parent->children, [&](const auto& child) { return child.get() == gone; });
    return 1;
}

// Does not create the key: a missing one makes the call fail. Null data is accepted when the size
// is 0, which stores an empty value.
int32_t MemoryRegistryHost::DoSetValue(const char* itemPath, uint32_t type, const void* data,
                                       uint32_t size) {
    Record(Op::SetValue, itemPath);
    const auto parts = Split(itemPath != nullptr ? itemPath : "");
    if (!parts || parts->size() < 2 || (data == nullptr && size != 0)) {
        return 0;
    }
    Key* key = Find(*parts, parts->size() - 1);
    if (key == nullptr) {
        return 0;
    }
    std::string bytes(static_cast<const char*>(data), size);
    // An existing value gets the new type and data but keeps its place and the spelling of its
    // name. This also keeps names unique within a key, so FindValue can stop at its first match.
    for (Value& value : key->values) {
        if (SameName(value.name, parts->back())) {
            value.type = type;
            value.data = std::move(bytes);
            return 1;
        }
    }
    key->values.push_back(Value{parts->back(), type, std::move(bytes)});
    return 1;
}

// Size queries return before the failure switches are looked at, so a test can let the size query
// succeed and the read after it fail.
int32_t MemoryRegistryHost::DoQueryValue(const char* itemPath, uint32_t* type, void* buffer,
                                         uint32_t* byteCount) {
    Record(Op::QueryValue, itemPath);
    const Value* value = FindValue(itemPath != nullptr ? itemPath : "");
    if (value == nullptr || byteCount == nullptr) {
        return 0;
    }
    const auto size = static_cast<uint32_t>(value->data.size());
    if (type != nullptr) {
        *type = value->type;
    }
    if (buffer == nullptr) {
        *byteCount = size;
        return 1;
    }
    // Compared before the counter moves, so number 0 fails the first read. An empty optional
    // equals no number. Reads that fail are counted as well.
    const bool failThisOne = m_failDataReadNumber == m_dataReads;
    ++m_dataReads;
    if (m_failDataReads || failThisOne || *byteCount < size) {
        *byteCount = size;
        return 0;
    }
    std::memcpy(buffer, value->data.data(), size);
    *byteCount = size;
    return 1;
}

// Goes straight to MakeKey, which records nothing; a malformed path is ignored.
void MemoryRegistryHost::CreateKeyPath(const std::string& keyPath) {
    const auto parts = Split(keyPath);
    if (parts) {
        MakeKey(*parts, parts->size());
    }
}

void MemoryRegistryHost::SetText(const std::string& itemPath, const std::string& utf8,
                                 std::uint32_t type) {
    SetRaw(itemPath, type, ToUtf16Le(utf8));
}

// Creates the key first, because DoSetValue refuses to set a value in a missing one.
void MemoryRegistryHost::SetRaw(const std::string& itemPath, std::uint32_t type,
                                const std::string& bytes) {
    const auto parts = Split(itemPath);
    if (!parts || parts->size() < 2) {
        return;
    }
    MakeKey(*parts, parts->size() - 1);
    // DoSetValue records its call, so the list is cut back to its former length to keep direct
    // access out of what tests count.
    const std::size_t calls = m_calls.size();
    DoSetValue(itemPath.c_str(), type, bytes.data(), static_cast<uint32_t>(bytes.size()));
    m_calls.resize(calls);
}

std::optional<std::string> MemoryRegistryHost::GetRaw(const std::string& itemPath) const {
    const Value* value = FindValue(itemPath);
    if (value == nullptr) {
        return std::nullopt;
    }
    return value->data;
}

std::optional<std::string> MemoryRegistryHost::GetText(const std::string& itemPath) const {
    const auto raw = GetRaw(itemPath);
    if (!raw) {
        return std::nullopt;
    }
    return FromUtf16Le(*raw);
}

std::optional<std::uint32_t> MemoryRegistryHost::GetType(const std::string& itemPath) const {
    const Value* value = FindValue(itemPath);
    if (value == nullptr) {
        return std::nullopt;
    }
    return value->type;
}

bool MemoryRegistryHost::HasKey(const std::string& keyPath) const {
    return FindKey(keyPath) != nullptr;
}

bool MemoryRegistryHost::HasValue(const std::string& itemPath) const {
    return FindValue(itemPath) != nullptr;
}

std::vector<std::string> MemoryRegistryHost::SubKeyNames(const std::string& keyPath) const {
    std::vector<std::string> names;
    if (const Key* key = FindKey(keyPath)) {
        for (const auto& child : key->children) {
            names.push_back(child->name);
        }
    }
    return names;
}

std::vector<std::string> MemoryRegistryHost::ValueNames(const std::string& keyPath) const {
    std::vector<std::string> names;
    if (const Key* key = FindKey(keyPath)) {
        for (const Value& value : key->values) {
            names.push_back(value.name);
        }
    }
    return names;
}

// Writes the key's own values first, then a header line and the contents of each subkey,
// recursively. Data is read as UTF-16 text whatever the value's type.
void MemoryRegistryHost::DumpKey(const Key& key, const std::string& prefix,
                                 std::string& out) const {
    for (const Value& value : key.values) {
        out += value.name + "=" + FromUtf16Le(value.data) + "\n";
    }
    // Subkeys by name, so that two trees with the same content dump the same
    // whatever order their keys were created in.
    std::vector<const Key*> children;
    for (const auto& child : key.children) {
        children.push_back(child.get());
    }
    std::sort(children.begin(), children.end(),
              [](const Key* a, const Key* b) { return SortKey(a->name) < SortKey(b->name); });
    for (const Key* child : children) {
        // Paths are relative to the key being dumped, which gets no header itself. Dumping "R\A"
        // with a subkey B that has a subkey C gives "[B]" and then "[B\C]".
        const std::string path = prefix.empty() ? child->name : prefix + "\\" + child->name;
        out += "[" + path + "]\n";
        DumpKey(*child, path, out);
    }
}

// A missing key and a key with no content both give an empty string; HasKey tells them apart.
std::string MemoryRegistryHost::Dump(const std::string& keyPath) const {
    std::string out;
    if (const Key* key = FindKey(keyPath)) {
        DumpKey(*key, "", out);
    }
    return out;
}

bool MemoryRegistryHost::Empty() const {
    return m_top.children.empty();
}

std::vector<std::string> MemoryRegistryHost::Paths(Op op) const {
    std::vector<std::string> paths;
    for (const Call& call : m_calls) {
        if (call.op == op) {
            paths.push_back(call.path);
        }
    }
    return paths;
}

std::size_t MemoryRegistryHost::CallCount(Op op) const {
    return static_cast<std::size_t>(
        std::count_if(m_calls.begin(), m_calls.end(), [&](const Call& c) { return c.op == op; }));
}

// Counts attempts, including those that returned 0.
std::size_t MemoryRegistryHost::WriteCount() const {
    return CallCount(Op::CreateKey) + CallCount(Op::DeleteKey) + CallCount(Op::SetValue);
}

// The members are initialised before the body runs, so they hold the earlier host and table, not
// the new ones.
ScopedRegistryHost::ScopedRegistryHost(MemoryRegistryHost& host)
    : m_previous(MemoryRegistryHost::Current()), m_previousTable(g_hostTable) {
    host.Install();
    g_hostTable = MemoryRegistryHost::Table();
}

// Nested scopes must end in reverse order, and the earlier host must still be alive here, since it
// is made current again.
ScopedRegistryHost::~ScopedRegistryHost() {
    g_hostTable = m_previousTable;
    if (m_previous != nullptr) {
        m_previous->Install();
    } else {
        MemoryRegistryHost::Uninstall();
    }
}
