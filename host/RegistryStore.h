// The registry kept in a store (a SQLite database file, StoreBackend behind
// it). Reads run on their own or inside a Reading; writes arrive together, as a
// WriteSet applied in one transaction or through a StoreWriter of their own.
#pragma once

#include "host/RegistryReader.h"
#include "host/StoreBackend.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qorvel::host {

class StoreSnapshot;
class StoreWriter;
class WriteSet;

class RegistryStore : public RegistryReader {
public:
    static constexpr int kDefaultBusyTimeoutMs = 5000;

    enum class Access { ReadWrite, ReadOnly };

    // Opens or creates the store; throws StoreError when the file cannot be opened,
    // is read-only (Kind::ReadOnly), is not a registry store or comes from a newer
    // release (Kind::Newer). Never writes to a file it refuses. Access::ReadOnly
    // opens an existing store for reading only, and every write then fails.
    explicit RegistryStore(const std::string& path, int busyTimeoutMs = kDefaultBusyTimeoutMs,
                           Access access = Access::ReadWrite);
    ~RegistryStore() override;
    // A store on another back end; name is what messages call it.
    RegistryStore(std::string name, std::unique_ptr<StoreBackend> backend);
    RegistryStore(const RegistryStore&) = delete;
    RegistryStore& operator=(const RegistryStore&) = delete;

    const std::string& Path() const { return m_path; }
    StoreBackend& Backend() { return *m_backend; }

    std::optional<std::string> FindKey(const RegistryPath& key) override;
    std::vector<std::string> SubkeyNames(const RegistryPath& key) override;
    std::vector<RegistryValue> Values(const RegistryPath& key) override;
    std::optional<RegistryValue> FindValue(const RegistryPath& key, std::string_view name) override;
    std::vector<SubkeyValues> SubkeysWithValues(const RegistryPath& key,
                                                const std::vector<std::string>& names) override;

    // While one exists, every read sees one state of the store, and each is made
    // once (a value of every listed connection in one query): for commands that
    // read much, such as list and export.
    class Reading {
    public:
        explicit Reading(RegistryStore& store);
        ~Reading();
        Reading(const Reading&) = delete;
        Reading& operator=(const Reading&) = delete;

    private:
        RegistryStore& m_store;
    };

    // Calls visit with top (in its given spelling) and every key below it (as
    // stored), parents first and subkeys in name order, each with its values
    // packed as PackedValues.h has them (nothing for a key without values), valid
    // until visit returns: the keys read at once rather than one listing a key,
    // and their values never made one by one, for commands that walk whole trees
    // (export). Nothing is called when top does not exist.
    void ForEachKey(const RegistryPath& top,
                    const std::function<void(const RegistryPath& key,
                                             std::span<const std::uint8_t> blob)>& visit);

    // The store's count of changes to connections: a call that starts at count N
    // conflicts with every connection whose version is above N.
    std::int64_t ChangeCount();

    struct ApplyResult {
        // The stored name of a connection that another process created, changed
        // or deleted after the count given to Apply; nothing was applied then.
        std::optional<std::string> conflict;
        // Connections whose Local Port another connection had taken meanwhile,
        // and that got a free one.
        std::vector<std::string> portsMoved;
    };
    // Applies every change in one BEGIN IMMEDIATE transaction, or nothing when it
    // throws StoreError (busy beyond the timeout, disk full, ...) or finds a
    // conflict. An empty set makes no transaction. A set that only deletes is
    // applied to a store whose names clash, so that the clash can be resolved.
    // seen: the reads of the call that made the set, when it had one.
    ApplyResult Apply(const WriteSet& changes, std::optional<std::int64_t> since = std::nullopt,
                      const StoreSnapshot* seen = nullptr);

    // A write transaction for writes that come one by one (an import).
    std::unique_ptr<StoreWriter> BeginWrite();

    // Write transactions committed through this connection.
    int CommitCount() const;

private:
    std::optional<StoredKey> Resolve(const RegistryPath& key);

    std::string m_path;
    std::unique_ptr<StoreBackend> m_backend;
    std::unique_ptr<StoreSnapshot> m_reading;
};

} // namespace qorvel::host
