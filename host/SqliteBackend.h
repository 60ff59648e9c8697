// The registry in a SQLite database file (WAL journal, full synchronous commits,
// a busy timeout so that several processes share it).
//
// Schema version 2: keys(id, parent, fold, name) with the roots as ids 1 to 3,
// vals(key, fold, seq, name, type, data) keyed by key id and folded name,
// versions(fold, version) per connection name, and meta(name, value) with the
// Unicode version of the folded names, the change count and the next value
// sequence number. Version 1 stores (keys and values by their whole folded path,
// folded by ASCII letters only) are read as they are and brought to version 2
// by the first write transaction.
#pragma once

#include "host/SqliteDatabase.h"
#include "host/StoreBackend.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qorvel::host {

class SqliteBackend : public StoreBackend {
public:
    static constexpr int kSchemaVersion = 2;

    // Opens or creates the store; throws StoreError when the file cannot be
    // opened, is not a registry store or comes from a newer release. Never writes
    // to a file it refuses. readOnly: an existing store, for reading only.
    SqliteBackend(const std::string& path, int busyTimeoutMs, bool readOnly);
    ~SqliteBackend() override;

    int SchemaVersion() const { return m_schema; }
    // Write transactions committed through this connection.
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
    std::vector<SubtreeKey> Subtree(std::int64_t top) override;
    std::int64_t ChangeCount() override;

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
    void Settle() noexcept override;

private:
    struct Statements;
    struct Legacy;
    // The keys as one scan read them, kept while a read lasts.
    struct KeyScan;

    void OpenSchema(int busyTimeoutMs);
    void UseWriteAheadLog(int busyTimeoutMs);
    int ReadSchemaVersion();
    void PrepareStatements();
    bool HasListedIndexes();
    std::vector<ChildWithValues> ReadChildValues(std::int64_t parent,
                                                 const std::vector<std::string>& names,
                                                 const std::vector<StoredKey>* listed);
    // Makes the version 2 tables from the version 1 ones, or the folded names
    // anew after a change of the case table, inside the open write transaction.
    void UpgradeFromVersion1();
    void RefoldNames();
    std::string ReadMeta(const char* name);
    void WriteMeta(const char* name, const std::string& value);

    // A value that SetValue took and that waits to be written with others.
    struct PendingValue {
        std::int64_t key = 0;
        std::string fold;
        std::int64_t seq = 0;
        std::string name;
        std::int64_t type = 0;
        bool isText = false; // data kept as text, else as bytes
        std::string text;
        std::vector<std::uint8_t> blob;
    };
    // Writes the values SetValue took; before any other use of the values table.
    void WritePending();

    SqliteDatabase m_db;
    int m_schema = 0;
    bool m_readOnly = false;
    int m_busyTimeoutMs = 0;
    bool m_reading = false;
    bool m_writing = false;
    bool m_legacyWrite = false;
    bool m_listedIndexes = false; // the store has the indexes of listed values
    std::int64_t m_nextSeq = 0;
    int m_commits = 0;
    std::unique_ptr<Statements> m_statements;
    std::unique_ptr<Legacy> m_legacy;
    std::unique_ptr<KeyScan> m_keyScan;
    std::vector<PendingValue> m_pending;
    bool m_pendingKeepName = true;
    std::size_t m_pendingBytes = 0;
};

} // namespace qorvel::host
