/*
 * Keeps registry keys and values as rows in PostgreSQL tables and reads them back. The ordinary
 * constructor runs ReadSchema and throws unless the version matches, while ForAdministration skips
 * that check so that Init and Upgrade can work on a database that would be refused. The lookups
 * send at most one SELECT each, by folded path. Init, Upgrade and Apply share one pattern: BEGIN,
 * the advisory lock, the work, then COMMIT, with RollBack before any exception goes on. Apply also
 * keeps the flag and the count that CommitSent and CommitCount report.
 */
#include "host/PgRegistryStore.h"

#include "host/WriteSet.h"

namespace qorvel::host {

namespace {

// The key of the advisory lock that every writing transaction holds ("QREG").
constexpr const char* kWriteLock = "SELECT pg_advisory_xact_lock(1364329799)";

// Keys are stored by their case-folded full path; roots are implicit. Values keep
// the order they were first written through their serial id. Texts compare byte
// for byte ("C"), so that order and ranges do not depend on the server's locale.
constexpr const char* kSchema = R"sql(
CREATE TABLE qorvel_schema(
    version INTEGER NOT NULL
);
CREATE TABLE qorvel_keys(
    fold   TEXT COLLATE "C" PRIMARY KEY,
    parent TEXT COLLATE "C" NOT NULL,
    name   TEXT NOT NULL
);
CREATE INDEX qorvel_keys_by_parent ON qorvel_keys(parent, fold);
CREATE TABLE qorvel_values(
    id   BIGSERIAL PRIMARY KEY,
    key  TEXT COLLATE "C" NOT NULL,
    fold TEXT COLLATE "C" NOT NULL,
    name TEXT NOT NULL,
    type INTEGER NOT NULL,
    data BYTEA NOT NULL,
    UNIQUE(key, fold)
);
)sql";

// Cuts at the last backslash: A\B\C gives A\B. A path without one would come back whole, so Apply
// calls this only for paths that hold a backslash.
std::string ParentOf(const std::string& folded) {
    return folded.substr(0, folded.rfind('\\'));
}

std::vector<std::uint8_t> Bytes(const std::string& escaped) {
    // bytea comes back in its hex form: "\x0102..".
    std::vector<std::uint8_t> bytes;
    // Text without the \x prefix gives an empty vector, not an error.
    if (escaped.size() < 2 || escaped[0] != '\\' || escaped[1] != 'x') {
        return bytes;
    }
    // Takes digits in either case: setting bit 0x20 turns 'A' into 'a', which gives 10. The
    // character is not checked to be a hex digit.
    const auto nibble = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
    bytes.reserve((escaped.size() - 2) / 2);
    for (std::size_t i = 2; i + 1 < escaped.size(); i += 2) {
        // The shift binds tighter than the |, so "4f" gives 4 << 4 | 15 = 79.
        bytes.push_back(
            static_cast<std::uint8_t>(nibble(escaped[i]) << 4 | nibble(escaped[i + 1])));
    }
    return bytes;
}

// The string is built from the whole range, so zero bytes inside the data are kept.
PgParam Blob(const std::vector<std::uint8_t>& data) {
    return PgParam::FromBinary(std::string(data.begin(), data.end()));
}

// Reads columns by position: the SELECTs of Values and FindValue must both list name, type, data
// in this order.
RegistryValue ValueOfRow(const PgResult& rows, int row) {
    return RegistryValue{rows.Text(row, 0), static_cast<std::uint32_t>(rows.Number(row, 1)),
                         Bytes(rows.Text(row, 2))};
}

// Ends a transaction that failed; a broken connection has ended it already.
void RollBack(PgConnection& connection) {
    if (!connection.IsOpen()) {
        return;
    }
    // Callers run this inside a catch block and rethrow afterwards; swallowing the StoreError here
    // lets the first failure reach their caller.
    try {
        connection.Exec("ROLLBACK");
    } catch (const StoreError&) {
        // Nothing more can be done for a connection that breaks now.
    }
}

} // namespace

PgRegistryStore::PgRegistryStore(const std::string& conninfo, Unchecked) : m_connection(conninfo) {}

// m_connection is made before the body runs, so ReadSchema already has a connection to ask. Every
// state but Current throws, and no object comes to be.
PgRegistryStore::PgRegistryStore(const std::string& conninfo) : m_connection(conninfo) {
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
        throw StoreError(StoreError::Kind::Other,
                         "the registry store was made by a newer release of qorvel");
    case Schema::Foreign:
        throw StoreError(StoreError::Kind::Other, "not a qorvel registry store");
    }
}

PgRegistryStore PgRegistryStore::ForAdministration(const std::string& conninfo) {
    return PgRegistryStore(conninfo, Unchecked{});
}

// Only reads, so it serves the constructor as well as Init and Upgrade inside their transactions.
// It looks in current_schema() alone: tables of the same names in another schema do not count.
PgRegistryStore::Schema PgRegistryStore::ReadSchema() {
    const PgResult table =
        m_connection.Exec("SELECT count(*) FROM pg_catalog.pg_tables "
                          "WHERE schemaname = current_schema() AND tablename = 'qorvel_schema'");
    if (table.Number(0, 0) == 0) {
        // Without the version table, a single table of the other two names is enough for Foreign,
        // so Init refuses before its CREATE TABLE would collide with it.
        const PgResult ours = m_connection.Exec(
            "SELECT count(*) FROM pg_catalog.pg_tables WHERE schemaname = current_schema() "
            "AND tablename IN ('qorvel_keys', 'qorvel_values')");
        return ours.Number(0, 0) == 0 ? Schema::Missing : Schema::Foreign;
    }
    const PgResult version = m_connection.Exec("SELECT max(version) FROM qorvel_schema");
    // max() over an empty table still returns one row, holding NULL, so the null test is what
    // catches a version table without a version.
    if (version.Rows() != 1 || version.IsNull(0, 0)) {
        return Schema::Foreign;
    }
    const long long number = version.Number(0, 0);
    if (number == kSchemaVersion) {
        return Schema::Current;
    }
    // With kSchemaVersion at 1, a stored 2 is Newer and a stored 0 is Foreign, since versions
    // count from 1.
    return number < kSchemaVersion ? (number < 1 ? Schema::Foreign : Schema::Older) : Schema::Newer;
}

void PgRegistryStore::Init() {
    m_connection.Exec("BEGIN");
    try {
        // Locks before it looks: of two Inits at once the second waits here, then finds the first
        // one's tables and throws. PostgreSQL rolls back CREATE TABLE too, so a failure further
        // down leaves no half-made schema.
        m_connection.Exec(kWriteLock);
        if (ReadSchema() != Schema::Missing) {
            throw StoreError(StoreError::Kind::Other,
                             "the database already holds a registry store or tables of its names");
        }
        m_connection.RunScript(kSchema);
        // A schema without this row would read as Foreign, so the row belongs to the same
        // transaction as the tables.
        m_connection.Exec("INSERT INTO qorvel_schema(version) VALUES($1)",
                          {PgParam::FromNumber(kSchemaVersion)});
        m_connection.Exec("COMMIT");
    } catch (...) {
        RollBack(m_connection);
        throw;
    }
}

bool PgRegistryStore::Upgrade() {
    m_connection.Exec("BEGIN");
    try {
        // The same lock as in Apply, so no writer changes the store between the check and the end
        // of the transaction.
        m_connection.Exec(kWriteLock);
        switch (ReadSchema()) {
        case Schema::Current:
            // Nothing was changed; the COMMIT ends the transaction and with it frees the advisory
            // lock.
            m_connection.Exec("COMMIT");
            return false;
        case Schema::Missing:
            throw StoreError(StoreError::Kind::Other,
                             "the database holds no registry store; make it with "
                             "\"qorvel store init\"");
        case Schema::Newer:
            throw StoreError(StoreError::Kind::Other,
                             "the registry store was made by a newer release of qorvel");
        case Schema::Foreign:
        case Schema::Older: // no older version exists yet
            throw StoreError(StoreError::Kind::Other, "not a qorvel registry store");
        }
        m_connection.Exec("COMMIT");
    } catch (...) {
        RollBack(m_connection);
        throw;
    }
    return true;
}

bool PgRegistryStore::IsWritable() {
    // Rights on the tables are not enough: on a hot standby transaction_read_only is on whatever
    // the role holds.
    const PgResult rows =
        m_connection.Exec("SELECT has_table_privilege('qorvel_keys', 'INSERT, UPDATE, DELETE') "
                          "AND has_table_privilege('qorvel_values', 'INSERT, UPDATE, DELETE') "
                          "AND current_setting('transaction_read_only') = 'off'");
    // PostgreSQL writes a boolean as "t" or "f" in text form.
    return rows.Text(0, 0) == "t";
}

std::optional<std::string> PgRegistryStore::FindKey(const RegistryPath& key) {
    // Roots have no row, so they are answered without a query and exist even in an empty store.
    if (key.IsRoot()) {
        return key.Root();
    }
    const PgResult rows = m_connection.Exec("SELECT name FROM qorvel_keys WHERE fold = $1",
                                            {PgParam::FromText(key.FoldedText())});
    if (rows.Rows() == 0) {
        return std::nullopt;
    }
    // The spelling the key was first made with, which can differ in case from the one asked for.
    return rows.Text(0, 0);
}

// An unknown key gives an empty list, just as a key without subkeys does. Siblings share their
// parent's prefix, so ordering by the folded path orders them by folded name.
std::vector<std::string> PgRegistryStore::SubkeyNames(const RegistryPath& key) {
    const PgResult rows =
        m_connection.Exec("SELECT name FROM qorvel_keys WHERE parent = $1 ORDER BY fold",
                          {PgParam::FromText(key.FoldedText())});
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(rows.Rows()));
    for (int row = 0; row < rows.Rows(); ++row) {
        names.push_back(rows.Text(row, 0));
    }
    return names;
}

// An overwritten value keeps its id and so its place in the list; one that was deleted and written
// again gets a new id and comes last.
std::vector<RegistryValue> PgRegistryStore::Values(const RegistryPath& key) {
    const PgResult rows =
        m_connection.Exec("SELECT name, type, data FROM qorvel_values WHERE key = $1 ORDER BY id",
                          {PgParam::FromText(key.FoldedText())});
    std::vector<RegistryValue> values;
    values.reserve(static_cast<std::size_t>(rows.Rows()));
    for (int row = 0; row < rows.Rows(); ++row) {
        values.push_back(ValueOfRow(rows, row));
    }
    return values;
}

std::optional<RegistryValue> PgRegistryStore::FindValue(const RegistryPath& key,
                                                        std::string_view name) {
    // UNIQUE(key, fold) allows one row at most, so no ORDER BY or LIMIT is needed.
    const PgResult rows = m_connection.Exec(
        "SELECT name, type, data FROM qorvel_values WHERE key = $1 AND fold = $2",
        {PgParam::FromText(key.FoldedText()), PgParam::FromText(RegistryPath::Fold(name))});
    if (rows.Rows() == 0) {
        return std::nullopt;
    }
    return ValueOfRow(rows, 0);
}

void PgRegistryStore::Apply(const WriteSet& changes) {
    // Reset before the empty check, so that CommitSent does not report an earlier call's COMMIT
    // when this one sends none.
    m_commitSent = false;
    if (changes.IsEmpty()) {
        return;
    }
    m_connection.Exec("BEGIN");
    try {
        m_connection.Exec(kWriteLock);
        // Deletions come before the keys: a tree that is deleted and made again in one WriteSet
        // ends up with only its new content.
        for (const auto& [tree, stored] : changes.DeletedTrees()) {
            // A subtree is the key and every path that continues with a backslash;
            // ']' is the character after '\'.
            const std::vector<PgParam> range = {PgParam::FromText(tree),
                                                PgParam::FromText(tree + '\\'),
                                                PgParam::FromText(tree + ']')};
            // For A\B the range takes in A\B\C but not A\Bx, which sorts after A\B]. This relies
            // on the "C" collation of the column. No foreign key ties the tables, so each is
            // cleared by its own statement.
            m_connection.Exec(
                "DELETE FROM qorvel_values WHERE key = $1 OR (key >= $2 AND key < $3)", range);
            m_connection.Exec(
                "DELETE FROM qorvel_keys WHERE fold = $1 OR (fold >= $2 AND fold < $3)", range);
        }
        for (const auto& [folded, key] : changes.Keys()) {
            // A path without a backslash is a root: it gets no row of its own, but its values are
            // still written below. For a key already there, DO NOTHING keeps the first spelling of
            // its name.
            if (folded.find('\\') != std::string::npos) {
                m_connection.Exec("INSERT INTO qorvel_keys(fold, parent, name) VALUES($1, $2, $3) "
                                  "ON CONFLICT (fold) DO NOTHING",
                                  {PgParam::FromText(folded), PgParam::FromText(ParentOf(folded)),
                                   PgParam::FromText(key.name)});
            }
            for (const auto& pending : key.values) {
                if (pending.deleted) {
                    m_connection.Exec(
                        "DELETE FROM qorvel_values WHERE key = $1 AND fold = $2",
                        {PgParam::FromText(folded), PgParam::FromText(pending.folded)});
                } else {
                    // Updating in place instead of deleting and inserting keeps the row's id, on
                    // which the order in Values rests.
                    m_connection.Exec(
                        "INSERT INTO qorvel_values(key, fold, name, type, data) "
                        "VALUES($1, $2, $3, $4, $5) ON CONFLICT (key, fold) DO UPDATE SET "
                        "name = excluded.name, type = excluded.type, data = excluded.data",
                        {PgParam::FromText(folded), PgParam::FromText(pending.folded),
                         PgParam::FromText(pending.value.name),
                         PgParam::FromNumber(pending.value.type), Blob(pending.value.data)});
                }
            }
        }
        // Set before the COMMIT goes out: if the connection breaks while Exec waits for the
        // answer, the server may have committed, and the flag must already say so.
        m_commitSent = true;
        m_connection.Exec("COMMIT");
        // Counts only commits the server confirmed; an empty WriteSet or a failed Apply leaves the
        // count as it was.
        ++m_commits;
    } catch (...) {
        RollBack(m_connection);
        throw;
    }
}

} // namespace qorvel::host
