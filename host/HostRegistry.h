// The seven registry callbacks handed to the wizard, bound to the writes of one
// call. The table carries no context pointer, so one HostRegistry at a time is
// the active one for the process.
#pragma once

#include "host/WriteSet.h"

#include <qorvel/qorvel.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qorvel::host {

class HostRegistry {
public:
    // Makes the table work on writes until destruction.
    explicit HostRegistry(WriteSet& writes);
    ~HostRegistry();
    HostRegistry(const HostRegistry&) = delete;
    HostRegistry& operator=(const HostRegistry&) = delete;

    static const RegistryHostTable& Table();

    // Writes the callbacks refused (a bad path, a value for a missing key).
    int RefusedWrites() const { return m_refusedWrites; }
    const std::string& FirstRefusedPath() const { return m_firstRefusedPath; }
    // The first failure of the store under a callback; a call that saw one read
    // what it wrote from partial data.
    const std::optional<std::string>& StoreFailure() const { return m_storeFailure; }

private:
    static int32_t CreateKey(const char* itemPath);
    static int32_t EnumKeys(const char* keyPath, void* buffer, uint32_t* byteCount);
    static int32_t EnumValues(const char* keyPath, void* buffer, uint32_t* byteCount);
    static int32_t DeleteKey(const char* itemPath);
    static void Reserved();
    static int32_t SetValue(const char* itemPath, uint32_t type, const void* data, uint32_t size);
    static int32_t QueryValue(const char* itemPath, uint32_t* type, void* buffer,
                              uint32_t* byteCount);

    // Runs body on the active registry; 0 when there is none or the store fails.
    template <typename Body> static int32_t Guarded(Body body);
    int32_t Refuse(const char* path);

    // What a size query found, for the data query that follows it: the value is
    // the cache's (which only a later call changes) or the one kept here.
    struct SizeAnswer {
        bool valid = false;
        // The path is the read cache's nextPath, not path: a data query that
        // follows finds the cache as the size query left it.
        bool inNextPath = false;
        std::string path; // its room kept from one query to the next
        std::optional<RegistryValueView> value;
        std::optional<RegistryValue> own;
    };
    // Reads kept until the call's next write, which the wizard repeats or makes
    // of every connection: the last key listed, and values of its subkeys read
    // for all of them at once when the first is asked for.
    struct ListedValues {
        std::string keyPath; // the listed key as the call spelt it
        std::string name;    // the value's name as the call spelt it
        bool plainName;      // the name has no backslash
        // In the order listed, held by the reads below or by the column itself.
        std::unique_ptr<HeldSubkeyColumn> rows;
        // The row last handed out.
        HeldSubkeyValue current;
        // Where the next subkey asked for is looked for first: the wizard asks
        // in the order listed.
        std::size_t next = 0;
        // The rows by subkey name, made when the subkeys are asked out of order.
        std::unordered_map<std::string_view, std::size_t> bySubkey;
    };
    struct ReadCache {
        std::string listedPath; // as the call spelt it
        std::optional<RegistryPath> listedKey;
        std::vector<std::uint8_t> list;
        std::set<std::string> namesRead; // folded value names read for every subkey
        std::vector<ListedValues> values;
        // The item path of the subkey that values[nextPathOf] expects next, made
        // in room kept from one query to the next; it begins with that read's
        // key path and a backslash while nextPathOf stays.
        std::string nextPath;
        std::size_t nextPathOf = std::string::npos;
        // The length of the subkey the value's name follows in nextPath, if
        // the name is there.
        std::size_t nextPathSubkeySize = std::string::npos;
    };

    // The subkey of an item path whose value a read for every subkey answered,
    // if one did; its value is null where it has none. *byNextPath, when given,
    // is set when the read's nextPath is the item path.
    const HeldSubkeyValue* CachedValue(std::string_view itemPath, bool* byNextPath = nullptr);
    // Whether the item path is that of the subkey the read at index expects next.
    bool IsNextPath(std::size_t index, std::string_view itemPath);
    // The row of the subkey in a read for every subkey, if it has one.
    static const HeldSubkeyValue* SubkeyRow(ListedValues& read, std::string_view subkey);
    // The row of the subkey at that place, as read.current, valid until the next.
    static const HeldSubkeyValue* Row(ListedValues& read, std::size_t subkey);

    // The value of an item of a listed key's subkey, from one read for all;
    // nullptr when there is none. A value not read for all goes into own.
    std::optional<RegistryValueView> SubkeyValue(const char* itemPath, const RegistryPath& key,
                                                 const std::string& name,
                                                 std::optional<RegistryValue>& own);

    WriteSet& m_writes;
    SizeAnswer m_sized;
    ReadCache m_cache;
    int m_refusedWrites = 0;
    std::string m_firstRefusedPath;
    std::optional<std::string> m_storeFailure;
};

} // namespace qorvel::host
