// The children of a key that has many, kept whole in the table listings, so
// that listing ten thousand connections reads a few dozen rows where the index
// of keys gives ten thousand. A key's children, in the order of their folded
// names, are cut into blocks of a few kilobytes, a row (parent, first, data)
// each: first is the least folded name the block may hold (the empty name for
// the first block), and data its children's entries (ListingReader.h).
//
// A key gets blocks at a commit that leaves it with kChildren children or more;
// from then on every commit keeps them exact, until the key is deleted or a
// commit that changes so many of its children that it makes them anew leaves
// it with fewer. A key without blocks is listed from the index of keys.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct sqlite3;

namespace qorvel::host {

class SqliteListings {
public:
    // A key with this many children or more is listed from its blocks.
    static constexpr std::size_t kChildren = 64;
    // The table and its index.
    static const char* const kSchema;

    explicit SqliteListings(sqlite3* db);
    ~SqliteListings();
    SqliteListings(const SqliteListings&) = delete;
    SqliteListings& operator=(const SqliteListings&) = delete;

    // Hands each block of parent's children to read(block), in their order;
    // false, without calling it, when parent has no blocks.
    bool Read(std::int64_t parent, const std::function<void(std::span<const std::uint8_t>)>& read);

    // What a write transaction changes, told as it happens; the blocks follow
    // at Write. A key made, before any of its values are written:
    void Made(std::int64_t parent, std::int64_t key);
    // A key whose listed values were written, made earlier:
    void ListedChanged(std::int64_t key);
    // A key whose tree is deleted, before its rows go: the blocks of the keys in
    // the tree go with it.
    void Deleting(std::int64_t key);
    // Brings the blocks up to date with keys, once every row of the transaction
    // is written and before it commits.
    void Write();
    // Forgets what the transaction changed (its end, either way).
    void Forget() noexcept;
    // Makes every key's blocks anew from keys (the upgrade to this form, a change
    // of the case table).
    void RebuildAll();

private:
    struct Block;
    struct Statements;

    bool HasBlocks(std::int64_t parent);
    bool AnyBlocks();
    // Makes parent's blocks from keys when it has kChildren children or more.
    void Build(std::int64_t parent);
    // Makes again the entries of these children of parent, which has blocks.
    void Update(std::int64_t parent, const std::unordered_set<std::int64_t>& children);
    void WriteBlock(std::int64_t parent, const Block& block, bool firstBlock);
    void DropBlocks(std::int64_t parent);
    void InsertBlock(std::int64_t parent, std::string_view first,
                     std::span<const std::uint8_t> data);

    sqlite3* m_db;
    std::unique_ptr<Statements> m_statements;
    // The keys that have blocks, read once a transaction needs them.
    std::optional<std::unordered_set<std::int64_t>> m_parents;
    // The keys the transaction made, how many it made under each parent, and
    // the children whose entries to make again, by parent.
    std::unordered_set<std::int64_t> m_made;
    std::unordered_map<std::int64_t, std::size_t> m_madeUnder;
    std::unordered_map<std::int64_t, std::unordered_set<std::int64_t>> m_edits;
    // The folded names of deleted keys whose entries to take out, by id.
    std::unordered_map<std::int64_t, std::string> m_deletedFolds;
};

class SqliteDatabase;

// Brings a version 4 store to version 5 inside the open write transaction.
void UpgradeVersion4(SqliteDatabase& db);

} // namespace qorvel::host
