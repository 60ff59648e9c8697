// The registry in a PostgreSQL database, shared by many terminals.
//
// Schema version 1: qorvel_keys(id, parent, fold, name) with the roots as ids 1
// to 3, qorvel_values(key, fold, seq, name, type, data) keyed by key id and
// folded name, qorvel_versions(fold, version) per connection name, and
// qorvel_meta(name, value) with the schema version, the Unicode version of the
// folded names and the change count. Names are folded by this program's own
// case table, never by the server's collation, and compared byte for byte.
//
// Writers serialise on one advisory transaction lock taken first in every write
// transaction, as SQLite's BEGIN IMMEDIATE serialises them; under READ COMMITTED
// every statement after the lock sees what the writers before committed. Readers
// never wait. The schema is made and upgraded only by Init and Upgrade (`qorvel
// store init`, `qorvel store upgrade`), never by opening, so that one newer
// terminal cannot lock the fleet's older ones out.
#pragma once

#include "host/PgConnection.h"
#include "host/StoreBackend.h"

#include <string>

namespace qorvel::host {

class PgBackend : public StoreBackend {
public:
    static constexpr int kSchemaVersion = 1;

    enum class Schema { Missing, Current, Older, Newer, Foreign };

    // Connects with a libpq connection string and checks the schema; throws
    // StoreError when the server cannot be reached or the database holds no
    // schema of a version this program knows (Kind::Newer for a newer one).
    // busyTimeoutMs: how long a writer waits for another writer's transaction
    // before it gives up (Kind::Busy), as in the SQLite store.
    explicit PgBackend(const std::string& conninfo, int busyTimeoutMs = 5000);

    // For `qorvel store init` and `store upgrade`: connects without the check.
    struct Administration {};
    PgBackend(const std::string& conninfo, Administration);

    Schema ReadSchema();
    // Makes the schema in a database that holds none; throws StoreError otherwise.
    void Init();
    // Brings an older schema to the current version in one transaction; false
    // when it is current already. Throws StoreError for a newer or foreign one.
    bool Upgrade();
    // Whether this role may write the store.
    bool IsWritable();

    int CommitCount() const override { return m_commits; }

    std::int64_t RootId(std::string_view root) override;
    void BeginRead() override;
    void EndRead() override;
    std::optional<StoredKey> FindChild(std::int64_t parent, std::string_view name) override;
    std::vector<StoredKey> Children(std::int64_t parent) override;
    std::vector<RegistryValue> KeyValues(std::int64_t key) override;
    std::optional<RegistryValue> KeyValue(std::int64_t key, std::string_view name) override;
    std::vector<ChildWithValues> ChildValues(std::int64_t parent,
                                             const std::vector<std::string>& names,
                                             const std::vector<StoredKey>* listed) override;
    std::int64_t ChangeCount() override;

    // Throws Kind::ReadOnly for a role that may only read, and Kind::Lost when
    // the server goes away; a COMMIT whose answer is lost throws Kind::Lost with
    // a message saying that nobody can tell whether it took effect.
    void BeginWrite(bool deletionsOnly) override;
    void Commit() override;
    void Rollback() noexcept override;

    std::int64_t CreateChild(std::int64_t parent, const std::string& name) override;
    void DeleteTree(std::int64_t key) override;
    void SetValue(std::int64_t key, const RegistryValue& value, bool keepName) override;
    void DeleteValue(std::int64_t key, std::string_view name) override;
    std::int64_t Version(const std::string& folded) override;
    void SetVersion(const std::string& folded, std::int64_t version) override;
    void SetChangeCount(std::int64_t count) override;
    // The server keeps its own log; nothing to do after a large write.
    void Settle() noexcept override {}

private:
    void CheckSchema();

    PgConnection m_connection;
    int m_busyTimeoutMs = 5000;
    bool m_reading = false;
    bool m_writing = false;
    int m_commits = 0;
};

} // namespace qorvel::host
