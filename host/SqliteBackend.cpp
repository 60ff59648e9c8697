#include "host/SqliteBackend.h"

#include "host/ListingReader.h"
#include "host/PackedValues.h"
#include "host/SqliteLazyStatement.h"
#include "host/SqliteListedValues.h"
#include "host/SqliteListings.h"
#include "host/SqliteSchema.h"
#include "host/SqliteStatement.h"
#include "host/SqliteVersion1.h"
#include "host/SqliteVersion2.h"
#include "host/SqliteVersion3.h"
#include "host/StoreError.h"
#include "text/CaseFold.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <optional>
#include <thread>

#include <sys/stat.h>

namespace qorvel::host {

namespace {

// What the keys a write transaction keeps decoded may take before they are
// written out: an import of any size stays within it.
constexpr std::size_t kCacheLimit = 4 * 1024 * 1024;
// A key read in a write transaction whose row is at least this large is
// decoded once into the cache rather than walked for every value read.
constexpr std::size_t kDecodeOnReadBytes = 16 * 1024;
// How many keys without children a write transaction remembers.
constexpr std::size_t kChildlessLimit = 100000;
// How many children a listing of many has room for at first.
constexpr std::size_t kKeptChildren = 32 * 1024;
// A listing this long is taken for one of many.
constexpr std::size_t kManyChildren = 1024;
// How many rows one statement writes: a statement's own work (its start, its
// end, its search from the root of each table) is shared by them all.
constexpr std::size_t kRowBatch = 32;

// INSERT INTO head VALUES(...), ... of count rows of columns parameters each, then tail.
std::string RowsSql(std::string_view head, std::size_t columns, std::size_t count,
                    std::string_view tail) {
    std::string sql = "INSERT INTO " + std::string(head) + " VALUES";
    for (std::size_t row = 0; row < count; ++row) {
        sql += row == 0 ? "(" : ",(";
        for (std::size_t column = 0; column < columns; ++column) {
            sql += column == 0 ? "?" : ",?";
        }
        sql += ')';
    }
    sql += ' ';
    sql += tail;
    return sql;
}

constexpr std::string_view kUpsertData = "ON CONFLICT(key) DO UPDATE SET data = excluded.data";

// UPDATE keys SET listed of count rows of key id and listed values.
std::string ListedUpdateSql(std::size_t count) {
    std::string sql = "UPDATE keys SET listed = nullif(v.column2, x'') FROM (VALUES";
    for (std::size_t row = 0; row < count; ++row) {
        sql += row == 0 ? "(?,?)" : ",(?,?)";
    }
    sql += ") AS v WHERE keys.id = v.column1";
    return sql;
}

// Writes rows with batch, kRowBatch of them a statement, and the rest with
// single, one a statement; bind(statement, first, row) binds a row's columns
// from parameter first + 1 on.
template <typename Row, typename Bind>
void WriteRows(const std::vector<Row>& rows, SqliteLazyStatement& batch,
               SqliteLazyStatement& single, int columns, Bind bind) {
    std::size_t next = 0;
    for (; next + kRowBatch <= rows.size(); next += kRowBatch) {
        StatementUse statement(batch);
        for (std::size_t i = 0; i < kRowBatch; ++i) {
            bind(*statement, columns * static_cast<int>(i), rows[next + i]);
        }
        statement->Step();
    }
    for (; next < rows.size(); ++next) {
        StatementUse statement(single);
        bind(*statement, 0, rows[next]);
        statement->Step();
    }
}

void FoldFunction(sqlite3_context* context, int, sqlite3_value** args) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(args[0]));
    const int size = sqlite3_value_bytes(args[0]);
    const std::string folded =
        text::FoldUtf8(std::string_view(text ? text : "", static_cast<std::size_t>(size)));
    sqlite3_result_text64(context, folded.data(), folded.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// The listed values of the i-th child of a kept listing.
std::span<const std::uint8_t> KeptBlob(const auto& kept, std::size_t i) {
    const auto [begin, end] = kept.listed[i];
    return std::span<const std::uint8_t>(kept.bytes).subspan(begin, end - begin);
}

// Whether the children are those of these ids, in their order.
template <typename Child>
bool SameIds(const std::vector<std::int64_t>& ids, const std::vector<Child>& children) {
    return std::equal(ids.begin(), ids.end(), children.begin(), children.end(),
                      [](std::int64_t id, const Child& child) { return id == child.id; });
}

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

// Whether two names start with ASCII characters that differ also without
// regard to case, which settles that they are not one name without folding.
bool DiffersAtFirstAsciiLetter(std::string_view a, std::string_view b) {
    if (a.empty() || b.empty()) {
        return false;
    }
    const auto upper = [](unsigned char c) { return c >= 'a' && c <= 'z' ? c - 32 : c; };
    const auto x = static_cast<unsigned char>(a.front());
    const auto y = static_cast<unsigned char>(b.front());
    return x < 0x80 && y < 0x80 && upper(x) != upper(y);
}

// Whether a stored value name is the name asked for: as asked, as it nearly
// always is stored, or told apart by the first letters, without folding.
bool SameValueName(std::string_view stored, std::string_view asked) {
    return stored == asked ||
           (!DiffersAtFirstAsciiLetter(stored, asked) && text::EqualsNoCaseUtf8(stored, asked));
}

// Finds, for rows that come in the order of child ids, where each row's child
// stands in a listing. Children made in the order of their names (an import,
// connections added one by one) are listed by id already: each row's child is
// then found by walking the listing along; in any other order, by halves in
// the children sorted by id.
template <typename Child> class ChildrenById {
public:
    explicit ChildrenById(const std::vector<Child>& children)
        : m_children(children), m_byIdAlready(std::is_sorted(
                                    children.begin(), children.end(),
                                    [](const Child& a, const Child& b) { return a.id < b.id; })) {
        if (!m_byIdAlready) {
            m_byId.reserve(children.size());
            for (std::size_t i = 0; i < children.size(); ++i) {
                m_byId.emplace_back(children[i].id, i);
            }
            std::sort(m_byId.begin(), m_byId.end());
        }
    }

    // The position of the child of this id, asked in increasing order of ids.
    std::optional<std::size_t> Find(std::int64_t id) {
        if (m_byIdAlready) {
            while (m_walk < m_children.size() && m_children[m_walk].id < id) {
                ++m_walk;
            }
            if (m_walk < m_children.size() && m_children[m_walk].id == id) {
                return m_walk;
            }
            return std::nullopt;
        }
        const auto it =
            std::lower_bound(m_byId.begin(), m_byId.end(), std::pair{id, std::size_t{0}});
        if (it != m_byId.end() && it->first == id) {
            return it->second;
        }
        return std::nullopt;
    }

private:
    const std::vector<Child>& m_children;
    const bool m_byIdAlready;
    std::vector<std::pair<std::int64_t, std::size_t>> m_byId;
    std::size_t m_walk = 0;
};

// A read that a call opens for itself when no transaction is open, so that its
// statements see one state of the store; it ends however the call does.
class OwnRead {
public:
    OwnRead(SqliteBackend& backend, bool needed) : m_backend(needed ? &backend : nullptr) {
        if (m_backend) {
            m_backend->BeginRead();
        }
    }
    ~OwnRead() {
        if (m_backend) {
            m_backend->EndRead();
        }
    }
    OwnRead(const OwnRead&) = delete;
    OwnRead& operator=(const OwnRead&) = delete;

private:
    SqliteBackend* m_backend;
};

} // namespace

struct SqliteBackend::Statements {
    explicit Statements(sqlite3* db)
        : findChild(db, "SELECT id, name FROM keys WHERE parent = ?1 AND fold = ?2"),
          children(db, "SELECT id, name FROM keys WHERE parent = ?1 ORDER BY fold"),
          childrenListed(db, "SELECT id, name, listed FROM keys WHERE parent = ?1 ORDER BY fold"),
          // By id, as ChildrenById asks for them.
          listedColumn(db, "SELECT id, listed FROM keys WHERE parent = ?1 AND listed IS NOT NULL "
                           "ORDER BY id"),
          writeListedColumn(db, "UPDATE keys SET listed = nullif(?2, x'') WHERE id = ?1"),
          writeListedColumnBatch(
              db, +[] { return ListedUpdateSql(kRowBatch); }),
          // In the order of keys_by_name, as children lists them.
          allKeys(db, "SELECT id, parent, name FROM keys WHERE parent <> 0 ORDER BY parent, fold"),
          keyData(db, "SELECT data FROM vals WHERE key = ?1"),
          listedData(db, "SELECT key, data FROM listed WHERE parent = ?1"),
          deleteTopListed(db, "DELETE FROM listed WHERE key = ?1 AND "
                              "parent = (SELECT parent FROM keys WHERE id = ?1)"),
          deleteTreeListed(db, "WITH RECURSIVE tree(id) AS (SELECT ?1 UNION ALL "
                               "SELECT keys.id FROM keys JOIN tree ON keys.parent = tree.id) "
                               "DELETE FROM listed WHERE parent IN tree"),
          childData(db, "SELECT k.id, v.data FROM keys AS k JOIN vals AS v ON v.key = k.id "
                        "WHERE k.parent = ?1"),
          writeData(
              db, +[] { return RowsSql("vals(key, data)", 2, 1, kUpsertData); }),
          writeDataBatch(
              db, +[] { return RowsSql("vals(key, data)", 2, kRowBatch, kUpsertData); }),
          deleteData(db, "DELETE FROM vals WHERE key = ?1"),
          insertKey(
              db, +[] { return RowsSql("keys(id, parent, fold, name)", 4, 1, ""); }),
          insertKeyBatch(
              db, +[] { return RowsSql("keys(id, parent, fold, name)", 4, kRowBatch, ""); }),
          lastKey(db, "SELECT max(id) FROM keys"),
          // The values of schema 2 to 5 alike, by key id.
          deleteTreeValues(db, "WITH RECURSIVE tree(id) AS (SELECT ?1 UNION ALL "
                               "SELECT keys.id FROM keys JOIN tree ON keys.parent = tree.id) "
                               "DELETE FROM vals WHERE key IN tree"),
          deleteTreeKeys(db, "WITH RECURSIVE tree(id) AS (SELECT ?1 UNION ALL "
                             "SELECT keys.id FROM keys JOIN tree ON keys.parent = tree.id) "
                             "DELETE FROM keys WHERE id IN tree"),
          version(db, "SELECT version FROM versions WHERE fold = ?1"),
          setVersion(db, "INSERT INTO versions(fold, version) VALUES(?1, ?2) "
                         "ON CONFLICT(fold) DO UPDATE SET version = excluded.version"),
          readMeta(db, "SELECT value FROM meta WHERE name = ?1"),
          writeMeta(db, "INSERT INTO meta(name, value) VALUES(?1, ?2) "
                        "ON CONFLICT(name) DO UPDATE SET value = excluded.value") {}

    SqliteLazyStatement findChild;
    SqliteLazyStatement children;
    SqliteLazyStatement childrenListed;
    SqliteLazyStatement listedColumn;
    SqliteLazyStatement writeListedColumn;
    SqliteLazyStatement writeListedColumnBatch;
    SqliteLazyStatement allKeys;
    SqliteLazyStatement keyData;
    SqliteLazyStatement listedData;
    SqliteLazyStatement deleteTopListed;
    SqliteLazyStatement deleteTreeListed;
    SqliteLazyStatement childData;
    SqliteLazyStatement writeData;
    SqliteLazyStatement writeDataBatch;
    SqliteLazyStatement deleteData;
    SqliteLazyStatement insertKey;
    SqliteLazyStatement insertKeyBatch;
    SqliteLazyStatement lastKey;
    SqliteLazyStatement deleteTreeValues;
    SqliteLazyStatement deleteTreeKeys;
    SqliteLazyStatement version;
    SqliteLazyStatement setVersion;
    SqliteLazyStatement readMeta;
    SqliteLazyStatement writeMeta;
};

SqliteBackend::SqliteBackend(const std::string& path, int busyTimeoutMs, bool readOnly)
    : m_db(path, readOnly), m_userVersion(m_db.Handle(), "PRAGMA user_version"),
      m_applicationId(m_db.Handle(), "PRAGMA application_id"), m_readOnly(readOnly),
      m_busyTimeoutMs(busyTimeoutMs), m_cacheLimit(kCacheLimit) {
    if (!readOnly && m_db.IsReadOnly()) {
        throw StoreError(StoreError::Kind::ReadOnly, "the store is read-only");
    }
    sqlite3_busy_timeout(m_db.Handle(), busyTimeoutMs);
    // Reads of the file's pages from a mapping of it rather than copies read into
    // the page cache: listing ten thousand connections reads a thousand pages.
    // SQLite writes through the file as before; the write-ahead log's index is
    // mapped already, so the store was on a file system that maps files anyway.
    m_db.Exec("PRAGMA mmap_size = 268435456");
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
        const bool made = OpenSchema(busyTimeoutMs);
        // Full synchronous commits; the write-ahead log is checkpointed by the
        // commits that fill it, not by closing, so leaving adds no wait for the disk.
        m_db.Exec("PRAGMA synchronous = FULL");
        // Pages enough for the indexes of a large import: fewer of them are
        // written to the log and read back before the commit.
        m_db.Exec("PRAGMA cache_size = -16384");
        sqlite3_db_config(m_db.Handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        if (made) {
            // Every later start reads the whole log to rebuild its index: a store
            // just made leaves it empty, so that they find none to read.
            Settle();
        }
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
    if (m_commits == 0 && LogHasFrames()) {
        // Every start reads the whole log back to rebuild its index, and it
        // grows by every Finish: a run that wrote nothing moves what writers
        // left there into the database on its way out (a writer does not wait
        // for the disk on its way out).
        Settle();
    }
}

bool SqliteBackend::LogHasFrames() const {
    const char* log = sqlite3_filename_wal(sqlite3_db_filename(m_db.Handle(), "main"));
    struct stat status {};
    return log && stat(log, &status) == 0 && status.st_size > 0;
}

int SqliteBackend::ReadSchemaVersion() {
    int schema = 0;
    int id = 0;
    {
        StatementUse version(m_userVersion);
        schema = version->Step() ? static_cast<int>(version->Int(0)) : 0;
    }
    {
        StatementUse application(m_applicationId);
        id = application->Step() ? static_cast<int>(application->Int(0)) : 0;
    }
    if (schema == 0 && id == 0) {
        return 0;
    }
    if (id != kStoreApplicationId) {
        throw StoreError(StoreError::Kind::Other, "not a qorvel registry store");
    }
    if (schema > kSchemaVersion) {
        throw StoreError(StoreError::Kind::Newer,
                         "the store was made by a newer release of qorvel (store version " +
                             std::to_string(schema) + ", this release knows up to " +
                             std::to_string(kSchemaVersion) + "); it was left as it is");
    }
    if (schema < SqliteVersion1Store::kSchema) {
        throw StoreError(StoreError::Kind::Other, "not a qorvel registry store");
    }
    return schema;
}

bool SqliteBackend::OpenSchema(int busyTimeoutMs) {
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
        // Pages of 16 KiB hold most keys' values whole, and a large import
        // writes (twice: to the log, then to the database) a quarter as many
        // pages; the size counts only while the file is still empty.
        m_db.Exec("PRAGMA page_size = 16384");
        // An empty file is made in the write-ahead log's mode from the start:
        // its first transaction then syncs the log once instead of a rollback
        // journal and the file several times. A file with pages is left in its
        // mode until it is known to be a store.
        SqliteStatement pages(m_db.Handle(), "PRAGMA page_count");
        if (pages.Step() && pages.Int(0) == 0) {
            pages.Reset();
            UseWriteAheadLog(busyTimeoutMs);
        }
        pages.Reset();
        m_db.Exec("BEGIN IMMEDIATE");
        bool made = false;
        try {
            m_schema = ReadSchemaVersion();
            if (m_schema == 0) {
                SqliteStatement tables(m_db.Handle(), "SELECT count(*) FROM sqlite_schema");
                if (tables.Step() && tables.Int(0) != 0) {
                    throw StoreError(StoreError::Kind::Other, "not a qorvel registry store");
                }
                tables.Reset();
                m_db.Exec(kSchemaVersion4);
                m_db.Exec(SqliteListings::kSchema);
                SqliteStatement meta(m_db.Handle(), "INSERT INTO meta(name, value) VALUES(?1, ?2)");
                meta.Bind(1, "unicode").Bind(2, text::UnicodeVersion()).Run();
                meta.Bind(1, "changes").Bind(2, std::int64_t{0}).Run();
                m_db.Exec("PRAGMA user_version = " + std::to_string(kSchemaVersion));
                m_db.Exec("PRAGMA application_id = " + std::to_string(kStoreApplicationId));
                m_schema = kSchemaVersion;
                made = true;
            }
            m_db.Exec("COMMIT");
        } catch (...) {
            if (!sqlite3_get_autocommit(m_db.Handle())) {
                sqlite3_exec(m_db.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
            }
            throw;
        }
        UseWriteAheadLog(busyTimeoutMs);
        return made;
    }
    UseWriteAheadLog(busyTimeoutMs);
    return false;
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
    m_hasListed = false;
    m_listedColumn = false;
    m_kept.parent = -1;
    m_listings.reset();
    m_statements.reset();
    m_version1.reset();
    m_version2.reset();
    if (m_schema == SqliteVersion1Store::kSchema) {
        m_version1 = std::make_unique<SqliteVersion1Store>(m_db.Handle());
        return;
    }
    m_statements = std::make_unique<Statements>(m_db.Handle());
    m_hasListed = m_schema == kSchemaVersion3Number && HasListedTable(m_db.Handle());
    m_listedColumn = m_schema >= kSchemaVersion4Number;
    if (m_schema == kSchemaVersion) {
        m_listings = std::make_unique<SqliteListings>(m_db.Handle());
    }
    if (m_schema == SqliteVersion2Values::kSchema) {
        m_version2 = std::make_unique<SqliteVersion2Values>(m_db.Handle());
    }
}

std::int64_t SqliteBackend::RootId(std::string_view root) {
    for (std::size_t i = 0; i < kStoreRoots.size(); ++i) {
        if (kStoreRoots[i] == root) {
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
        } else if (m_schema == kSchemaVersion3Number && !m_hasListed) {
            m_hasListed = HasListedTable(m_db.Handle());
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
    if (m_version1) {
        const auto rows = m_version1->ChildRows(parent);
        const auto* row =
            PickName(rows, name, [](const auto& r) -> const std::string& { return r.second; });
        if (!row) {
            return std::nullopt;
        }
        return StoredKey{m_version1->Id(row->first), row->second};
    }
    if (m_childless.contains(parent)) {
        return std::nullopt;
    }
    const std::string folded = text::FoldUtf8(name);
    for (const auto& key : m_pendingKeys) {
        if (key.parent == parent && key.fold == folded) {
            return StoredKey{key.id, key.name};
        }
    }
    StatementUse statement(m_statements->findChild);
    statement->Bind(1, parent).Bind(2, folded);
    if (!statement->Step()) {
        return std::nullopt;
    }
    return StoredKey{statement->Int(0), statement->Text(1)};
}

std::vector<StoredKey> SqliteBackend::Children(std::int64_t parent) {
    std::vector<StoredKey> result;
    if (m_version1) {
        for (auto& [fold, name] : m_version1->ChildRows(parent)) {
            result.push_back(StoredKey{m_version1->Id(fold), std::move(name)});
        }
        return result;
    }
    WriteKeys();
    // From version 4 on, the one read that lists the children gives their listed
    // values too, kept for the reads of them that follow.
    const bool keep = m_listedColumn && !m_writing;
    if (keep) {
        m_kept.parent = -1;
        m_kept.ids.clear();
        m_kept.listed.clear();
        m_kept.bytes.clear();
    }
    // A child, and where its listed values are among the bytes kept.
    const auto add = [&](std::int64_t id, std::string_view name, std::size_t begin,
                         std::size_t end) {
        // A listing of many children gets room for ten thousand and more at once:
        // the allocator maps a block this large as its pages are first touched,
        // so the room costs only the pages the listing fills, where growing by
        // doubling would fill each larger block anew.
        if (keep && result.size() == kManyChildren) {
            result.reserve(kKeptChildren);
            m_kept.ids.reserve(kKeptChildren);
            m_kept.listed.reserve(kKeptChildren);
            m_kept.bytes.reserve(kKeptChildren * 64);
        }
        auto& key = result.emplace_back();
        key.id = id;
        key.name.assign(name);
        if (keep) {
            m_kept.ids.push_back(id);
            m_kept.listed.emplace_back(begin, end);
        }
    };
    // A block is kept whole, in one copy: its children's listed values are
    // found in it where the block holds them.
    const auto addBlock = [&](std::span<const std::uint8_t> block) {
        const std::size_t base = m_kept.bytes.size();
        m_kept.bytes.insert(m_kept.bytes.end(), block.begin(), block.end());
        ListingReader reader(block);
        ListingEntry entry;
        while (reader.Next(entry)) {
            const std::size_t at =
                base + static_cast<std::size_t>(entry.listed.data() - block.data());
            add(entry.id, entry.name, at, at + entry.listed.size());
        }
    };
    // A key of many children has them in a few blocks of their own, which are
    // brought up to date only when a write commits.
    if (!keep || !m_listings || !m_listings->Read(parent, addBlock)) {
        StatementUse statement(keep ? m_statements->childrenListed : m_statements->children);
        statement->Bind(1, parent);
        while (statement->Step()) {
            // A key without listed values has NULL, an empty view.
            const std::size_t begin = m_kept.bytes.size();
            if (keep) {
                const auto listed = statement->BlobView(2);
                m_kept.bytes.insert(m_kept.bytes.end(), listed.begin(), listed.end());
            }
            add(statement->Int(0), statement->TextView(1), begin, m_kept.bytes.size());
        }
    }
    if (keep) {
        m_kept.parent = parent;
        m_kept.commits = m_commits;
        m_kept.dataVersion = DataVersion();
    }
    return result;
}

std::vector<RegistryValue> SqliteBackend::KeyValues(std::int64_t key) {
    if (m_version1) {
        return m_version1->Values(key);
    }
    if (m_version2) {
        return m_version2->Values(key);
    }
    if (const auto it = m_cache.find(key); it != m_cache.end()) {
        return it->second.values.Values();
    }
    StatementUse statement(m_statements->keyData);
    statement->Bind(1, key);
    if (!statement->Step()) {
        return {};
    }
    return UnpackValues(statement->BlobView(0));
}

void SqliteBackend::KeyBlob(std::int64_t key, std::vector<std::uint8_t>& blob) {
    if (m_version1 || m_version2 || m_cache.contains(key)) {
        StoreBackend::KeyBlob(key, blob);
        return;
    }
    StatementUse statement(m_statements->keyData);
    statement->Bind(1, key);
    blob.clear();
    if (statement->Step()) {
        const auto stored = statement->BlobView(0);
        blob.assign(stored.begin(), stored.end());
    }
}

std::optional<RegistryValue> SqliteBackend::KeyValue(std::int64_t key, std::string_view name) {
    if (m_version1) {
        const auto values = m_version1->Values(key);
        const auto* value = PickName(
            values, name, [](const RegistryValue& v) -> const std::string& { return v.name; });
        return value ? std::optional(*value) : std::nullopt;
    }
    if (m_version2) {
        return m_version2->Value(key, name);
    }
    if (const auto it = m_cache.find(key); it != m_cache.end()) {
        return it->second.values.Find(name);
    }
    StatementUse statement(m_statements->keyData);
    statement->Bind(1, key);
    if (!statement->Step()) {
        return std::nullopt;
    }
    // A write transaction that reads values of a large key one by one (a write
    // set checked before it is applied) finds them by name from its decoded
    // copy instead of walking the whole row for each.
    if (m_writing && statement->BlobView(0).size() >= kDecodeOnReadBytes) {
        statement->Reset();
        return Cached(key).values.Find(name);
    }
    PackedValuesReader reader(statement->BlobView(0));
    PackedValue value;
    while (reader.Next(value)) {
        if (text::EqualsNoCaseUtf8(value.name, name)) {
            return value.ToValue();
        }
    }
    return std::nullopt;
}

template <typename Child, typename Read>
void SqliteBackend::ReadChildBlobs(std::int64_t parent, bool listedOnly,
                                   const std::vector<Child>& children, Read&& read) {
    if (listedOnly && m_listedColumn && KeptFits(parent) && SameIds(m_kept.ids, children)) {
        for (std::size_t i = 0; i < children.size(); ++i) {
            if (const auto blob = KeptBlob(m_kept, i); !blob.empty()) {
                read(i, blob);
            }
        }
        return;
    }
    ChildrenById<Child> rowChild(children);
    // Names that listings read: every child's from its listed values, which hold
    // them alone; any others: every child's blob searched for them.
    StatementUse statement(!listedOnly      ? m_statements->childData
                           : m_listedColumn ? m_statements->listedColumn
                                            : m_statements->listedData);
    statement->Bind(1, parent);
    while (statement->Step()) {
        if (const auto at = rowChild.Find(statement->Int(0))) {
            read(*at, statement->BlobView(1));
        }
    }
}

std::vector<ChildWithValues> SqliteBackend::ChildValues(std::int64_t parent,
                                                        const std::vector<std::string>& names,
                                                        const std::vector<StoredKey>* listed) {
    WriteCache();
    // Several statements that see one state of the store.
    const OwnRead read(*this, !m_reading && !m_writing);
    return ReadChildValues(parent, names, listed);
}

std::vector<ChildWithValues> SqliteBackend::ReadChildValues(std::int64_t parent,
                                                            const std::vector<std::string>& names,
                                                            const std::vector<StoredKey>* listed) {
    std::vector<ChildWithValues> result;
    std::vector<StoredKey> children;
    if (!listed) {
        children = Children(parent);
        listed = &children;
    }
    result.reserve(listed->size());
    for (const auto& child : *listed) {
        result.push_back(ChildWithValues{child.id, child.name,
                                         std::vector<std::optional<RegistryValue>>(names.size())});
    }
    if (result.empty() || names.empty()) {
        return result;
    }
    if (m_version1) {
        for (auto& child : result) {
            for (std::size_t i = 0; i < names.size(); ++i) {
                child.values[i] = KeyValue(child.id, names[i]);
            }
        }
        return result;
    }
    if (m_version2) {
        std::unordered_map<std::int64_t, std::size_t> positions;
        for (std::size_t i = 0; i < result.size(); ++i) {
            positions.emplace(result[i].id, i);
        }
        m_version2->ChildValues(parent, names, result, positions);
        return result;
    }
    const bool allListed = (m_hasListed || m_listedColumn) &&
                           std::all_of(names.begin(), names.end(),
                                       [](const std::string& name) { return IsListedName(name); });
    const auto read = [&](std::size_t at, std::span<const std::uint8_t> blob) {
        auto& values = result[at].values;
        std::size_t found = 0;
        PackedValuesReader reader(blob);
        PackedValue value;
        while (found < names.size() && reader.Next(value)) {
            for (std::size_t i = 0; i < names.size(); ++i) {
                if (!values[i] && SameValueName(value.name, names[i])) {
                    values[i] = value.ToValue();
                    ++found;
                }
            }
        }
    };
    ReadChildBlobs(parent, allListed, result, read);
    return result;
}

bool SqliteBackend::ListedChildValue(std::int64_t parent, const std::string& name,
                                     const std::vector<StoredKey>& listed,
                                     ChildValueColumn& values) {
    if (m_version1 || m_version2) {
        return false;
    }
    WriteCache();
    const OwnRead read(*this, !m_reading && !m_writing);
    ReadListedChildValue(parent, name, listed, values);
    return true;
}

void SqliteBackend::ReadListedChildValue(std::int64_t parent, const std::string& name,
                                         const std::vector<StoredKey>& listed,
                                         ChildValueColumn& values) {
    values.Reset(listed.size());
    if (listed.empty()) {
        return;
    }
    const auto read = [&](std::size_t at, std::span<const std::uint8_t> blob) {
        PackedValue value;
        // The Local Port begins every connection's listed values, spelt as the
        // wizard asks for it: taken without going through the blob.
        bool found = PackedValuesReader::FirstSpelt(blob, name, value);
        if (!found) {
            PackedValuesReader reader(blob);
            while (!found && reader.Next(value)) {
                found = SameValueName(value.name, name);
            }
        }
        if (!found) {
            return;
        }
        // A port's data, ASCII text, written into its place at once.
        if (const auto size = value.PlainDataSize()) {
            values.SetSized(at, value.name, value.type, *size,
                            [&](std::uint8_t* to) { value.WritePlainData(to); });
        } else {
            values.Set(at, value.name, value.type,
                       [&](std::vector<std::uint8_t>& bytes) { value.AppendData(bytes); });
        }
    };
    const bool isListed = (m_hasListed || m_listedColumn) && IsListedName(name);
    ReadChildBlobs(parent, isListed, listed, read);
}

bool SqliteBackend::KeptFits(std::int64_t parent) {
    return m_kept.parent == parent && m_kept.commits == m_commits && !m_writing &&
           m_kept.dataVersion == DataVersion();
}

unsigned SqliteBackend::DataVersion() {
    // Changes with every commit to the file, of any connection, seen by the
    // last read of it.
    unsigned version = 0;
    sqlite3_file_control(m_db.Handle(), "main", SQLITE_FCNTL_DATA_VERSION, &version);
    return version;
}

struct SqliteBackend::KeyScan {
    std::vector<StoredKey> rows; // every key but the roots, by parent and folded name
    std::unordered_map<std::int64_t, std::pair<std::size_t, std::size_t>> children; // [begin, end)
};

std::vector<SubtreeKey> SqliteBackend::Subtree(std::int64_t top) {
    if (m_version1 || top < 1 || top > static_cast<std::int64_t>(kStoreRoots.size())) {
        return StoreBackend::Subtree(top);
    }
    WriteKeys();
    // Below a root, one scan of every key costs less than a query for each; the
    // scan serves every root of one read (an export of the whole store).
    std::unique_ptr<KeyScan> scan = std::move(m_keyScan);
    if (!scan) {
        scan = std::make_unique<KeyScan>();
        StatementUse statement(m_statements->allKeys);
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
    StatementUse statement(m_statements->readMeta);
    statement->Bind(1, name);
    return statement->Step() ? statement->Text(0) : std::string();
}

void SqliteBackend::WriteMeta(const char* name, const std::string& value) {
    StatementUse statement(m_statements->writeMeta);
    statement->Bind(1, name).Bind(2, value);
    statement->Step();
}

std::int64_t SqliteBackend::ChangeCount() {
    if (!m_statements) {
        return 0;
    }
    return std::strtoll(ReadMeta("changes").c_str(), nullptr, 10);
}

void SqliteBackend::BeginWrite(bool deletionsOnly) {
    EndRead();
    if (m_readOnly) {
        throw StoreError(StoreError::Kind::ReadOnly, "the store is open for reading only");
    }
    m_cache.clear();
    m_cacheBytes = 0;
    m_cacheLimit = kCacheLimit;
    m_childless.clear();
    m_pendingKeys.clear();
    m_nextKeyId = 0;
    m_keyScan.reset();
    if (m_listings) {
        m_listings->Forget();
    }
    m_db.Exec("BEGIN IMMEDIATE");
    m_writing = true;
    m_legacyWrite = false;
    try {
        const int schema = ReadSchemaVersion();
        if (schema != m_schema) {
            m_schema = schema;
            PrepareStatements();
        }
        if (m_schema != kSchemaVersion || ReadMeta("unicode") != text::UnicodeVersion()) {
            m_db.Exec("SAVEPOINT upgrade");
            try {
                if (m_schema == SqliteVersion1Store::kSchema) {
                    UpgradeVersion1(m_db);
                } else if (m_schema == SqliteVersion2Values::kSchema) {
                    UpgradeVersion2(m_db);
                }
                if (m_schema < kSchemaVersion4Number) {
                    UpgradeVersion3(m_db);
                }
                if (m_schema < kSchemaVersion) {
                    UpgradeVersion4(m_db);
                }
                m_schema = kSchemaVersion;
                PrepareStatements();
                if (ReadMeta("unicode") != text::UnicodeVersion()) {
                    RefoldNames();
                }
                m_db.Exec("RELEASE upgrade");
            } catch (const StoreError& error) {
                if (error.GetKind() != StoreError::Kind::NameClash || !deletionsOnly) {
                    throw;
                }
                // The person resolves the clash by deleting one of the two names,
                // in the store's old form.
                m_db.Exec("ROLLBACK TO upgrade");
                m_db.Exec("RELEASE upgrade");
                m_schema = ReadSchemaVersion();
                PrepareStatements();
                m_legacyWrite = true;
            }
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
    WriteCache();
    if (m_listings) {
        m_listings->Write();
    }
    m_db.Exec("COMMIT");
    m_writing = false;
    m_cache.clear();
    m_cacheBytes = 0;
    m_childless.clear();
    m_nextKeyId = 0;
}

void SqliteBackend::Rollback() noexcept {
    if (m_listings) {
        m_listings->Forget();
    }
    m_cache.clear();
    m_cacheBytes = 0;
    m_childless.clear();
    m_pendingKeys.clear();
    m_nextKeyId = 0;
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
        } else if (m_hasListed) {
            m_hasListed = HasListedTable(m_db.Handle());
        }
    } catch (...) {
    }
}

void SqliteBackend::CheckWritable() const {
    if (m_legacyWrite || m_schema != kSchemaVersion) {
        throw StoreError(StoreError::Kind::NameClash,
                         "the store has names that count as one; only deletions can be saved");
    }
}

std::int64_t SqliteBackend::CreateChild(std::int64_t parent, const std::string& name) {
    CheckWritable();
    constexpr std::int64_t kLastId = std::numeric_limits<std::int64_t>::max();
    if (m_nextKeyId == 0) {
        StatementUse statement(m_statements->lastKey);
        const std::int64_t last = statement->Step() ? statement->Int(0) : 0;
        m_nextKeyId = last < kLastId ? last + 1 : kLastId;
    }
    // Ids are given on from the largest in the file; one that holds the largest
    // there is has none left to give.
    if (m_nextKeyId == kLastId) {
        ThrowStoreDamaged("its key ids have run out");
    }
    // The key's row waits for others, to be written with them.
    const std::int64_t id = m_nextKeyId++;
    m_pendingKeys.push_back(PendingKey{id, parent, text::FoldUtf8(name), name});
    if (m_listings) {
        m_listings->Made(parent, id);
    }
    if (m_pendingKeys.size() == kRowBatch) {
        WriteKeys();
    }
    m_childless.erase(parent);
    // Forgotten when many: they are only a shortcut.
    if (m_childless.size() >= kChildlessLimit) {
        m_childless.clear();
    }
    m_childless.insert(id);
    // A new key has no values yet: its first value needs no read.
    auto& cached = m_cache[id];
    cached = CachedKey{};
    cached.bytes = cached.values.Bytes();
    m_cacheBytes += cached.bytes;
    return id;
}

void SqliteBackend::DeleteTree(std::int64_t key) {
    if (m_version1) {
        m_version1->DeleteTree(key);
        return;
    }
    // The cache may hold keys of the tree: what it changed is written first and
    // the rest read anew.
    WriteCache();
    m_cache.clear();
    m_cacheBytes = 0;
    m_childless.clear();
    if (m_listings) {
        WriteKeys();
        m_listings->Deleting(key);
    }
    if (m_hasListed) {
        for (auto* listed : {&m_statements->deleteTopListed, &m_statements->deleteTreeListed}) {
            StatementUse statement(*listed);
            statement->Bind(1, key);
            statement->Step();
        }
    }
    {
        StatementUse statement(m_statements->deleteTreeValues);
        statement->Bind(1, key);
        statement->Step();
    }
    StatementUse statement(m_statements->deleteTreeKeys);
    statement->Bind(1, key);
    statement->Step();
}

SqliteBackend::CachedKey& SqliteBackend::Cached(std::int64_t key) {
    if (const auto it = m_cache.find(key); it != m_cache.end()) {
        return it->second;
    }
    CachedKey cached;
    {
        StatementUse statement(m_statements->keyData);
        statement->Bind(1, key);
        if (statement->Step()) {
            const auto blob = statement->BlobView(0);
            cached.values = PackedKey(blob);
            cached.stored = true;
            // The blob was read whole just above: damage has been found already.
            cached.listed = m_listedColumn && HasListedValues(blob);
        }
    }
    cached.bytes = cached.values.Bytes();
    m_cacheBytes += cached.bytes;
    return m_cache.emplace(key, std::move(cached)).first->second;
}

void SqliteBackend::Changed(std::int64_t key, CachedKey& cached) {
    cached.changed = true;
    const std::size_t bytes = cached.values.Bytes();
    m_cacheBytes = m_cacheBytes - cached.bytes + bytes;
    cached.bytes = bytes;
    if (m_cacheBytes <= m_cacheLimit) {
        return;
    }
    // Every key but this one leaves the cache once written; this one stays, as
    // values of a key mostly come together, and a key larger than the cache
    // is written again only each time it has doubled.
    WriteCache();
    for (auto it = m_cache.begin(); it != m_cache.end();) {
        it = it->first == key ? std::next(it) : m_cache.erase(it);
    }
    m_cacheBytes = cached.bytes;
    m_cacheLimit = std::max(kCacheLimit, 2 * cached.bytes);
}

void SqliteBackend::WriteKeys() {
    if (m_pendingKeys.empty()) {
        return;
    }
    // Taken out first: after a failure nothing of them is left to write.
    std::vector<PendingKey> keys;
    keys.swap(m_pendingKeys);
    const auto bind = [](SqliteStatement& statement, int first, const PendingKey& key) {
        statement.Bind(first + 1, key.id)
            .Bind(first + 2, key.parent)
            .BindStatic(first + 3, key.fold)
            .BindStatic(first + 4, key.name);
    };
    WriteRows(keys, m_statements->insertKeyBatch, m_statements->insertKey, 4, bind);
}

void SqliteBackend::WriteCache() {
    WriteKeys();
    std::vector<std::int64_t> changed;
    for (const auto& [key, cached] : m_cache) {
        if (cached.changed) {
            changed.push_back(key);
        }
    }
    if (changed.empty()) {
        return;
    }
    // In the table's own order, so that each row goes next to the one before it.
    std::sort(changed.begin(), changed.end());
    try {
        // Rows of vals to write, and keys whose listed values to write (none:
        // NULL), with their blobs.
        std::vector<std::pair<std::int64_t, const std::vector<std::uint8_t>*>> data;
        std::vector<std::pair<std::int64_t, std::vector<std::uint8_t>>> listed;
        for (const std::int64_t key : changed) {
            CachedKey& cached = m_cache.at(key);
            std::vector<std::uint8_t> listedBlob;
            if (cached.values.Empty()) {
                if (cached.stored) {
                    StatementUse statement(m_statements->deleteData);
                    statement->Bind(1, key);
                    statement->Step();
                }
            } else {
                data.emplace_back(key, &cached.values.Blob());
                listedBlob = ListedValuesOf(cached.values.Blob());
            }
            const bool hasListed = !listedBlob.empty();
            if (hasListed || cached.listed) {
                listed.emplace_back(key, std::move(listedBlob));
            }
            cached.stored = !cached.values.Empty();
            cached.listed = hasListed;
            cached.changed = false;
        }
        WriteRows(data, m_statements->writeDataBatch, m_statements->writeData, 2,
                  [](SqliteStatement& statement, int first, const auto& row) {
                      statement.Bind(first + 1, row.first).BindStaticBlob(first + 2, *row.second);
                  });
        // An empty blob is written as NULL (by the statements' nullif).
        WriteRows(listed, m_statements->writeListedColumnBatch, m_statements->writeListedColumn, 2,
                  [](SqliteStatement& statement, int first, const auto& row) {
                      statement.Bind(first + 1, row.first).BindStaticBlob(first + 2, row.second);
                  });
        if (m_listings) {
            for (const auto& row : listed) {
                m_listings->ListedChanged(row.first);
            }
        }
    } catch (...) {
        // After a failure nothing of them is left to write.
        m_cache.clear();
        m_cacheBytes = 0;
        throw;
    }
}

void SqliteBackend::SetValue(std::int64_t key, const RegistryValue& value, bool keepName) {
    CheckWritable();
    CachedKey& cached = Cached(key);
    cached.values.Set(value, keepName);
    Changed(key, cached);
}

void SqliteBackend::DeleteValue(std::int64_t key, std::string_view name) {
    CheckWritable();
    CachedKey& cached = Cached(key);
    if (cached.values.Delete(name)) {
        Changed(key, cached);
    }
}

std::int64_t SqliteBackend::Version(const std::string& folded) {
    if (!m_statements) {
        return 0;
    }
    StatementUse statement(m_statements->version);
    statement->Bind(1, folded);
    return statement->Step() ? statement->Int(0) : 0;
}

void SqliteBackend::SetVersion(const std::string& folded, std::int64_t version) {
    if (!m_statements) {
        return;
    }
    StatementUse statement(m_statements->setVersion);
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
            throw NameClash("key " + std::to_string(clash.Int(2)), clash.Text(0), clash.Text(1),
                            "keys");
        }
    }
    m_db.Exec("DROP INDEX keys_by_name; CREATE UNIQUE INDEX keys_by_name ON keys(parent, fold);");
    // Values keep no folded names, so only two names of one key that now count
    // as one need looking for.
    {
        SqliteStatement all(db, "SELECT key, data FROM vals");
        std::unordered_map<std::string, std::string> seen;
        while (all.Step()) {
            seen.clear();
            PackedValuesReader reader(all.BlobView(1));
            PackedValue value;
            while (reader.Next(value)) {
                const auto [it, added] =
                    seen.try_emplace(text::FoldUtf8(value.name), std::string(value.name));
                if (!added) {
                    throw NameClash("key " + std::to_string(all.Int(0)), it->second,
                                    std::string(value.name), "values");
                }
            }
        }
    }
    // Which names are listed ones may have changed with the case table, and the
    // order of names.
    RebuildListedColumn(m_db);
    SqliteListings(db).RebuildAll();
    PrepareStatements();
    WriteMeta("unicode", std::string(text::UnicodeVersion()));
}

} // namespace qorvel::host
