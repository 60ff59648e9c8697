#include "host/SqliteListings.h"

#include "host/ListingReader.h"
#include "host/SqliteDatabase.h"
#include "host/SqliteLazyStatement.h"
#include "host/SqliteSchema.h"
#include "host/SqliteStatement.h"
#include "host/StoreError.h"

#include <sqlite3.h>

#include <algorithm>

namespace qorvel::host {

namespace {

// A block is filled to about this many bytes when it is made or split, and
// split once it grows past the most: it stays within one page of the store.
constexpr std::size_t kBlockFill = 8 * 1024;
constexpr std::size_t kBlockMost = 15 * 1024;
// A transaction that changes this many children of one key makes its blocks
// anew rather than each entry (an import).
constexpr std::size_t kManyEdits = 256;

} // namespace

const char* const SqliteListings::kSchema = R"sql(
CREATE TABLE listings(
    id     INTEGER PRIMARY KEY,
    parent INTEGER NOT NULL,
    first  TEXT NOT NULL,
    data   BLOB NOT NULL
);
CREATE UNIQUE INDEX listings_at ON listings(parent, first);
)sql";

struct SqliteListings::Statements {
    explicit Statements(sqlite3* db)
        : read(db, "SELECT data FROM listings WHERE parent = ?1 ORDER BY first"),
          parents(db, "SELECT DISTINCT parent FROM listings"),
          blocksOf(db, "SELECT id, first FROM listings WHERE parent = ?1 ORDER BY first"),
          blockData(db, "SELECT data FROM listings WHERE id = ?1"),
          updateBlock(db, "UPDATE listings SET data = ?2 WHERE id = ?1"),
          deleteBlock(db, "DELETE FROM listings WHERE id = ?1"),
          insertBlock(db, "INSERT INTO listings(parent, first, data) VALUES(?1, ?2, ?3)"),
          dropBlocks(db, "DELETE FROM listings WHERE parent = ?1"),
          dropAll(db, "DELETE FROM listings"),
          dropTree(db, "WITH RECURSIVE tree(id) AS (SELECT ?1 UNION ALL "
                       "SELECT keys.id FROM keys JOIN tree ON keys.parent = tree.id) "
                       "DELETE FROM listings WHERE parent IN tree"),
          keyRow(db, "SELECT parent, fold, name, listed FROM keys WHERE id = ?1"),
          children(db, "SELECT id, fold, name, listed FROM keys WHERE parent = ?1 ORDER BY fold"),
          atLeast(db, "SELECT count(*) FROM (SELECT 1 FROM keys WHERE parent = ?1 LIMIT ?2)"),
          manyChildren(db, "SELECT parent FROM keys WHERE parent <> 0 GROUP BY parent "
                           "HAVING count(*) >= ?1") {}

    SqliteLazyStatement read;
    SqliteLazyStatement parents;
    SqliteLazyStatement blocksOf;
    SqliteLazyStatement blockData;
    SqliteLazyStatement updateBlock;
    SqliteLazyStatement deleteBlock;
    SqliteLazyStatement insertBlock;
    SqliteLazyStatement dropBlocks;
    SqliteLazyStatement dropAll;
    SqliteLazyStatement dropTree;
    SqliteLazyStatement keyRow;
    SqliteLazyStatement children;
    SqliteLazyStatement atLeast;
    SqliteLazyStatement manyChildren;
};

// A block of one key's children while a commit changes it, as it is written.
struct SqliteListings::Block {
    std::int64_t row = 0;
    std::string first;
    bool loaded = false;
    bool changed = false;
    std::vector<std::uint8_t> data;
};

namespace {

// Where in a block each of its entries starts, and its end.
std::vector<std::size_t> EntryStarts(std::span<const std::uint8_t> block) {
    std::vector<std::size_t> starts;
    ListingReader reader(block);
    ListingEntry entry;
    std::size_t at = 0;
    while (true) {
        starts.push_back(at);
        if (!reader.Next(entry)) {
            break;
        }
        at = block.size() - reader.Rest();
    }
    return starts;
}

} // namespace

SqliteListings::SqliteListings(sqlite3* db)
    : m_db(db), m_statements(std::make_unique<Statements>(db)) {}

SqliteListings::~SqliteListings() = default;

bool SqliteListings::Read(std::int64_t parent,
                          const std::function<void(std::span<const std::uint8_t>)>& read) {
    StatementUse statement(m_statements->read);
    statement->Bind(1, parent);
    bool found = false;
    while (statement->Step()) {
        found = true;
        read(statement->BlobView(0));
    }
    return found;
}

bool SqliteListings::HasBlocks(std::int64_t parent) {
    return AnyBlocks() && m_parents->contains(parent);
}

bool SqliteListings::AnyBlocks() {
    if (!m_parents) {
        m_parents.emplace();
        StatementUse statement(m_statements->parents);
        while (statement->Step()) {
            m_parents->insert(statement->Int(0));
        }
    }
    return !m_parents->empty();
}

void SqliteListings::Made(std::int64_t parent, std::int64_t key) {
    m_made.insert(key);
    ++m_madeUnder[parent];
    if (HasBlocks(parent)) {
        m_edits[parent].insert(key);
    }
}

void SqliteListings::ListedChanged(std::int64_t key) {
    // A key made in this transaction is written whole by its parent's update.
    if (m_made.contains(key) || !AnyBlocks()) {
        return;
    }
    StatementUse row(m_statements->keyRow);
    row->Bind(1, key);
    if (row->Step() && HasBlocks(row->Int(0))) {
        m_edits[row->Int(0)].insert(key);
    }
}

void SqliteListings::Deleting(std::int64_t key) {
    if (!AnyBlocks()) {
        return;
    }
    {
        StatementUse row(m_statements->keyRow);
        row->Bind(1, key);
        if (row->Step() && HasBlocks(row->Int(0))) {
            m_edits[row->Int(0)].insert(key);
            if (!m_made.contains(key)) {
                m_deletedFolds.insert_or_assign(key, std::string(row->TextView(1)));
            }
        }
    }
    StatementUse statement(m_statements->dropTree);
    statement->Bind(1, key);
    statement->Step();
    if (sqlite3_changes(m_db) > 0) {
        // Read again when next needed, without the keys of the tree.
        m_parents.reset();
    }
}

void SqliteListings::Write() {
    if (m_edits.empty() && m_madeUnder.empty()) {
        return;
    }
    for (const auto& [parent, children] : m_edits) {
        if (!HasBlocks(parent)) {
            continue; // deleted with its tree
        }
        if (children.size() >= kManyEdits) {
            DropBlocks(parent);
            Build(parent);
        } else {
            Update(parent, children);
        }
    }
    for (const auto& [parent, made] : m_madeUnder) {
        if (HasBlocks(parent)) {
            continue;
        }
        // A key made in this transaction has only the children it was given.
        std::size_t children = made;
        if (!m_made.contains(parent)) {
            StatementUse count(m_statements->atLeast);
            count->Bind(1, parent).Bind(2, static_cast<std::int64_t>(kChildren));
            children = count->Step() ? static_cast<std::size_t>(count->Int(0)) : 0;
        }
        if (children >= kChildren) {
            Build(parent);
        }
    }
    Forget();
}

void SqliteListings::Forget() noexcept {
    m_parents.reset();
    m_made.clear();
    m_madeUnder.clear();
    m_edits.clear();
    m_deletedFolds.clear();
}

void SqliteListings::RebuildAll() {
    Forget();
    {
        StatementUse statement(m_statements->dropAll);
        statement->Step();
    }
    std::vector<std::int64_t> parents;
    {
        StatementUse statement(m_statements->manyChildren);
        statement->Bind(1, static_cast<std::int64_t>(kChildren));
        while (statement->Step()) {
            parents.push_back(statement->Int(0));
        }
    }
    for (const std::int64_t parent : parents) {
        Build(parent);
    }
}

void SqliteListings::DropBlocks(std::int64_t parent) {
    StatementUse statement(m_statements->dropBlocks);
    statement->Bind(1, parent);
    statement->Step();
}

void SqliteListings::InsertBlock(std::int64_t parent, std::string_view first,
                                 std::span<const std::uint8_t> data) {
    StatementUse statement(m_statements->insertBlock);
    statement->Bind(1, parent).BindStatic(2, first).BindStaticBlob(3, data);
    statement->Step();
}

void SqliteListings::Build(std::int64_t parent) {
    // Every block in memory until the children are known to be many.
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> blocks;
    std::size_t count = 0;
    {
        StatementUse statement(m_statements->children);
        statement->Bind(1, parent);
        while (statement->Step()) {
            const ListingEntry entry{statement->Int(0), statement->TextView(2),
                                     statement->TextView(1), statement->BlobView(3)};
            if (blocks.empty() || blocks.back().second.size() >= kBlockFill) {
                blocks.emplace_back(blocks.empty() ? std::string() : std::string(entry.fold),
                                    std::vector<std::uint8_t>());
                blocks.back().second.reserve(kBlockFill + 512);
            }
            AppendListingEntry(blocks.back().second, entry);
            ++count;
        }
    }
    if (count < kChildren) {
        return;
    }
    for (const auto& [first, data] : blocks) {
        InsertBlock(parent, first, data);
    }
}

void SqliteListings::Update(std::int64_t parent, const std::unordered_set<std::int64_t>& children) {
    std::vector<Block> blocks;
    {
        StatementUse statement(m_statements->blocksOf);
        statement->Bind(1, parent);
        while (statement->Step()) {
            Block block;
            block.row = statement->Int(0);
            block.first = statement->Text(1);
            blocks.push_back(std::move(block));
        }
    }
    if (blocks.empty() || !blocks.front().first.empty()) {
        ThrowStoreDamaged("a listing of keys lacks its first block");
    }
    // The search for a name's block below needs them in the order of their
    // first names, as written; a file that sorts them otherwise is damaged.
    for (std::size_t b = 1; b < blocks.size(); ++b) {
        if (blocks[b - 1].first >= blocks[b].first) {
            ThrowStoreDamaged("the blocks of a listing of keys are out of order");
        }
    }
    // The block a folded name belongs in: the last whose first name is not above it.
    const auto blockFor = [&](std::string_view fold) -> Block& {
        const auto after =
            std::upper_bound(blocks.begin(), blocks.end(), fold,
                             [](std::string_view f, const Block& b) { return f < b.first; });
        Block& block = *std::prev(after);
        if (!block.loaded) {
            StatementUse statement(m_statements->blockData);
            statement->Bind(1, block.row);
            if (!statement->Step()) {
                ThrowStoreDamaged("a block of a listing of keys is missing");
            }
            const auto data = statement->BlobView(0);
            block.data.assign(data.begin(), data.end());
            block.loaded = true;
        }
        return block;
    };
    // In the order of ids, so that the same changes always give the same blocks.
    std::vector<std::int64_t> ids(children.begin(), children.end());
    std::sort(ids.begin(), ids.end());
    std::vector<std::uint8_t> entry;
    for (const std::int64_t id : ids) {
        StatementUse row(m_statements->keyRow);
        row->Bind(1, id);
        const bool present = row->Step() && row->Int(0) == parent;
        const std::string_view fold = present ? row->TextView(1) : std::string_view();
        // Its entry as it was: none for a key made since, the one of the folded
        // name it had for a key deleted since.
        std::optional<std::string_view> was;
        if (!m_made.contains(id)) {
            if (present) {
                was = fold;
            } else if (const auto it = m_deletedFolds.find(id); it != m_deletedFolds.end()) {
                was = it->second;
            }
        }
        if (was) {
            Block& block = blockFor(*was);
            ListingReader reader(block.data);
            ListingEntry old;
            for (std::size_t at = 0; reader.Next(old); at = block.data.size() - reader.Rest()) {
                if (old.id == id) {
                    const auto end = block.data.size() - reader.Rest();
                    block.data.erase(block.data.begin() + static_cast<std::ptrdiff_t>(at),
                                     block.data.begin() + static_cast<std::ptrdiff_t>(end));
                    block.changed = true;
                    break;
                }
            }
        }
        if (present) {
            Block& block = blockFor(fold);
            entry.clear();
            AppendListingEntry(entry, ListingEntry{id, row->TextView(2), fold, row->BlobView(3)});
            // Before the first entry of a greater folded name.
            ListingReader reader(block.data);
            ListingEntry next;
            std::size_t at = 0;
            while (reader.Next(next) && next.fold < fold) {
                at = block.data.size() - reader.Rest();
            }
            block.data.insert(block.data.begin() + static_cast<std::ptrdiff_t>(at), entry.begin(),
                              entry.end());
            block.changed = true;
        }
    }
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        if (blocks[b].changed) {
            WriteBlock(parent, blocks[b], b == 0);
        }
    }
}

void SqliteListings::WriteBlock(std::int64_t parent, const Block& block, bool firstBlock) {
    if (block.data.empty() && !firstBlock) {
        // Its names belong to the block before it from now on.
        StatementUse statement(m_statements->deleteBlock);
        statement->Bind(1, block.row);
        statement->Step();
        return;
    }
    // Grown past the most: cut into blocks filled as a new one is, the first
    // of them in the block's own row.
    std::vector<std::pair<std::size_t, std::size_t>> pieces; // [begin, end) in data
    if (block.data.size() <= kBlockMost) {
        pieces.emplace_back(0, block.data.size());
    } else {
        const auto starts = EntryStarts(block.data);
        std::size_t begin = 0;
        for (const std::size_t start : starts) {
            if (start - begin >= kBlockFill || start == block.data.size()) {
                pieces.emplace_back(begin, start);
                begin = start;
            }
        }
    }
    const std::span<const std::uint8_t> data(block.data);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const auto piece = data.subspan(pieces[i].first, pieces[i].second - pieces[i].first);
        if (i == 0) {
            StatementUse statement(m_statements->updateBlock);
            statement->Bind(1, block.row).BindStaticBlob(2, piece);
            statement->Step();
        } else {
            ListingReader reader(piece);
            ListingEntry first;
            reader.Next(first);
            InsertBlock(parent, first.fold, piece);
        }
    }
}

void UpgradeVersion4(SqliteDatabase& db) {
    db.Exec(SqliteListings::kSchema);
    SqliteListings(db.Handle()).RebuildAll();
    db.Exec("PRAGMA user_version = " + std::to_string(kStoreSchemaVersion));
}

} // namespace qorvel::host
