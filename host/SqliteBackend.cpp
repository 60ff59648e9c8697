#include "host/SqliteBackend.h"

#include "host/SqliteStatement.h"
#include "host/StoreError.h"
#include "host/Utf.h"
#include "text/CaseFold.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <optional>
#include <thread>
#include <unordered_map>

namespace qorvel::host {

namespace {

constexpr int kApplicationId = 0x51524547; // "QREG"
constexpr int kLegacySchema = 1;

constexpr std::array<std::string_view, 3> kRoots = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER",
                                                    "HKEY_LOCAL_MACHINE"};

// Roots are rows of their own, ids 1 to 3 in the order of kRoots, with parent 0.
// A value's seq keeps the order in which the values of a key were first written.
constexpr const char* kSchema = R"sql(
CREATE TABLE meta(
    name  TEXT PRIMARY KEY,
    value NOT NULL
) WITHOUT ROWID;
CREATE TABLE keys(
    id     INTEGER PRIMARY KEY,
    parent INTEGER NOT NULL,
    fold   TEXT NOT NULL,
    name   TEXT NOT NULL
);
CREATE UNIQUE INDEX keys_by_name ON keys(parent, fold);
CREATE TABLE vals(
    key  INTEGER NOT NULL,
    fold TEXT NOT NULL,
    seq  INTEGER NOT NULL,
    name TEXT NOT NULL,
    type INTEGER NOT NULL,
    data BLOB NOT NULL,
    PRIMARY KEY(key, fold)
) WITHOUT ROWID;
CREATE TABLE versions(
    fold    TEXT PRIMARY KEY,
    version INTEGER NOT NULL
) WITHOUT ROWID;
INSERT INTO keys(id, parent, fold, name) VALUES
    (1, 0, 'HKEY_CLASSES_ROOT', 'HKEY_CLASSES_ROOT'),
    (2, 0, 'HKEY_CURRENT_USER', 'HKEY_CURRENT_USER'),
    (3, 0, 'HKEY_LOCAL_MACHINE', 'HKEY_LOCAL_MACHINE');
)sql";

// The values that listings read of every connection (list's columns, the
// wizard's Local Port allocation), and the names of a key's children, each in
// an index that holds them whole: reading them for ten thousand connections is
// then one scan each instead of a search per connection. A store made before
// they existed is read without them and gets them from its first write.
constexpr const char* kListedIndexes = R"sql(
CREATE INDEX IF NOT EXISTS keys_listed ON keys(parent, fold, name);
CREATE INDEX IF NOT EXISTS vals_listed ON vals(fold, key, name, type, data)
    WHERE fold IN ('DEVICE ID', 'HOST ADDRESS', 'ICON', 'LOCAL PORT', 'PORT NUMBER');
)sql";
constexpr std::array<std::string_view, 5> kListedFolds = {"DEVICE ID", "HOST ADDRESS", "ICON",
                                                          "LOCAL PORT", "PORT NUMBER"};

// The folding of version 1 stores: ASCII letters to lower case.
std::string LegacyFold(std::string_view text) {
    std::string folded(text);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return folded;
}

// Value data that is one NUL-terminated UTF-16 text, as nearly every value of a
// connection is, is kept as its UTF-8 text, which takes half the room; any other
// data is kept as its bytes. Both come back byte for byte.
std::optional<std::string> CompactText(const std::vector<std::uint8_t>& data) {
    if (data.size() < 2 || data.size() % 2 != 0 || data[data.size() - 1] != 0 ||
        data[data.size() - 2] != 0) {
        return std::nullopt;
    }
    auto text = Utf16LeToUtf8(data.data(), data.size() - 2);
    // A NUL unit inside is the only thing that makes a NUL byte in UTF-8.
    if (!text || text->find('\0') != std::string::npos) {
        return std::nullopt;
    }
    return text;
}

void BindData(SqliteStatement& statement, int index, const std::vector<std::uint8_t>& data) {
    if (auto text = CompactText(data)) {
        statement.Bind(index, *text);
    } else {
        statement.BindBlob(index, data);
    }
}

std::vector<std::uint8_t> ReadData(SqliteStatement& statement, int column) {
    if (!statement.IsText(column)) {
        return statement.Blob(column);
    }
    auto data = Utf8ToUtf16Le(statement.TextView(column), true);
    if (!data) {
        throw StoreError(StoreError::Kind::Other,
                         "the store is damaged: the text of a value is no UTF-8");
    }
    return std::move(*data);
}

RegistryValue ReadValue(SqliteStatement& statement, int first) {
    return RegistryValue{statement.Text(first),
                         static_cast<std::uint32_t>(statement.Int(first + 1)),
                         ReadData(statement, first + 2)};
}

// Resets a statement when the block that used it ends, also by an exception.
// A statement prepared when it is first used: a wizard call runs a few of the
// statements a store offers, and preparing one costs as much as a small query.
class LazyStatement {
public:
    LazyStatement(sqlite3* db, std::string sql) : m_db(db), m_sql(std::move(sql)) {}
    SqliteStatement& Get() {
        if (!m_statement) {
            m_statement.emplace(m_db, m_sql);
        }
        return *m_statement;
    }

private:
    sqlite3* m_db;
    std::string m_sql;
    std::optional<SqliteStatement> m_statement;
};

class Using {
public:
    explicit Using(SqliteStatement& statement) : m_statement(statement) { m_statement.Reset(); }
    explicit Using(LazyStatement& statement) : Using(statement.Get()) {}
    ~Using() { m_statement.Reset(); }
    Using(const Using&) = delete;
    Using& operator=(const Using&) = delete;
    SqliteStatement* operator->() { return &m_statement; }

private:
    SqliteStatement& m_statement;
};

void FoldFunction(sqlite3_context* context, int, sqlite3_value** args) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(args[0]));
    const int size = sqlite3_value_bytes(args[0]);
    const std::string folded =
        text::FoldUtf8(std::string_view(text ? text : "", static_cast<std::size_t>(size)));
    sqlite3_result_text64(context, folded.data(), folded.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// How many values one statement writes: a statement's own work (its start, its
// end, the search from the root of the table) is shared by them all.
constexpr std::size_t kValueBatch = 64;
// Values wait for their statement until they hold this much data at most.
constexpr std::size_t kPendingBytes = 1024 * 1024;

std::string ValueBatchSql(bool keepName) {
    std::string sql = "INSERT INTO vals(key, fold, seq, name, type, data) VALUES";
    for (std::size_t i = 0; i < kValueBatch; ++i) {
        sql += i == 0 ? "(?,?,?,?,?,?)" : ",(?,?,?,?,?,?)";
    }
    sql += " ON CONFLICT(key, fold) DO UPDATE SET ";
    sql += keepName ? "" : "name = excluded.name, ";
    sql += "type = excluded.type, data = excluded.data";
    return sql;
}

StoreError Clash(const std::string& where, const std::string& a, const std::string& b,
                 const char* what) {
    return StoreError(StoreError::Kind::NameClash,
                      std::string("the ") + what + " \"" + a + "\" and \"" + b + "\" in " + where +
                          " now count as one name; delete one of them with its exact spelling");
}

} // namespace

struct SqliteBackend::Statements {
    explicit Statements(sqlite3* db)
        : findChild(db, "SELECT id, name FROM keys WHERE parent = ?1 AND fold = ?2"),
          children(db, "SELECT id, name FROM keys WHERE parent = ?1 ORDER BY fold"),
          // In the order of keys_by_name, as children lists them.
          allKeys(db, "SELECT id, parent, name FROM keys WHERE parent <> 0 ORDER BY parent, fold"),
          // In the order of the primary key, sorted by seq here: SQL's ORDER BY
          // would sort them with a sorter of its own for every key.
          keyValues(db, "SELECT name, type, data, seq FROM vals WHERE key = ?1"),
          keyValue(db, "SELECT name, type, data FROM vals WHERE key = ?1 AND fold = ?2"),
          childValues(db, "SELECT v.key, v.name, v.type, v.data FROM keys AS k "
                          "JOIN vals AS v ON v.key = k.id AND v.fold = ?2 WHERE k.parent = ?1"),
          insertKey(db, "INSERT INTO keys(parent, fold, name) VALUES(?1, ?2, ?3)"),
          deleteTreeValues(db, "WITH RECURSIVE tree(id) AS (SELECT ?1 UNION ALL "
                               "SELECT keys.id FROM keys JOIN tree ON keys.parent = tree.id) "
                               "DELETE FROM vals WHERE key IN tree"),
          deleteTreeKeys(db, "WITH RECURSIVE tree(id) AS (SELECT ?1 UNION ALL "
                             "SELECT keys.id FROM keys JOIN tree ON keys.parent = tree.id) "
                             "DELETE FROM keys WHERE id IN tree"),
          setValueRenamed(db,
                          "INSERT INTO vals(key, fold, seq, name, type, data) "
                          "VALUES(?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT(key, fold) DO UPDATE "
                          "SET name = excluded.name, type = excluded.type, data = excluded.data"),
          setValueKeepingName(db, "INSERT INTO vals(key, fold, seq, name, type, data) "
                                  "VALUES(?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT(key, fold) DO UPDATE "
                                  "SET type = excluded.type, data = excluded.data"),
          setValuesRenamed(db, ValueBatchSql(false)), setValuesKeepingName(db, ValueBatchSql(true)),
          deleteValue(db, "DELETE FROM vals WHERE key = ?1 AND fold = ?2"),
          version(db, "SELECT version FROM versions WHERE fold = ?1"),
          setVersion(db, "INSERT INTO versions(fold, version) VALUES(?1, ?2) "
                         "ON CONFLICT(fold) DO UPDATE SET version = excluded.version"),
          readMeta(db, "SELECT value FROM meta WHERE name = ?1"),
          writeMeta(db, "INSERT INTO meta(name, value) VALUES(?1, ?2) "
                        "ON CONFLICT(name) DO UPDATE SET value = excluded.value") {}

    LazyStatement findChild;
    LazyStatement children;
    LazyStatement allKeys;
    LazyStatement keyValues;
    LazyStatement keyValue;
    LazyStatement childValues;
    LazyStatement insertKey;
    LazyStatement deleteTreeValues;
    LazyStatement deleteTreeKeys;
    LazyStatement setValueRenamed;
    LazyStatement setValueKeepingName;
    // The same for kValueBatch values at once.
    LazyStatement setValuesRenamed;
    LazyStatement setValuesKeepingName;
    LazyStatement deleteValue;
    LazyStatement version;
    LazyStatement setVersion;
    LazyStatement readMeta;
    LazyStatement writeMeta;
    // Made on first use: it names an index that older stores lack.
    std::optional<SqliteStatement> listedValues;
};

// A version 1 store, read in place. Its keys have no ids, so ids are handed out
// here for the folded paths it uses.
struct SqliteBackend::Legacy {
    explicit Legacy(sqlite3* db)
        : children(db, "SELECT fold, name FROM keys WHERE parent = ?1"),
          values(db, "SELECT name, type, data FROM vals WHERE key = ?1 ORDER BY id"),
          deleteKeys(db, "DELETE FROM keys WHERE fold = ?1 OR (fold >= ?2 AND fold < ?3)"),
          deleteValues(db, "DELETE FROM vals WHERE key = ?1 OR (key >= ?2 AND key < ?3)") {
        for (const auto root : kRoots) {
            Id(LegacyFold(root));
        }
    }

    std::int64_t Id(const std::string& fold) {
        const auto [it, added] = ids.try_emplace(fold, static_cast<std::int64_t>(folds.size() + 1));
        if (added) {
            folds.push_back(fold);
        }
        return it->second;
    }
    const std::string& Fold(std::int64_t id) const {
        if (id < 1 || static_cast<std::size_t>(id) > folds.size()) {
            throw StoreError(StoreError::Kind::Other, "no such key in the store");
        }
        return folds[static_cast<std::size_t>(id - 1)];
    }

    // Children as (folded path, name), in the order of their folded names.
    std::vector<std::pair<std::string, std::string>> ChildRows(std::int64_t parent) {
        Using statement(children);
        statement->Bind(1, Fold(parent));
        std::vector<std::pair<std::string, std::string>> rows;
        while (statement->Step()) {
            rows.emplace_back(statement->Text(0), statement->Text(1));
        }
        std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
            return text::FoldUtf8(a.second) < text::FoldUtf8(b.second);
        });
        return rows;
    }
    std::vector<RegistryValue> Values(std::int64_t key) {
        Using statement(values);
        statement->Bind(1, Fold(key));
        std::vector<RegistryValue> result;
        while (statement->Step()) {
            result.push_back(ReadValue(*statement.operator->(), 0));
        }
        return result;
    }

    SqliteStatement children;
    SqliteStatement values;
    SqliteStatement deleteKeys;
    SqliteStatement deleteValues;
    std::map<std::string, std::int64_t> ids;
    std::vector<std::string> folds;
};

namespace {

// Of several stored names that count as name, the one spelt exactly so.
template <typename Item, typename NameOf>
const Item* PickName(const std::vector<Item>& items, std::string_view name, NameOf nameOf) {
    const Item* match = nullptr;
    const std::string folded = text::FoldUtf8(name);
    for (const auto& item : items) {
        const std::string& stored = nameOf(item);
        if (stored == name) {
            return &item;
        }
        if (!match && text::FoldUtf8(stored) == folded) {
            match = &item;
        }
    }
    return match;
}

} // namespace

SqliteBackend::SqliteBackend(const std::string& path, int busyTimeoutMs, bool readOnly)
    : m_db(path, readOnly), m_readOnly(readOnly), m_busyTimeoutMs(busyTimeoutMs) {
    if (!readOnly && m_db.IsReadOnly()) {
        throw StoreError(StoreError::Kind::ReadOnly, "the store is read-only");
    }
    sqlite3_busy_timeout(m_db.Handle(), busyTimeoutMs);
    const int code = sqlite3_create_function_v2(m_db.Handle(), "qorvel_fold", 1,
                                                SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                                &FoldFunction, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) {
        SqliteDatabase::Fail(m_db.Handle(), code);
    }
    if (readOnly) {
        // A store that cannot be written cannot be made either: it must be one already.
        m_schema = ReadSchemaVersion();
        if (m_schema == 0) {
            throw StoreError(StoreError::Kind::Other, "not a qorvel registry store");
        }
    } else {
        OpenSchema(busyTimeoutMs);
        // Full synchronous commits; the write-ahead log is checkpointed by the
        // commits that fill it, not by closing, so leaving adds no wait for the disk.
        m_db.Exec("PRAGMA synchronous = FULL");
        sqlite3_db_config(m_db.Handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
    PrepareStatements();
    sqlite3_commit_hook(
        m_db.Handle(),
        [](void* self) {
            ++static_cast<SqliteBackend*>(self)->m_commits;
            return 0;
        },
        this);
}

SqliteBackend::~SqliteBackend() {
    Rollback();
    sqlite3_commit_hook(m_db.Handle(), nullptr, nullptr);
}

int SqliteBackend::ReadSchemaVersion() {
    SqliteStatement version(m_db.Handle(), "PRAGMA user_version");
    const int schema = version.Step() ? static_cast<int>(version.Int(0)) : 0;
    version.Reset();
    SqliteStatement application(m_db.Handle(), "PRAGMA application_id");
    const int id = application.Step() ? static_cast<int>(application.Int(0)) : 0;
    if (schema == 0 && id == 0) {
        return 0;
    }
    if (id != kApplicationId) {
        throw StoreError(StoreError::Kind::Other, "not a qorvel registry store");
    }
    if (schema > kSchemaVersion) {
        throw StoreError(StoreError::Kind::Newer,
                         "the store was made by a newer release of qorvel (store version " +
                             std::to_string(schema) + ", this release knows up to " +
                             std::to_string(kSchemaVersion) + "); it was left as it is");
    }
    if (schema < kLegacySchema) {
        throw StoreError(StoreError::Kind::Other, "not a qorvel registry store");
    }
    return schema;
}

void SqliteBackend::OpenSchema(int busyTimeoutMs) {
    // Outside a transaction the two header fields are read at different moments
    // and another process may make the store in between; only a reading under the
    // write lock may call the file foreign.
    try {
        m_schema = ReadSchemaVersion();
    } catch (const StoreError& error) {
        if (error.GetKind() == StoreError::Kind::Newer) {
            throw;
        }
        m_schema = -1;
    }
    if (m_schema <= 0) {
        m_db.Exec("BEGIN IMMEDIATE");
        try {
            m_schema = ReadSchemaVersion();
            if (m_schema == 0) {
                SqliteStatement tables(m_db.Handle(), "SELECT count(*) FROM sqlite_schema");
                if (tables.Step() && tables.Int(0) != 0) {
                    throw StoreError(StoreError::Kind::Other, "not a qorvel registry store");
                }
                tables.Reset();
                m_db.Exec(kSchema);
                m_db.Exec(kListedIndexes);
                SqliteStatement meta(m_db.Handle(), "INSERT INTO meta(name, value) VALUES(?1, ?2)");
                meta.Bind(1, "unicode").Bind(2, text::UnicodeVersion()).Run();
                meta.Bind(1, "changes").Bind(2, std::int64_t{0}).Run();
                meta.Bind(1, "next_value").Bind(2, std::int64_t{1}).Run();
                m_db.Exec("PRAGMA user_version = " + std::to_string(kSchemaVersion));
                m_db.Exec("PRAGMA application_id = " + std::to_string(kApplicationId));
                m_schema = kSchemaVersion;
            }
            m_db.Exec("COMMIT");
        } catch (...) {
            if (!sqlite3_get_autocommit(m_db.Handle())) {
                sqlite3_exec(m_db.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
            }
            throw;
        }
    }
    UseWriteAheadLog(busyTimeoutMs);
}

void SqliteBackend::UseWriteAheadLog(int busyTimeoutMs) {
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

void SqliteBackend::PrepareStatements() {
    m_statements.reset();
    m_legacy.reset();
    if (m_schema == kLegacySchema) {
        m_legacy = std::make_unique<Legacy>(m_db.Handle());
    } else {
        m_statements = std::make_unique<Statements>(m_db.Handle());
    }
    m_listedIndexes = m_statements && HasListedIndexes();
}

bool SqliteBackend::HasListedIndexes() {
    SqliteStatement indexes(m_db.Handle(),
                            "SELECT count(*) FROM sqlite_schema WHERE type = 'index' "
                            "AND name IN ('keys_listed', 'vals_listed')");
    return indexes.Step() && indexes.Int(0) == 2;
}

std::int64_t SqliteBackend::RootId(std::string_view root) {
    for (std::size_t i = 0; i < kRoots.size(); ++i) {
        if (kRoots[i] == root) {
            return static_cast<std::int64_t>(i + 1);
        }
    }
    throw StoreError(StoreError::Kind::Other, "no such root: " + std::string(root));
}

void SqliteBackend::BeginRead() {
    if (m_writing || m_reading) {
        return;
    }
    m_db.Exec("BEGIN");
    m_reading = true;
    try {
        // Another process may have brought the store to the current form.
        const int schema = ReadSchemaVersion();
        if (schema != m_schema) {
            m_schema = schema;
            PrepareStatements();
        } else if (m_statements && !m_listedIndexes) {
            m_listedIndexes = HasListedIndexes();
        }
    } catch (...) {
        EndRead();
        throw;
    }
}

void SqliteBackend::EndRead() {
    m_keyScan.reset();
    if (m_reading) {
        m_reading = false;
        sqlite3_exec(m_db.Handle(), "COMMIT", nullptr, nullptr, nullptr);
    }
}

std::optional<StoredKey> SqliteBackend::FindChild(std::int64_t parent, std::string_view name) {
    if (m_legacy) {
        const auto rows = m_legacy->ChildRows(parent);
        const auto* row =
            PickName(rows, name, [](const auto& r) -> const std::string& { return r.second; });
        if (!row) {
            return std::nullopt;
        }
        return StoredKey{m_legacy->Id(row->first), row->second};
    }
    Using statement(m_statements->findChild);
    statement->Bind(1, parent).Bind(2, text::FoldUtf8(name));
    if (!statement->Step()) {
        return std::nullopt;
    }
    return StoredKey{statement->Int(0), statement->Text(1)};
}

std::vector<StoredKey> SqliteBackend::Children(std::int64_t parent) {
    std::vector<StoredKey> result;
    if (m_legacy) {
        for (auto& [fold, name] : m_legacy->ChildRows(parent)) {
            result.push_back(StoredKey{m_legacy->Id(fold), std::move(name)});
        }
        return result;
    }
    Using statement(m_statements->children);
    statement->Bind(1, parent);
    while (statement->Step()) {
        result.push_back(StoredKey{statement->Int(0), statement->Text(1)});
    }
    return result;
}

std::vector<RegistryValue> SqliteBackend::KeyValues(std::int64_t key) {
    WritePending();
    if (m_legacy) {
        return m_legacy->Values(key);
    }
    Using statement(m_statements->keyValues);
    statement->Bind(1, key);
    std::vector<std::pair<std::int64_t, RegistryValue>> rows;
    while (statement->Step()) {
        rows.emplace_back(statement->Int(3), ReadValue(*statement.operator->(), 0));
    }
    std::sort(rows.begin(), rows.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<RegistryValue> result;
    result.reserve(rows.size());
    for (auto& row : rows) {
        result.push_back(std::move(row.second));
    }
    return result;
}

std::optional<RegistryValue> SqliteBackend::KeyValue(std::int64_t key, std::string_view name) {
    WritePending();
    if (m_legacy) {
        const auto values = m_legacy->Values(key);
        const auto* value = PickName(
            values, name, [](const RegistryValue& v) -> const std::string& { return v.name; });
        return value ? std::optional(*value) : std::nullopt;
    }
    Using statement(m_statements->keyValue);
    statement->Bind(1, key).Bind(2, text::FoldUtf8(name));
    if (!statement->Step()) {
        return std::nullopt;
    }
    return ReadValue(*statement.operator->(), 0);
}

std::vector<ChildWithValues> SqliteBackend::ChildValues(std::int64_t parent,
                                                        const std::vector<std::string>& names,
                                                        const std::vector<StoredKey>* listed) {
    WritePending();
    // Several statements that see one state of the store.
    const bool own = !m_reading && !m_writing;
    if (own) {
        BeginRead();
    }
    try {
        auto result = ReadChildValues(parent, names, listed);
        if (own) {
            EndRead();
        }
        return result;
    } catch (...) {
        if (own) {
            EndRead();
        }
        throw;
    }
}

std::vector<ChildWithValues> SqliteBackend::ReadChildValues(std::int64_t parent,
                                                            const std::vector<std::string>& names,
                                                            const std::vector<StoredKey>* listed) {
    std::vector<ChildWithValues> result;
    std::unordered_map<std::int64_t, std::size_t> positions;
    std::vector<StoredKey> children;
    if (!listed) {
        children = Children(parent);
        listed = &children;
    }
    for (const auto& child : *listed) {
        positions.emplace(child.id, result.size());
        result.push_back(ChildWithValues{child.id, child.name,
                                         std::vector<std::optional<RegistryValue>>(names.size())});
    }
    if (m_legacy) {
        for (auto& child : result) {
            for (std::size_t i = 0; i < names.size(); ++i) {
                child.values[i] = KeyValue(child.id, names[i]);
            }
        }
        return result;
    }
    for (std::size_t i = 0; i < names.size() && !result.empty(); ++i) {
        const std::string folded = text::FoldUtf8(names[i]);
        const bool indexed = m_listedIndexes && std::find(kListedFolds.begin(), kListedFolds.end(),
                                                          folded) != kListedFolds.end();
        if (indexed && !m_statements->listedValues) {
            m_statements->listedValues.emplace(
                m_db.Handle(), "SELECT key, name, type, data FROM vals INDEXED BY vals_listed "
                               "WHERE fold IN ('DEVICE ID', 'HOST ADDRESS', 'ICON', 'LOCAL PORT', "
                               "'PORT NUMBER') AND fold = ?1");
        }
        // A listed name: every value of it from its index, matched to the children
        // by key; any other: looked up child by child.
        Using statement(indexed ? *m_statements->listedValues : m_statements->childValues.Get());
        if (indexed) {
            statement->Bind(1, folded);
        } else {
            statement->Bind(1, parent).Bind(2, folded);
        }
        while (statement->Step()) {
            if (const auto it = positions.find(statement->Int(0)); it != positions.end()) {
                result[it->second].values[i] = ReadValue(*statement.operator->(), 1);
            }
        }
    }
    return result;
}

struct SqliteBackend::KeyScan {
    std::vector<StoredKey> rows; // every key but the roots, by parent and folded name
    std::unordered_map<std::int64_t, std::pair<std::size_t, std::size_t>> children; // [begin, end)
};

std::vector<SubtreeKey> SqliteBackend::Subtree(std::int64_t top) {
    if (m_legacy || top < 1 || top > static_cast<std::int64_t>(kRoots.size())) {
        return StoreBackend::Subtree(top);
    }
    // Below a root, one scan of every key costs less than a query for each; the
    // scan serves every root of one read (an export of the whole store).
    std::unique_ptr<KeyScan> scan = std::move(m_keyScan);
    if (!scan) {
        scan = std::make_unique<KeyScan>();
        Using statement(m_statements->allKeys);
        std::int64_t parent = 0;
        while (statement->Step()) {
            const std::int64_t rowParent = statement->Int(1);
            if (scan->rows.empty() || rowParent != parent) {
                parent = rowParent;
                scan->children[parent] = {scan->rows.size(), scan->rows.size()};
            }
            scan->rows.push_back(StoredKey{statement->Int(0), statement->Text(2)});
            ++scan->children[parent].second;
        }
    }
    const auto childrenOf = [&](std::int64_t id) {
        const auto it = scan->children.find(id);
        return it == scan->children.end() ? std::pair<std::size_t, std::size_t>{0, 0} : it->second;
    };
    std::vector<SubtreeKey> keys;
    // The children still to visit on each level: [next, end) of the rows.
    std::vector<std::pair<std::size_t, std::size_t>> levels{childrenOf(top)};
    while (!levels.empty()) {
        auto& [next, end] = levels.back();
        if (next == end) {
            levels.pop_back();
            continue;
        }
        const StoredKey& row = scan->rows[next++];
        keys.push_back({row.id, levels.size(), row.name});
        levels.push_back(childrenOf(row.id));
    }
    if (m_reading) {
        m_keyScan = std::move(scan);
    }
    return keys;
}

std::string SqliteBackend::ReadMeta(const char* name) {
    Using statement(m_statements->readMeta);
    statement->Bind(1, name);
    return statement->Step() ? statement->Text(0) : std::string();
}

void SqliteBackend::WriteMeta(const char* name, const std::string& value) {
    Using statement(m_statements->writeMeta);
    statement->Bind(1, name).Bind(2, value);
    statement->Step();
}

std::int64_t SqliteBackend::ChangeCount() {
    if (m_legacy) {
        return 0;
    }
    return std::strtoll(ReadMeta("changes").c_str(), nullptr, 10);
}

void SqliteBackend::BeginWrite(bool deletionsOnly) {
    EndRead();
    if (m_readOnly) {
        throw StoreError(StoreError::Kind::ReadOnly, "the store is open for reading only");
    }
    m_pending.clear();
    m_pendingBytes = 0;
    m_keyScan.reset();
    m_db.Exec("BEGIN IMMEDIATE");
    m_writing = true;
    m_legacyWrite = false;
    try {
        const int schema = ReadSchemaVersion();
        if (schema != m_schema) {
            m_schema = schema;
            PrepareStatements();
        }
        if (m_schema == kLegacySchema ||
            (m_statements && ReadMeta("unicode") != text::UnicodeVersion())) {
            m_db.Exec("SAVEPOINT upgrade");
            try {
                if (m_schema == kLegacySchema) {
                    UpgradeFromVersion1();
                } else {
                    RefoldNames();
                }
                m_db.Exec("RELEASE upgrade");
            } catch (const StoreError& error) {
                if (error.GetKind() != StoreError::Kind::NameClash || !deletionsOnly) {
                    throw;
                }
                // The person resolves the clash by deleting one of the two names.
                m_db.Exec("ROLLBACK TO upgrade");
                m_db.Exec("RELEASE upgrade");
                m_schema = ReadSchemaVersion();
                PrepareStatements();
                m_legacyWrite = true;
            }
        }
        if (!m_legacyWrite && m_statements) {
            if (!HasListedIndexes()) {
                m_db.Exec(kListedIndexes);
            }
            m_listedIndexes = true;
            m_nextSeq = std::strtoll(ReadMeta("next_value").c_str(), nullptr, 10);
        }
    } catch (...) {
        Rollback();
        throw;
    }
}

void SqliteBackend::Commit() {
    if (!m_writing) {
        return;
    }
    WritePending();
    if (!m_legacyWrite && m_statements) {
        WriteMeta("next_value", std::to_string(m_nextSeq));
    }
    m_db.Exec("COMMIT");
    m_writing = false;
}

void SqliteBackend::Rollback() noexcept {
    m_pending.clear();
    m_pendingBytes = 0;
    m_writing = false;
    m_reading = false;
    if (!sqlite3_get_autocommit(m_db.Handle())) {
        sqlite3_exec(m_db.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
    // The rolled-back transaction may have brought the store to another form.
    try {
        const int schema = ReadSchemaVersion();
        if (schema != m_schema) {
            m_schema = schema;
            PrepareStatements();
        } else {
            m_listedIndexes = m_statements && HasListedIndexes();
        }
    } catch (...) {
    }
}

std::int64_t SqliteBackend::CreateChild(std::int64_t parent, const std::string& name) {
    if (m_legacyWrite || !m_statements) {
        throw StoreError(StoreError::Kind::NameClash,
                         "the store has names that count as one; only deletions can be saved");
    }
    Using statement(m_statements->insertKey);
    statement->Bind(1, parent).Bind(2, text::FoldUtf8(name)).Bind(3, name);
    statement->Step();
    return sqlite3_last_insert_rowid(m_db.Handle());
}

void SqliteBackend::DeleteTree(std::int64_t key) {
    if (m_legacy) {
        const std::string fold = m_legacy->Fold(key);
        // A subtree is the key and every path that continues with a backslash;
        // ']' is the character after '\'.
        const std::string low = fold + '\\';
        const std::string high = fold + ']';
        m_legacy->deleteValues.Bind(1, fold).Bind(2, low).Bind(3, high).Run();
        m_legacy->deleteKeys.Bind(1, fold).Bind(2, low).Bind(3, high).Run();
        return;
    }
    WritePending();
    {
        Using statement(m_statements->deleteTreeValues);
        statement->Bind(1, key);
        statement->Step();
    }
    Using statement(m_statements->deleteTreeKeys);
    statement->Bind(1, key);
    statement->Step();
}

void SqliteBackend::SetValue(std::int64_t key, const RegistryValue& value, bool keepName) {
    if (m_legacyWrite || !m_statements) {
        throw StoreError(StoreError::Kind::NameClash,
                         "the store has names that count as one; only deletions can be saved");
    }
    if (!m_pending.empty() && keepName != m_pendingKeepName) {
        WritePending();
    }
    m_pendingKeepName = keepName;
    PendingValue row{key,
                     text::FoldUtf8(value.name),
                     m_nextSeq++,
                     value.name,
                     static_cast<std::int64_t>(value.type),
                     false,
                     {},
                     {}};
    if (auto text = CompactText(value.data)) {
        row.isText = true;
        row.text = std::move(*text);
    } else {
        row.blob = value.data;
    }
    m_pendingBytes += row.text.size() + row.blob.size();
    m_pending.push_back(std::move(row));
    if (m_pending.size() == kValueBatch || m_pendingBytes >= kPendingBytes) {
        WritePending();
    }
}

void SqliteBackend::WritePending() {
    if (m_pending.empty()) {
        return;
    }
    // Taken out first: after a failure nothing of them is left to write.
    std::vector<PendingValue> rows;
    rows.swap(m_pending);
    m_pendingBytes = 0;
    // In the table's own order, so that each row goes next to the one before it.
    // A stable sort keeps two writes of one value in their order, and each row
    // stands on its own otherwise, so the table ends the same.
    std::vector<std::uint32_t> order(rows.size());
    for (std::uint32_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return rows[a].key != rows[b].key ? rows[a].key < rows[b].key : rows[a].fold < rows[b].fold;
    });
    const auto bind = [](SqliteStatement& statement, int first, const PendingValue& row) {
        statement.Bind(first + 1, row.key)
            .BindStatic(first + 2, row.fold)
            .Bind(first + 3, row.seq)
            .BindStatic(first + 4, row.name)
            .Bind(first + 5, row.type);
        if (row.isText) {
            statement.BindStatic(first + 6, row.text);
        } else {
            statement.BindStaticBlob(first + 6, row.blob);
        }
    };
    std::size_t next = 0;
    if (rows.size() == kValueBatch) {
        Using statement(m_pendingKeepName ? m_statements->setValuesKeepingName
                                          : m_statements->setValuesRenamed);
        for (std::size_t i = 0; i < kValueBatch; ++i) {
            bind(*statement.operator->(), static_cast<int>(6 * i), rows[order[i]]);
        }
        statement->Step();
        next = kValueBatch;
    }
    for (; next < rows.size(); ++next) {
        Using statement(m_pendingKeepName ? m_statements->setValueKeepingName
                                          : m_statements->setValueRenamed);
        bind(*statement.operator->(), 0, rows[order[next]]);
        statement->Step();
    }
}

void SqliteBackend::DeleteValue(std::int64_t key, std::string_view name) {
    if (m_legacyWrite || !m_statements) {
        throw StoreError(StoreError::Kind::NameClash,
                         "the store has names that count as one; only deletions can be saved");
    }
    WritePending();
    Using statement(m_statements->deleteValue);
    statement->Bind(1, key).Bind(2, text::FoldUtf8(name));
    statement->Step();
}

std::int64_t SqliteBackend::Version(const std::string& folded) {
    if (!m_statements) {
        return 0;
    }
    Using statement(m_statements->version);
    statement->Bind(1, folded);
    return statement->Step() ? statement->Int(0) : 0;
}

void SqliteBackend::SetVersion(const std::string& folded, std::int64_t version) {
    if (!m_statements) {
        return;
    }
    Using statement(m_statements->setVersion);
    statement->Bind(1, folded).Bind(2, version);
    statement->Step();
}

void SqliteBackend::SetChangeCount(std::int64_t count) {
    if (m_statements) {
        WriteMeta("changes", std::to_string(count));
    }
}

void SqliteBackend::Settle() noexcept {
    if (!m_readOnly && !m_writing && !m_reading) {
        // When another process reads or writes it stays for later, without waiting.
        sqlite3_busy_timeout(m_db.Handle(), 0);
        sqlite3_exec(m_db.Handle(), "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
        sqlite3_busy_timeout(m_db.Handle(), m_busyTimeoutMs);
    }
}

void SqliteBackend::UpgradeFromVersion1() {
    sqlite3* db = m_db.Handle();
    m_db.Exec("ALTER TABLE keys RENAME TO keys_v1; ALTER TABLE vals RENAME TO vals_v1;"
              "DROP INDEX IF EXISTS keys_by_parent; DROP INDEX IF EXISTS vals_by_key;");
    m_db.Exec(kSchema);
    SqliteStatement findChild(db, "SELECT name FROM keys WHERE parent = ?1 AND fold = ?2");
    SqliteStatement insertKey(db, "INSERT INTO keys(parent, fold, name) VALUES(?1, ?2, ?3)");
    // Every key by its version 1 folded path, with its stored path for messages.
    std::map<std::string, std::pair<std::int64_t, std::string>> keys;
    for (std::size_t i = 0; i < kRoots.size(); ++i) {
        keys.emplace(LegacyFold(kRoots[i]),
                     std::pair{static_cast<std::int64_t>(i + 1), std::string(kRoots[i])});
    }
    {
        // A parent's path is a prefix of its children's, so it sorts before them.
        SqliteStatement old(db, "SELECT fold, name FROM keys_v1 ORDER BY fold");
        while (old.Step()) {
            const std::string fold = old.Text(0);
            const std::string name = old.Text(1);
            const auto parent = keys.find(fold.substr(0, fold.rfind('\\')));
            if (parent == keys.end() || fold.find('\\') == std::string::npos) {
                throw StoreError(StoreError::Kind::Other,
                                 "the store is damaged: the key " + fold + " has no parent");
            }
            const std::string folded = text::FoldUtf8(name);
            findChild.Bind(1, parent->second.first).Bind(2, folded);
            if (findChild.Step()) {
                const std::string other = findChild.Text(0);
                findChild.Reset();
                throw Clash(parent->second.second, other, name, "keys");
            }
            findChild.Reset();
            insertKey.Bind(1, parent->second.first).Bind(2, folded).Bind(3, name).Run();
            keys.emplace(fold, std::pair{sqlite3_last_insert_rowid(db),
                                         parent->second.second + '\\' + name});
        }
    }
    SqliteStatement findValue(db, "SELECT name FROM vals WHERE key = ?1 AND fold = ?2");
    SqliteStatement insertValue(db, "INSERT INTO vals(key, fold, seq, name, type, data) "
                                    "VALUES(?1, ?2, ?3, ?4, ?5, ?6)");
    std::int64_t seq = 1;
    SqliteStatement old(db, "SELECT key, name, type, data FROM vals_v1 ORDER BY id");
    while (old.Step()) {
        const auto key = keys.find(old.Text(0));
        if (key == keys.end()) {
            throw StoreError(StoreError::Kind::Other,
                             "the store is damaged: a value of " + old.Text(0) + " has no key");
        }
        const std::string name = old.Text(1);
        const std::string folded = text::FoldUtf8(name);
        findValue.Bind(1, key->second.first).Bind(2, folded);
        if (findValue.Step()) {
            const std::string other = findValue.Text(0);
            findValue.Reset();
            throw Clash(key->second.second, other, name, "values");
        }
        findValue.Reset();
        insertValue.Bind(1, key->second.first)
            .Bind(2, folded)
            .Bind(3, seq++)
            .Bind(4, name)
            .Bind(5, old.Int(2));
        BindData(insertValue, 6, old.Blob(3));
        insertValue.Run();
    }
    old.Reset();
    m_db.Exec("DROP TABLE keys_v1; DROP TABLE vals_v1;");
    SqliteStatement meta(db, "INSERT INTO meta(name, value) VALUES(?1, ?2)");
    meta.Bind(1, "unicode").Bind(2, text::UnicodeVersion()).Run();
    meta.Bind(1, "changes").Bind(2, std::int64_t{0}).Run();
    meta.Bind(1, "next_value").Bind(2, seq).Run();
    m_db.Exec("PRAGMA user_version = " + std::to_string(kSchemaVersion));
    m_schema = kSchemaVersion;
    PrepareStatements();
}

void SqliteBackend::RefoldNames() {
    sqlite3* db = m_db.Handle();
    m_db.Exec("DROP INDEX keys_by_name;"
              "UPDATE keys SET fold = qorvel_fold(name) WHERE parent <> 0;"
              "CREATE INDEX keys_by_name ON keys(parent, fold);");
    {
        SqliteStatement clash(db, "SELECT a.name, b.name, a.parent FROM keys AS a JOIN keys AS b "
                                  "ON b.parent = a.parent AND b.fold = a.fold AND b.id > a.id "
                                  "LIMIT 1");
        if (clash.Step()) {
            throw Clash("key " + std::to_string(clash.Int(2)), clash.Text(0), clash.Text(1),
                        "keys");
        }
    }
    m_db.Exec("DROP INDEX keys_by_name; CREATE UNIQUE INDEX keys_by_name ON keys(parent, fold);"
              "ALTER TABLE vals RENAME TO vals_old;");
    m_db.Exec(R"sql(
CREATE TABLE vals(
    key  INTEGER NOT NULL,
    fold TEXT NOT NULL,
    seq  INTEGER NOT NULL,
    name TEXT NOT NULL,
    type INTEGER NOT NULL,
    data BLOB NOT NULL,
    PRIMARY KEY(key, fold)
) WITHOUT ROWID;)sql");
    try {
        m_db.Exec("INSERT INTO vals(key, fold, seq, name, type, data) "
                  "SELECT key, qorvel_fold(name), seq, name, type, data FROM vals_old;");
    } catch (const StoreError&) {
        // Only a clash makes it fail; the slow search for the two names runs then.
        SqliteStatement clash(db, "SELECT a.name, b.name, a.key FROM vals_old AS a "
                                  "JOIN vals_old AS b ON b.key = a.key AND b.seq > a.seq "
                                  "AND qorvel_fold(b.name) = qorvel_fold(a.name) LIMIT 1");
        if (clash.Step()) {
            throw Clash("key " + std::to_string(clash.Int(2)), clash.Text(0), clash.Text(1),
                        "values");
        }
        throw;
    }
    m_db.Exec("DROP TABLE vals_old;");
    PrepareStatements();
    WriteMeta("unicode", std::string(text::UnicodeVersion()));
}

} // namespace qorvel::host
