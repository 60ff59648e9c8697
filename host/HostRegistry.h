// The seven registry callbacks handed to the wizard, bound to the writes of one
// call. The table carries no context pointer, so one HostRegistry at a time is
// the active one for the process.
#pragma once

#include "host/WriteSet.h"

#include <qorvel/qorvel.h>

#include <optional>
#include <string>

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

    // What a size query found, for the data query that follows it.
    struct SizeAnswer {
        std::string path;
        std::optional<RegistryValue> value;            // a value's
        std::optional<std::vector<std::uint8_t>> list; // a key's subkey names
    };

    WriteSet& m_writes;
    SizeAnswer m_sized;
    int m_refusedWrites = 0;
    std::string m_firstRefusedPath;
    std::optional<std::string> m_storeFailure;
};

} // namespace qorvel::host
