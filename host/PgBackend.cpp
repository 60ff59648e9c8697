/*
 * Keeps the registry tree in PostgreSQL tables, reached through one connection: a key points to
 * its parent by id, and a value belongs to a key. Names are looked up by a folded form made here,
 * not by the server. Reads between BeginRead and EndRead see one state of the store; changes
 * belong between BeginWrite, which takes the writers' lock and checks the schema, and Commit or
 * Rollback. m_reading and m_writing tell which transaction is open. The methods that change rows
 * do not check them, so the caller has to begin the write first.
 */
#include "host/PgBackend.h"

#include "text/CaseFold.h"

#include <array>
#include <unordered_map>

namespace qorvel::host {

namespace {

// The key of the advisory lock that every writing transaction holds ("QREG").
constexpr const char* kWriteLock = "SELECT pg_advisory_xact_lock(1364329799)";

// RootId turns a position here into the id of a row that kSchema inserts, so the order must match
// the rows of stores that already exist.
constexpr std::array<std::string_view, 3> kRoots = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER",
                                                    "HKEY_LOCAL_MACHINE"};

// Roots are rows of their own, ids 1 to 3 in the order of kRoots, with parent 0.
// A value's seq keeps the order in which the values of a key were first written.
// Folded names compare byte for byte (collation "C"), as in the SQLite store.
constexpr const char* kSchema = R"sql(
CREATE TABLE qorvel_meta(
    name  TEXT COLLATE "C" PRIMARY KEY,
    value TEXT NOT NULL
);
CREATE TABLE qorvel_keys(
    id     BIGSERIAL PRIMARY KEY,
    parent BIGINT NOT NULL,
    fold   TEXT COLLATE "C" NOT NULL,
    name   TEXT NOT NULL,
    UNIQUE(parent, fold)
);
CREATE SEQUENCE qorvel_value_seq;
CREATE TABLE qorvel_values(
    key  BIGINT NOT NULL,
    fold TEXT COLLATE "C" NOT NULL,
    seq  BIGINT NOT NULL DEFAULT nextval('qorvel_value_seq'),
    name TEXT NOT NULL,
    type INTEGER NOT NULL,
    data BYTEA NOT NULL,
    PRIMARY KEY(key, fold)
);
CREATE TABLE qorvel_versions(
    fold    TEXT COLLATE "C" PRIMARY KEY,
    version BIGINT NOT NULL
);
INSERT INTO qorvel_keys(id, parent, fold, name) VALUES
    (1, 0, 'HKEY_CLASSES_ROOT', 'HKEY_CLASSES_ROOT'),
    (2, 0, 'HKEY_CURRENT_USER', 'HKEY_CURRENT_USER'),
    (3, 0, 'HKEY_LOCAL_MACHINE', 'HKEY_LOCAL_MACHINE');
SELECT setval('qorvel_keys_id_seq', 3);
INSERT INTO qorvel_meta(name, value) VALUES ('changes', '0');
)sql";

std::vector<std::uint8_t> Bytes(const std::string& hex) {
    // bytea comes back in its hex text form: "\x0102..".
    std::vector<std::uint8_t> bytes;
    if (hex.size() < 2 || hex[0] != '\\' || hex[1] != 'x') {
        return bytes;
    }
    // Setting bit 0x20 makes a letter small, so 'a' and 'A' both give 10. The digits "4a" thus
    // become 4 << 4 | 10, which is 0x4A.
    const auto nibble = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
    bytes.reserve((hex.size() - 2) / 2);
    for (std::size_t i = 2; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(nibble(hex[i]) << 4 | nibble(hex[i + 1])));
    }
    return bytes;
}

// Takes three neighbouring columns, name, type and data, from column first on: 0 where a query
// selects just these, 1 where the key's id comes before them.
RegistryValue ValueOfRow(const PgResult& rows, int row, int first) {
    return RegistryValue{rows.Text(row, first),
                         static_cast<std::uint32_t>(rows.Number(row, first + 1)),
                         Bytes(rows.Text(row, first + 2))};
}

PgParam Id(std::int64_t id) {
    return PgParam::FromNumber(id);
}

// Stored and searched names must go through the same folding, or a lookup would miss rows that are
// there.
PgParam Folded(std::string_view name) {
    return PgParam::FromText(text::FoldUtf8(name));
}

std::vector<StoredKey> KeysOfRows(const PgResult& rows) {
    std::vector<StoredKey> keys;
    keys.reserve(static_cast<std::size_t>(rows.Rows()));
    for (int row = 0; row < rows.Rows(); ++row) {
        keys.push_back(StoredKey{rows.Number(row, 0), rows.Text(row, 1)});
    }
    return keys;
}

} // namespace

// Skips the schema check, so that Init and Upgrade can start on a database that holds no store yet
// or an older one.
PgBackend::PgBackend(const std::string& conninfo, Administration) : m_connection(conninfo) {}

PgBackend::PgBackend(const std::string& conninfo, int busyTimeoutMs)
    : m_connection(conninfo), m_busyTimeoutMs(busyTimeoutMs) {
    CheckSchema();
}

void PgBackend::CheckSchema() {
    switch (ReadSchema()) {
    case Schema::Current:
        return;
    case Schema::Missing:
        throw StoreError(StoreError::Kind::Other,
                         "the database holds no registry store; an administrator makes it with "
                         "\"qorvel store init\"");
    case Schema::Older:
        throw StoreError(StoreError::Kind::Other,
                         "the registry store is of an older version; an administrator upgrades it "
                         "with \"qorvel store upgrade\"");
    case Schema::Newer:
        throw StoreError(StoreError::Kind::Newer,
                         "the registry store was made by a newer release of qorvel");
    case Schema::Foreign:
        throw StoreError(StoreError::Kind::Other, "not a qorvel registry store");
    }
}

// Looks only in the connection's current schema. The first count tells whether qorvel_meta exists,
// the second how many of the four names are taken: 0 and 0 is Missing, while 0 and 2 is Foreign,
// which keeps Init away from tables it did not make.
PgBackend::Schema PgBackend::ReadSchema() {
    const PgResult tables = m_connection.Exec(
        "SELECT count(*) FILTER (WHERE tablename = 'qorvel_meta'), count(*) "
        "FROM pg_catalog.pg_tables WHERE schemaname = current_schema() "
        "AND tablename IN ('qorvel_meta', 'qorvel_keys', 'qorvel_values', 'qorvel_versions')");
    if (tables.Number(0, 0) == 0) {
        return tables.Number(0, 1) == 0 ? Schema::Missing : Schema::Foreign;
    }
    const PgResult version =
        m_connection.Exec("SELECT value FROM qorvel_meta WHERE name = 'schema'");
    if (version.Rows() != 1) {
        return Schema::Foreign;
    }
    const long long number = version.Number(0, 0);
    if (number == kSchemaVersion) {
        return Schema::Current;
    }
    if (number < 1) {
        return Schema::Foreign;
    }
    return number < kSchemaVersion ? Schema::Older : Schema::Newer;
}

void PgBackend::Init() {
    m_connection.Exec("BEGIN");
    try {
        // Taken before looking at the tables: of two Inits at once the second waits and then, at
        // PostgreSQL's default isolation, finds the first one's store. The lock ends with the
        // transaction.
        m_connection.Exec(kWriteLock);
        if (ReadSchema() != Schema::Missing) {
            throw StoreError(StoreError::Kind::Other,
                             "the database already holds a registry store or tables of its names");
        }
        // PostgreSQL makes tables inside the transaction too, so a failure further on leaves none
        // of them behind.
        m_connection.RunScript(kSchema);
        // The folded names in the tables depend on the Unicode version they were folded with, so
        // it is recorded next to the schema's version.
        m_connection.Exec("INSERT INTO qorvel_meta(name, value) VALUES ('schema', $1), "
                          "('unicode', $2)",
                          {PgParam::FromNumber(kSchemaVersion),
                           PgParam::FromText(std::string(text::UnicodeVersion()))});
        m_connection.Exec("COMMIT");
    } catch (...) {
        Rollback();
        throw;
    }
}

bool PgBackend::Upgrade() {
    m_connection.Exec("BEGIN");
    try {
        m_connection.Exec(kWriteLock);
        const Schema schema = ReadSchema();
        if (schema == Schema::Current) {
            m_connection.Exec("COMMIT");
            return false;
        }
        // Version 1 is the first; an older one would be brought up to date here.
        CheckSchema();
    } catch (...) {
        Rollback();
        throw;
    }
    return true;
}

bool PgBackend::IsWritable() {
    // New keys and values draw numbers from the two sequences, so writing needs USAGE on them as
    // well. transaction_read_only is on for a standby server, but also inside the transaction of
    // BeginRead, so BeginWrite ends that one before it asks.
    const PgResult rows = m_connection.Exec(
        "SELECT bool_and(has_table_privilege(t, 'INSERT, UPDATE, DELETE')) "
        "AND has_sequence_privilege('qorvel_value_seq', 'USAGE') "
        "AND has_sequence_privilege('qorvel_keys_id_seq', 'USAGE') "
        "AND current_setting('transaction_read_only') = 'off' "
        "FROM unnest(ARRAY['qorvel_meta', 'qorvel_keys', 'qorvel_values', 'qorvel_versions']) "
        "AS t");
    return rows.Text(0, 0) == "t";
}

std::int64_t PgBackend::RootId(std::string_view root) {
    for (std::size_t i = 0; i < kRoots.size(); ++i) {
        if (kRoots[i] == root) {
            return static_cast<std::int64_t>(i + 1);
        }
    }
    throw StoreError(StoreError::Kind::Other, "no such root: " + std::string(root));
}

void PgBackend::BeginRead() {
    // Calls are not counted: a second BeginRead does nothing, and the first EndRead ends the
    // transaction. During a write, reads run in the write transaction and see its changes.
    if (m_writing || m_reading) {
        return;
    }
    // REPEATABLE READ makes the statements up to EndRead see the state at the first of them.
    m_connection.Exec("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
    m_reading = true;
}

void PgBackend::EndRead() {
    if (!m_reading) {
        return;
    }
    m_reading = false;
    try {
        m_connection.Exec("COMMIT");
    } catch (const StoreError&) {
        // A read-only transaction has nothing to lose; the next statement tells
        // whether the connection still works.
    }
}

std::optional<StoredKey> PgBackend::FindChild(std::int64_t parent, std::string_view name) {
    // UNIQUE(parent, fold) allows at most one row. The name returned has its stored case, which
    // may differ from the one asked for.
    const PgResult rows =
        m_connection.Exec("SELECT id, name FROM qorvel_keys WHERE parent = $1 AND fold = $2",
                          {Id(parent), Folded(name)});
    if (rows.Rows() == 0) {
        return std::nullopt;
    }
    return StoredKey{rows.Number(0, 0), rows.Text(0, 1)};
}

std::vector<StoredKey> PgBackend::Children(std::int64_t parent) {
    return KeysOfRows(m_connection.Exec(
        "SELECT id, name FROM qorvel_keys WHERE parent = $1 ORDER BY fold", {Id(parent)}));
}

std::vector<RegistryValue> PgBackend::KeyValues(std::int64_t key) {
    const PgResult rows = m_connection.Exec(
        "SELECT name, type, data FROM qorvel_values WHERE key = $1 ORDER BY seq", {Id(key)});
    std::vector<RegistryValue> values;
    values.reserve(static_cast<std::size_t>(rows.Rows()));
    for (int row = 0; row < rows.Rows(); ++row) {
        values.push_back(ValueOfRow(rows, row, 0));
    }
    return values;
}

std::optional<RegistryValue> PgBackend::KeyValue(std::int64_t key, std::string_view name) {
    const PgResult rows =
        m_connection.Exec("SELECT name, type, data FROM qorvel_values WHERE key = $1 AND fold = $2",
                          {Id(key), Folded(name)});
    if (rows.Rows() == 0) {
        return std::nullopt;
    }
    return ValueOfRow(rows, 0, 0);
}

// Gives one entry a child, in the order of listed or, when that is null, of Children; values[i]
// belongs to names[i] and stays nullopt when the child has no such value. There is one query a
// name, not one a child: 10000 children and 2 names take 2 queries for values.
std::vector<ChildWithValues> PgBackend::ChildValues(std::int64_t parent,
                                                    const std::vector<std::string>& names,
                                                    const std::vector<StoredKey>* listed) {
    // Several statements that see one state of the store.
    const bool own = !m_reading && !m_writing;
    if (own) {
        BeginRead();
    }
    try {
        std::vector<ChildWithValues> result;
        std::vector<StoredKey> children;
        if (!listed) {
            children = Children(parent);
            listed = &children;
        }
        std::unordered_map<std::int64_t, std::size_t> positions;
        for (const auto& child : *listed) {
            positions.emplace(child.id, result.size());
            result.push_back(ChildWithValues{
                child.id, child.name, std::vector<std::optional<RegistryValue>>(names.size())});
        }
        for (std::size_t i = 0; i < names.size() && !result.empty(); ++i) {
            const PgResult rows = m_connection.Exec(
                "SELECT v.key, v.name, v.type, v.data FROM qorvel_values AS v "
                "JOIN qorvel_keys AS k ON k.id = v.key WHERE k.parent = $1 AND v.fold = $2",
                {Id(parent), Folded(names[i])});
            for (int row = 0; row < rows.Rows(); ++row) {
                // The query returns values of parent's children whether or not they are in listed;
                // those that are not are passed over.
                if (const auto it = positions.find(rows.Number(row, 0)); it != positions.end()) {
                    result[it->second].values[i] = ValueOfRow(rows, row, 1);
                }
            }
        }
        if (own) {
            EndRead();
        }
        return result;
    } catch (...) {
        if (own) {
            // After a failed statement PostgreSQL turns this COMMIT into a rollback, so the
            // connection can be used again.
            EndRead();
        }
        throw;
    }
}

std::int64_t PgBackend::ChangeCount() {
    const PgResult rows = m_connection.Exec("SELECT value FROM qorvel_meta WHERE name = 'changes'");
    return rows.Rows() == 0 ? 0 : rows.Number(0, 0);
}

void PgBackend::BeginWrite(bool deletionsOnly) {
    // BEGIN inside an open transaction would not start a new one, and the write would run in the
    // read-only one.
    EndRead();
    m_connection.Exec("BEGIN");
    m_writing = true;
    try {
        // Asked before the lock, so that a user without the rights is told at once instead of
        // waiting for another writer.
        if (!IsWritable()) {
            throw StoreError(StoreError::Kind::ReadOnly, "the store is read-only");
        }
        // A writer that holds the lock and never ends (a terminal cut off in the
        // middle) makes the others give up instead of waiting without end.
        m_connection.Exec("SELECT set_config('lock_timeout', $1, true)",
                          {PgParam::FromText(std::to_string(m_busyTimeoutMs) + "ms")});
        m_connection.Exec(kWriteLock);
        // An administrator may have upgraded the store while this program ran.
        CheckSchema();
    } catch (...) {
        Rollback();
        throw;
    }
}

void PgBackend::Commit() {
    if (!m_writing) {
        return;
    }
    // Whatever the COMMIT brings, the write is over for this object, and another Commit does
    // nothing.
    m_writing = false;
    try {
        m_connection.Exec("COMMIT");
    } catch (const StoreError& error) {
        if (error.GetKind() == StoreError::Kind::Lost) {
            throw StoreError(StoreError::Kind::Lost,
                             "the connection to the server was lost after the commit was sent, so "
                             "nobody can tell whether the changes were saved (" +
                                 std::string(error.what()) + ")");
        }
        throw;
    }
    ++m_commits;
}

void PgBackend::Rollback() noexcept {
    // Runs in catch blocks that rethrow the first error, so nothing may escape from here. The
    // flags are cleared even when the connection is gone, as the server then ends the transaction
    // itself.
    m_writing = false;
    m_reading = false;
    if (!m_connection.IsOpen()) {
        return;
    }
    try {
        m_connection.Exec("ROLLBACK");
    } catch (...) {
        // A connection that breaks now has ended the transaction itself.
    }
}

// A child of the same folded name breaks UNIQUE(parent, fold), which fails the statement and with
// it the transaction, so look with FindChild first.
std::int64_t PgBackend::CreateChild(std::int64_t parent, const std::string& name) {
    // The write lock is held, so nobody can add the same child in between.
    const PgResult rows = m_connection.Exec(
        "INSERT INTO qorvel_keys(parent, fold, name) VALUES($1, $2, $3) RETURNING id",
        {Id(parent), Folded(name), PgParam::FromText(name)});
    return rows.Number(0, 0);
}

void PgBackend::DeleteTree(std::int64_t key) {
    // tree begins with key itself and adds the children of what it found last, round by round: 10,
    // then its child 11, then 12 under 11.
    constexpr const char* kTree =
        "WITH RECURSIVE tree(id) AS (SELECT $1::bigint UNION ALL "
        "SELECT k.id FROM qorvel_keys AS k JOIN tree ON k.parent = tree.id) ";
    // Values go first: they are found by walking qorvel_keys, and once those rows are gone the
    // walk would yield only key and leave its descendants' values behind.
    m_connection.Exec(std::string(kTree) +
                          "DELETE FROM qorvel_values WHERE key IN (SELECT id FROM tree)",
                      {Id(key)});
    m_connection.Exec(std::string(kTree) +
                          "DELETE FROM qorvel_keys WHERE id IN (SELECT id FROM tree)",
                      {Id(key)});
}

void PgBackend::SetValue(std::int64_t key, const RegistryValue& value, bool keepName) {
    // An existing row is updated without touching seq, so a changed value keeps its place in
    // KeyValues. The insert draws a number even then; the gaps do no harm, as only the order
    // counts.
    const std::string sql =
        std::string("INSERT INTO qorvel_values(key, fold, name, type, data) "
                    "VALUES($1, $2, $3, $4, $5) ON CONFLICT (key, fold) DO UPDATE SET ") +
        (keepName ? "" : "name = excluded.name, ") + "type = excluded.type, data = excluded.data";
    m_connection.Exec(sql,
                      {Id(key), Folded(value.name), PgParam::FromText(value.name),
                       PgParam::FromNumber(value.type),
                       PgParam::FromBinary(std::string(value.data.begin(), value.data.end()))});
}

// A name without a value is no error. A deleted value that is set again gets a new seq and comes
// last.
void PgBackend::DeleteValue(std::int64_t key, std::string_view name) {
    m_connection.Exec("DELETE FROM qorvel_values WHERE key = $1 AND fold = $2",
                      {Id(key), Folded(name)});
}

// Takes a name that is already folded, unlike the lookups above, and gives 0 when no version was
// recorded for it.
std::int64_t PgBackend::Version(const std::string& folded) {
    const PgResult rows = m_connection.Exec("SELECT version FROM qorvel_versions WHERE fold = $1",
                                            {PgParam::FromText(folded)});
    return rows.Rows() == 0 ? 0 : rows.Number(0, 0);
}

void PgBackend::SetVersion(const std::string& folded, std::int64_t version) {
    m_connection.Exec("INSERT INTO qorvel_versions(fold, version) VALUES($1, $2) "
                      "ON CONFLICT (fold) DO UPDATE SET version = excluded.version",
                      {PgParam::FromText(folded), PgParam::FromNumber(version)});
}

void PgBackend::SetChangeCount(std::int64_t count) {
    // Only updates: the row comes from Init's script, and ChangeCount takes a missing one as 0.
    m_connection.Exec("UPDATE qorvel_meta SET value = $1 WHERE name = 'changes'",
                      {PgParam::FromNumber(count)});
}

} // namespace qorvel::host
