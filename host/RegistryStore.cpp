#include "host/RegistryStore.h"

#include "host/SqliteStatement.h"
#include "host/WriteSet.h"

#include <sqlite3.h>

#include <chrono>
#include <thread>

namespace qorvel::host {

namespace {

constexpr int kSchemaVersion = 1;
constexpr int kApplicationId = 0x51524547; // "QREG"

// Keys are stored by their case-folded full path; roots are implicit. Values keep
// the order they were first written through their rowid.
constexpr const char* kSchema = R"sql(
CREATE TABLE keys(
    fold   TEXT PRIMARY KEY,
    parent TEXT NOT NULL,
    name   TEXT NOT NULL
) WITHOUT ROWID;
CREATE INDEX keys_by_parent ON keys(parent);
CREATE TABLE vals(
    id   INTEGER PRIMARY KEY,
    key  TEXT NOT NULL,
    fold TEXT NOT NULL,
    name TEXT NOT NULL,
    type INTEGER NOT NULL,
    data BLOB NOT NULL,
    UNIQUE(key, fold)
);
CREATE INDEX vals_by_key ON vals(key);
)sql";

std::string ParentOf(const std::string& folded) {
    return folded.substr(0, folded.rfind('\\'));
}

// Ends a transaction that failed, if SQLite has not ended it already.
void RollBack(sqlite3* db) {
    if (!sqlite3_get_autocommit(db)) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

} // namespace

struct RegistryStore::Statements {
    explicit Statements(sqlite3* db)
        : findKey(db, "SELECT name FROM keys WHERE fold = ?1"),
          subkeys(db, "SELECT name FROM keys WHERE parent = ?1 ORDER BY fold"),
          values(db, "SELECT name, type, data FROM vals WHERE key = ?1 ORDER BY id"),
          findValue(db, "SELECT name, type, data FROM vals WHERE key = ?1 AND fold = ?2"),
          insertKey(db, "INSERT OR IGNORE INTO keys(fold, parent, name) VALUES(?1, ?2, ?3)"),
          deleteKeys(db, "DELETE FROM keys WHERE fold = ?1 OR (fold >= ?2 AND fold < ?3)"),
          deleteValues(db, "DELETE FROM vals WHERE key = ?1 OR (key >= ?2 AND key < ?3)"),
          setValue(db, "INSERT INTO vals(key, fold, name, type, data) VALUES(?1, ?2, ?3, ?4, ?5) "
                       "ON CONFLICT(key, fold) DO UPDATE SET name = excluded.name, "
                       "type = excluded.type, data = excluded.data"),
          deleteValue(db, "DELETE FROM vals WHERE key = ?1 AND fold = ?2") {}

    SqliteStatement findKey;
    SqliteStatement subkeys;
    SqliteStatement values;
    SqliteStatement findValue;
    SqliteStatement insertKey;
    SqliteStatement deleteKeys;
    SqliteStatement deleteValues;
    SqliteStatement setValue;
    SqliteStatement deleteValue;
};

RegistryStore::RegistryStore(const std::string& path, int busyTimeoutMs, Access access)
    : m_path(path), m_db(path, access == Access::ReadOnly) {
    sqlite3_busy_timeout(m_db.Handle(), busyTimeoutMs);
    if (access == Access::ReadOnly) {
        CheckSchema();
    } else {
        if (m_db.IsReadOnly()) {
            throw StoreError(StoreError::Kind::ReadOnly, "the store is read-only");
        }
        EnsureSchema(busyTimeoutMs);
        m_db.Exec("PRAGMA synchronous = FULL");
    }
    m_statements = std::make_unique<Statements>(m_db.Handle());
    sqlite3_commit_hook(
        m_db.Handle(),
        [](void* self) {
            ++static_cast<RegistryStore*>(self)->m_commits;
            return 0;
        },
        this);
}

RegistryStore::~RegistryStore() {
    sqlite3_commit_hook(m_db.Handle(), nullptr, nullptr);
}

int RegistryStore::ReadPragma(const char* sql) {
    SqliteStatement statement(m_db.Handle(), sql);
    return statement.Step() ? static_cast<int>(statement.Int(0)) : 0;
}

void RegistryStore::CheckSchema() {
    // A store that cannot be written cannot be made either: it must be one already.
    if (ReadPragma("PRAGMA user_version") != kSchemaVersion ||
        ReadPragma("PRAGMA application_id") != kApplicationId) {
        throw StoreError(StoreError::Kind::Other, "not a qorvel registry store");
    }
}

void RegistryStore::EnsureSchema(int busyTimeoutMs) {
    // Reading the header first also tells a file that is no database at all.
    // Outside a transaction the two header fields are read at different moments,
    // and another process may make the store in between; only a reading under the
    // write lock may call the file foreign.
    const auto isOurs = [&](bool locked) {
        const int version = ReadPragma("PRAGMA user_version");
        const int application = ReadPragma("PRAGMA application_id");
        if (version == kSchemaVersion && application == kApplicationId) {
            return true;
        }
        if (locked && (version != 0 || application != 0)) {
            throw StoreError(StoreError::Kind::Other, "not a qorvel registry store");
        }
        return false;
    };
    if (!isOurs(false)) {
        m_db.Exec("BEGIN IMMEDIATE");
        try {
            // Another process may have made the store while this one waited for the lock.
            if (!isOurs(true)) {
                SqliteStatement tables(m_db.Handle(), "SELECT count(*) FROM sqlite_schema");
                if (tables.Step() && tables.Int(0) != 0) {
                    throw StoreError(StoreError::Kind::Other, "not a qorvel registry store");
                }
                tables.Reset();
                m_db.Exec(kSchema);
                m_db.Exec("PRAGMA user_version = " + std::to_string(kSchemaVersion));
                m_db.Exec("PRAGMA application_id = " + std::to_string(kApplicationId));
            }
            m_db.Exec("COMMIT");
        } catch (...) {
            RollBack(m_db.Handle());
            throw;
        }
    }
    // The journal mode stays with the file once set; switching a new store to it
    // needs the file to itself, so another process starting at the same moment
    // can make this wait.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(busyTimeoutMs);
    while (true) {
        try {
            SqliteStatement mode(m_db.Handle(), "PRAGMA journal_mode = WAL");
            if (mode.Step() && mode.Text(0) == "wal") {
                return;
            }
        } catch (const StoreError& error) {
            if (error.GetKind() != StoreError::Kind::Busy) {
                throw;
            }
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            throw StoreError(StoreError::Kind::Busy,
                             "cannot switch the store to a write-ahead log");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

std::optional<std::string> RegistryStore::FindKey(const RegistryPath& key) {
    if (key.IsRoot()) {
        return key.Root();
    }
    auto& statement = m_statements->findKey;
    statement.Reset();
    statement.Bind(1, key.FoldedText());
    std::optional<std::string> name;
    if (statement.Step()) {
        name = statement.Text(0);
    }
    statement.Reset();
    return name;
}

std::vector<std::string> RegistryStore::SubkeyNames(const RegistryPath& key) {
    auto& statement = m_statements->subkeys;
    statement.Reset();
    statement.Bind(1, key.FoldedText());
    std::vector<std::string> names;
    while (statement.Step()) {
        names.push_back(statement.Text(0));
    }
    statement.Reset();
    return names;
}

std::vector<RegistryValue> RegistryStore::Values(const RegistryPath& key) {
    auto& statement = m_statements->values;
    statement.Reset();
    statement.Bind(1, key.FoldedText());
    std::vector<RegistryValue> values;
    while (statement.Step()) {
        values.push_back(RegistryValue{
            statement.Text(0), static_cast<std::uint32_t>(statement.Int(1)), statement.Blob(2)});
    }
    statement.Reset();
    return values;
}

std::optional<RegistryValue> RegistryStore::FindValue(const RegistryPath& key,
                                                      std::string_view name) {
    auto& statement = m_statements->findValue;
    statement.Reset();
    statement.Bind(1, key.FoldedText()).Bind(2, RegistryPath::Fold(name));
    std::optional<RegistryValue> value;
    if (statement.Step()) {
        value = RegistryValue{statement.Text(0), static_cast<std::uint32_t>(statement.Int(1)),
                              statement.Blob(2)};
    }
    statement.Reset();
    return value;
}

void RegistryStore::Apply(const WriteSet& changes) {
    if (changes.IsEmpty()) {
        return;
    }
    auto& s = *m_statements;
    m_db.Exec("BEGIN IMMEDIATE");
    try {
        for (const auto& tree : changes.DeletedTrees()) {
            // A subtree is the key and every path that continues with a backslash;
            // ']' is the character after '\'.
            const std::string low = tree + '\\';
            const std::string high = tree + ']';
            s.deleteValues.Bind(1, tree).Bind(2, low).Bind(3, high).Run();
            s.deleteKeys.Bind(1, tree).Bind(2, low).Bind(3, high).Run();
        }
        for (const auto& [folded, key] : changes.Keys()) {
            if (folded.find('\\') != std::string::npos) {
                s.insertKey.Bind(1, folded).Bind(2, ParentOf(folded)).Bind(3, key.name).Run();
            }
            for (const auto& pending : key.values) {
                const std::string& foldedName = pending.folded;
                if (pending.deleted) {
                    s.deleteValue.Bind(1, folded).Bind(2, foldedName).Run();
                } else {
                    s.setValue.Bind(1, folded)
                        .Bind(2, foldedName)
                        .Bind(3, pending.value.name)
                        .Bind(4, static_cast<std::int64_t>(pending.value.type))
                        .BindBlob(5, pending.value.data)
                        .Run();
                }
            }
        }
        m_db.Exec("COMMIT");
    } catch (...) {
        for (auto* statement :
             {&s.deleteValues, &s.deleteKeys, &s.insertKey, &s.setValue, &s.deleteValue}) {
            statement->Reset();
        }
        RollBack(m_db.Handle());
        throw;
    }
}

} // namespace qorvel::host
