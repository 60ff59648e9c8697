// The registry in a SQLite database file (WAL journal, full synchronous commits,
// a busy timeout so that several processes share it). The schema and the older
// forms it reads are in SqliteSchema.h.
//
// A write transaction keeps the keys whose values it changes decoded
// (PackedKey.h), so that setting one value of a key of many costs little; its
// reads see them, and they are written as one row a key when it commits, or
// earlier once they take much memory.
#pragma once

#include "host/PackedKey.h"
#include "host/SqliteDatabase.h"
#include "host/SqliteLazyStatement.h"
#include "host/SqliteSchema.h"
#include "host/StoreBackend.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace qorvel::host {

class SqliteListings;
class SqliteVersion1Store;
class SqliteVersion2Values;

class SqliteBackend : public StoreBackend {
public:
    static constexpr int kSchemaVersion = kStoreSchemaVersion;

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
    void KeyBlob(std::int64_t key, std::vector<std::uint8_t>& blob) override;
    std::optional<RegistryValue> KeyValue(std::int64_t key, std::string_view name) override;
    std::vector<ChildWithValues> ChildValues(std::int64_t parent,
                                             const std::vector<std::string>& names,
                                             const std::vector<StoredKey>* listed) override;
    bool ListedChildValue(std::int64_t parent, const std::string& name,
                          const std::vector<StoredKey>& listed, ChildValueColumn& values) override;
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
    // The keys as one scan read them, kept while a read lasts.
    struct KeyScan;
    // A key whose values the open write transaction reads or changes.
    struct CachedKey {
        PackedKey values;
        bool stored = false; // it has a row in vals
        bool listed = false; // and listed values in its row of keys
        bool changed = false;
        std::size_t bytes = 0; // what values took when last counted
    };

    // Reads the schema, making a store in an empty file; true when it made one.
    bool OpenSchema(int busyTimeoutMs);
    void UseWriteAheadLog(int busyTimeoutMs);
    // Whether the write-ahead log file holds anything.
    bool LogHasFrames() const;
    int ReadSchemaVersion();
    void PrepareStatements();
    std::vector<ChildWithValues> ReadChildValues(std::int64_t parent,
                                                 const std::vector<std::string>& names,
                                                 const std::vector<StoredKey>* listed);
    void ReadListedChildValue(std::int64_t parent, const std::string& name,
                              const std::vector<StoredKey>& listed, ChildValueColumn& values);
    // Makes the folded names anew after a change of the case table, inside the
    // open write transaction.
    void RefoldNames();
    std::string ReadMeta(const char* name);
    void WriteMeta(const char* name, const std::string& value);
    // Throws unless the store is in the current form and may take any write.
    void CheckWritable() const;

    // The key's values in the cache, read from the store when they are not yet.
    CachedKey& Cached(std::int64_t key);
    // Counts a change of key's values, and writes the cache out when it holds
    // too much.
    void Changed(std::int64_t key, CachedKey& cached);
    // Writes every changed key of the cache; before any statement that reads
    // the values table.
    void WriteCache();
    // Writes the rows of the keys CreateChild made; before any statement that
    // reads keys.
    void WriteKeys();

    SqliteDatabase m_db;
    // Read at the start of every transaction: prepared once.
    SqliteLazyStatement m_userVersion;
    SqliteLazyStatement m_applicationId;
    int m_schema = 0;
    bool m_readOnly = false;
    int m_busyTimeoutMs = 0;
    bool m_reading = false;
    bool m_writing = false;
    bool m_legacyWrite = false;
    bool m_hasListed = false;    // a version 3 store with its table of listed values
    bool m_listedColumn = false; // a version 4 or 5 store, its listed values in keys
    int m_commits = 0;
    std::unique_ptr<Statements> m_statements;         // schema 2 to 5
    std::unique_ptr<SqliteVersion1Store> m_version1;  // schema 1
    std::unique_ptr<SqliteVersion2Values> m_version2; // schema 2
    std::unique_ptr<SqliteListings> m_listings;       // schema 5
    std::unique_ptr<KeyScan> m_keyScan;
    // The listed values of the children one listing of version 4 or 5 read, in its
    // order, for the reads of them that follow while the store is unchanged.
    struct KeptListed {
        std::int64_t parent = -1;
        int commits = 0;          // this connection's commits when read
        unsigned dataVersion = 0; // and the file's data version
        std::vector<std::int64_t> ids;
        // Where each child's listed values are in bytes: [begin, end).
        std::vector<std::pair<std::size_t, std::size_t>> listed;
        std::vector<std::uint8_t> bytes;
    };
    KeptListed m_kept;
    // Whether the kept listed values are those of parent's children as the store
    // is now (the ids of the children still to compare).
    bool KeptFits(std::int64_t parent);
    // Hands read(i, blob) the packed values of each of parent's children, as
    // they are found: only their listed values where listedOnly, from the kept
    // listing while it still fits.
    template <typename Child, typename Read>
    void ReadChildBlobs(std::int64_t parent, bool listedOnly, const std::vector<Child>& children,
                        Read&& read);
    unsigned DataVersion();
    std::unordered_map<std::int64_t, CachedKey> m_cache;
    std::size_t m_cacheBytes = 0;
    std::size_t m_cacheLimit = 0;
    // Keys the open write transaction made that have no children yet: looking
    // for a child of one needs no query (an import makes keys below keys it
    // made just before).
    std::unordered_set<std::int64_t> m_childless;
    // Keys made and not yet written, and the id of the next one (0: not read yet).
    struct PendingKey {
        std::int64_t id;
        std::int64_t parent;
        std::string fold;
        std::string name;
    };
    std::vector<PendingKey> m_pendingKeys;
    std::int64_t m_nextKeyId = 0;
};

} // namespace qorvel::host
