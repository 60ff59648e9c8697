// The registry kept in a SQLite database file. Reads run as short statements of
// their own; all writes arrive together as one WriteSet in one transaction.
#pragma once

#include "host/RegistryReader.h"
#include "host/SqliteDatabase.h"

#include <memory>
#include <string>

namespace qorvel::host {

class WriteSet;

class RegistryStore : public RegistryReader {
public:
    static constexpr int kDefaultBusyTimeoutMs = 5000;

    enum class Access { ReadWrite, ReadOnly };

    // Opens or creates the store; throws StoreError when the file cannot be opened,
    // is read-only (Kind::ReadOnly), or is not a registry store. Never writes to a
    // file it refuses. Access::ReadOnly opens an existing store for reading only,
    // and Apply of anything then fails.
    explicit RegistryStore(const std::string& path, int busyTimeoutMs = kDefaultBusyTimeoutMs,
                           Access access = Access::ReadWrite);
    ~RegistryStore() override;
    RegistryStore(const RegistryStore&) = delete;
    RegistryStore& operator=(const RegistryStore&) = delete;

    const std::string& Path() const { return m_path; }

    std::optional<std::string> FindKey(const RegistryPath& key) override;
    std::vector<std::string> SubkeyNames(const RegistryPath& key) override;
    std::vector<RegistryValue> Values(const RegistryPath& key) override;
    std::optional<RegistryValue> FindValue(const RegistryPath& key, std::string_view name) override;

    // Applies every change in one BEGIN IMMEDIATE transaction, or nothing when it
    // throws StoreError (busy beyond the timeout, disk full, ...). An empty set
    // makes no transaction.
    void Apply(const WriteSet& changes);

    // Write transactions committed through this connection.
    int CommitCount() const { return m_commits; }

private:
    struct Statements;

    void EnsureSchema(int busyTimeoutMs);
    void CheckSchema();
    int ReadPragma(const char* sql);

    std::string m_path;
    SqliteDatabase m_db;
    std::unique_ptr<Statements> m_statements;
    int m_commits = 0;
};

} // namespace qorvel::host
