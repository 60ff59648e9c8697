// One write transaction on a store, made write by write: reads see the writes
// made so far, and Commit makes them all permanent at once. Every connection
// that a write touches (a key at or below a connection key in the settings or
// the registration tree) gets a new version when it commits; the destructor of
// an uncommitted writer rolls everything back.
#pragma once

#include "host/KeyResolver.h"
#include "host/RegFileSink.h"
#include "host/RegistryWriter.h"
#include "host/StoreBackend.h"

#include <map>
#include <string>
#include <unordered_set>
#include <vector>

namespace qorvel::host {

class StoreWriter : public RegistryWriter {
public:
    // Starts the transaction; throws StoreError when it cannot be had.
    StoreWriter(StoreBackend& backend, bool deletionsOnly);
    ~StoreWriter() override;
    StoreWriter(const StoreWriter&) = delete;
    StoreWriter& operator=(const StoreWriter&) = delete;

    std::optional<std::string> FindKey(const RegistryPath& key) override;
    std::vector<std::string> SubkeyNames(const RegistryPath& key) override;
    std::vector<RegistryValue> Values(const RegistryPath& key) override;
    std::optional<RegistryValue> FindValue(const RegistryPath& key, std::string_view name) override;

    bool CreateKey(const RegistryPath& key) override;
    bool DeleteKey(const RegistryPath& key) override;
    bool SetValue(const RegistryPath& key, RegistryValue value) override;
    bool DeleteValue(const RegistryPath& key, std::string_view name) override;
    // SetValue without a copy of the value.
    bool SetValueKeepingName(const RegistryPath& key, const RegistryValue& value);
    // Like SetValue, but a replaced value takes the case of the new name.
    bool SetValueRenamed(const RegistryPath& key, const RegistryValue& value);

    // The connections touched so far: folded name -> name as written.
    const std::map<std::string, std::string>& Touched() const { return m_touched; }
    // The connection a path lies in (folded name, name as in the path), or nothing.
    static std::optional<std::pair<std::string, std::string>>
    ConnectionOf(const RegistryPath& path);

    void Commit();

private:
    std::optional<StoredKey> Resolve(const RegistryPath& key);
    void BoundCache();

    static constexpr std::size_t kCachedKeys = 16384;
    void Touch(const RegistryPath& path);

    StoreBackend& m_backend;
    bool m_done = false;
    FoldedKeyCache m_cache;               // by folded path
    std::vector<std::size_t> m_levelEnds; // CreateKey's, kept for its room
    // The keys CreateKey made, whose children the cache knows while it lasts.
    std::unordered_set<std::int64_t> m_created;
    std::map<std::string, std::string> m_touched;
    std::string m_lastTouched; // the folded path of the connection key Touch marked last
    // The key SetValue wrote to last (folded path; empty for none), and its id.
    std::string m_lastKey;
    std::int64_t m_lastId = 0;
};

// Takes a .reg file's changes into the writer's transaction as they are read.
class StoreWriterSink final : public RegFileSink {
public:
    explicit StoreWriterSink(StoreWriter& writer) : m_writer(writer) {}

    void CreateKey(const RegistryPath& key) override { m_writer.CreateKey(key); }
    void DeleteKey(const RegistryPath& key) override { m_writer.DeleteKey(key); }
    void SetValue(const RegistryPath& key, const RegistryValue& value) override {
        m_writer.SetValueKeepingName(key, value);
    }
    void DeleteValue(const RegistryPath& key, std::string_view name) override {
        m_writer.DeleteValue(key, name);
    }

private:
    StoreWriter& m_writer;
};

} // namespace qorvel::host
