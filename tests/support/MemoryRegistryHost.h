#pragma once

// An in-memory registry behind the host's seven callbacks, for tests and
// benchmarks. Keys and value names are case-insensitive (every letter, as the
// registry compares them) and case-preserving;
// paths are "ROOT\key\...\item" with no empty component. It keeps the host's
// contracts: the two-call enumerations (subkey names as UTF-16LE strings ended
// by an empty one; values as a RegValueRecord chain), a value can only be set
// in an existing key, a data read into a too-small buffer fails, deleting a key
// deletes its subtree. Every path handed to it is recorded.
//
// The callback table carries no context, so the callbacks reach the instance
// that is installed as current (Install, or a ScopedRegistryHost).

#include <qorvel/qorvel.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class MemoryRegistryHost {
public:
    enum class Op { CreateKey, EnumKeys, EnumValues, DeleteKey, SetValue, QueryValue };

    struct Call {
        Op op;
        std::string path;
    };

    MemoryRegistryHost();
    ~MemoryRegistryHost();
    MemoryRegistryHost(const MemoryRegistryHost&) = delete;
    MemoryRegistryHost& operator=(const MemoryRegistryHost&) = delete;

    // The table of trampolines (slot 4 is a no-op function).
    static RegistryHostTable Table();
    void Install();
    static void Uninstall();
    static MemoryRegistryHost* Current();

    // Direct access for tests (not recorded as calls). Paths as the host sees them.
    void CreateKeyPath(const std::string& keyPath);
    void SetText(const std::string& itemPath, const std::string& utf8, std::uint32_t type = 1);
    void SetRaw(const std::string& itemPath, std::uint32_t type, const std::string& bytes);
    std::optional<std::string> GetText(const std::string& itemPath) const;
    std::optional<std::string> GetRaw(const std::string& itemPath) const;
    std::optional<std::uint32_t> GetType(const std::string& itemPath) const;
    bool HasKey(const std::string& keyPath) const;
    bool HasValue(const std::string& itemPath) const;
    std::vector<std::string> SubKeyNames(const std::string& keyPath) const;
    std::vector<std::string> ValueNames(const std::string& keyPath) const;
    // The subtree as lines: "[relative key]" and "name=text"; values in creation
    // order, subkeys sorted by name (ASCII case ignored).
    std::string Dump(const std::string& keyPath) const;
    bool Empty() const;

    const std::vector<Call>& Calls() const { return m_calls; }
    std::vector<std::string> Paths(Op op) const;
    std::size_t CallCount(Op op) const;
    // Calls that change the store (create, delete, set).
    std::size_t WriteCount() const;
    void ClearCalls() { m_calls.clear(); }

    // Makes every data read (QueryValue with a buffer) fail while size queries succeed.
    void SetFailDataReads(bool fail) { m_failDataReads = fail; }
    // Makes only the data read with that number fail, counted from 0 at this
    // call; nullopt fails none. Size queries succeed throughout.
    void FailDataReadNumber(std::optional<std::size_t> number) {
        m_failDataReadNumber = number;
        m_dataReads = 0;
    }
    // Data reads since the last FailDataReadNumber.
    std::size_t DataReads() const { return m_dataReads; }

    // The callbacks' implementations.
    int32_t DoCreateKey(const char* itemPath);
    int32_t DoEnumKeys(const char* keyPath, void* buffer, uint32_t* byteCount);
    int32_t DoEnumValues(const char* keyPath, void* buffer, uint32_t* byteCount);
    int32_t DoDeleteKey(const char* itemPath);
    int32_t DoSetValue(const char* itemPath, uint32_t type, const void* data, uint32_t size);
    int32_t DoQueryValue(const char* itemPath, uint32_t* type, void* buffer, uint32_t* byteCount);

private:
    struct Value {
        std::string name;
        std::uint32_t type = 0;
        std::string data;
    };
    struct Key {
        std::string name;
        std::vector<std::unique_ptr<Key>> children; // in creation order
        std::map<std::string, Key*> index;          // by case-folded name
        std::vector<Value> values;
    };

    static std::optional<std::vector<std::string>> Split(const std::string& path);
    Key* Find(const std::vector<std::string>& parts, std::size_t count) const;
    Key* FindKey(const std::string& keyPath) const;
    Key* MakeKey(const std::vector<std::string>& parts, std::size_t count);
    const Value* FindValue(const std::string& itemPath) const;
    void DumpKey(const Key& key, const std::string& prefix, std::string& out) const;
    void Record(Op op, const char* path);

    Key m_top; // children are the roots
    std::vector<Call> m_calls;
    bool m_failDataReads = false;
    std::optional<std::size_t> m_failDataReadNumber;
    std::size_t m_dataReads = 0;
};

// Installs a host as current and copies its table into g_hostTable for its
// lifetime; restores both afterwards.
class ScopedRegistryHost {
public:
    explicit ScopedRegistryHost(MemoryRegistryHost& host);
    ~ScopedRegistryHost();
    ScopedRegistryHost(const ScopedRegistryHost&) = delete;
    ScopedRegistryHost& operator=(const ScopedRegistryHost&) = delete;

private:
    MemoryRegistryHost* m_previous;
    RegistryHostTable m_previousTable;
};

// UTF-16LE bytes of UTF-8 text, with the terminating NUL unit.
std::string ToUtf16Le(const std::string& utf8);
// The same without the NUL unit.
std::string ToUtf16LeUnits(const std::string& utf8);
// UTF-8 text of UTF-16LE bytes up to the first NUL unit.
std::string FromUtf16Le(const std::string& bytes);
