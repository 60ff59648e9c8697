// What a kind of database has to offer to hold the registry. Keys are rows with
// an id; names are found without regard to case (text/CaseFold.h) and keep their
// case. RegistryStore builds paths, the write rules, the conflict check and the
// connection versions on top, the same for every back end.
#pragma once

#include "host/ChildValueColumn.h"
#include "host/RegistryValue.h"
#include "host/StoredKey.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qorvel::host {

// A child key with its values of the names asked for, where it has them.
struct ChildWithValues {
    std::int64_t id = 0; // the child's
    std::string child;
    std::vector<std::optional<RegistryValue>> values; // one a name, in the order asked
};

// A key met in a walk over a subtree: depth 1 for the top's children.
struct SubtreeKey {
    std::int64_t id = 0;
    std::size_t depth = 0;
    std::string name;
};

class StoreBackend {
public:
    virtual ~StoreBackend() = default;

    // The id of a root: "HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER" or "HKEY_LOCAL_MACHINE".
    virtual std::int64_t RootId(std::string_view root) = 0;

    // Reads. Outside a transaction each runs on its own; between BeginRead and
    // EndRead they all see one state of the store.
    virtual void BeginRead() = 0;
    virtual void EndRead() = 0;
    // The child of that name. When several stored names count as this one (a
    // store made with another case table), the one spelt exactly so wins.
    virtual std::optional<StoredKey> FindChild(std::int64_t parent, std::string_view name) = 0;
    // In the order of their folded names.
    virtual std::vector<StoredKey> Children(std::int64_t parent) = 0;
    // In the order first written.
    virtual std::vector<RegistryValue> KeyValues(std::int64_t key) = 0;
    virtual std::optional<RegistryValue> KeyValue(std::int64_t key, std::string_view name) = 0;
    // The same values packed as PackedValues.h has them (the format byte first;
    // nothing for a key without values), into blob, whose room is kept from call
    // to call: for reads of every key (export). This one packs KeyValues; a back
    // end that keeps them packed hands its own bytes on.
    virtual void KeyBlob(std::int64_t key, std::vector<std::uint8_t>& blob);
    // Every child of parent with its values of these names, in the order of
    // Children, all from one state of the store. listed: the children as a
    // Children call gave them before, which are then not listed again.
    virtual std::vector<ChildWithValues> ChildValues(std::int64_t parent,
                                                     const std::vector<std::string>& names,
                                                     const std::vector<StoredKey>* listed) = 0;
    // The value of one name of every child in listed (parent's children as a
    // Children call gave them), into values in that order, none where a child
    // has none, all from one state of the store: for a back end that reads them
    // without making a row for each child. false (this one) when it does not; ask
    // ChildValues then.
    virtual bool ListedChildValue(std::int64_t parent, const std::string& name,
                                  const std::vector<StoredKey>& listed, ChildValueColumn& values);
    // Every key below top, parents first and each key's children in the order of
    // Children. This one asks Children of every key; a back end may read them all
    // at once instead.
    virtual std::vector<SubtreeKey> Subtree(std::int64_t top);
    // How many write transactions have changed connections; 0 for a store that
    // does not count them yet.
    virtual std::int64_t ChangeCount() = 0;

    // One write transaction that holds the write lock from its start (SQLite's
    // BEGIN IMMEDIATE). Brings an old store up to date first, in the same
    // transaction; throws StoreError with Kind::NameClash when two stored names
    // now count as one, unless deletionsOnly, where the store stays in its old
    // form and only DeleteKey may follow.
    virtual void BeginWrite(bool deletionsOnly) = 0;
    virtual void Commit() = 0;
    // Ends an open transaction without its changes; never throws.
    virtual void Rollback() noexcept = 0;

    // Writes, inside BeginWrite and Commit.
    // Adds a child that the caller found missing; returns its id.
    virtual std::int64_t CreateChild(std::int64_t parent, const std::string& name) = 0;
    virtual void DeleteTree(std::int64_t key) = 0;
    // keepName: a value that exists keeps the case of its stored name.
    virtual void SetValue(std::int64_t key, const RegistryValue& value, bool keepName) = 0;
    virtual void DeleteValue(std::int64_t key, std::string_view name) = 0;
    // The version of a connection, by its folded name; 0 when it never had one.
    virtual std::int64_t Version(const std::string& folded) = 0;
    virtual void SetVersion(const std::string& folded, std::int64_t version) = 0;
    virtual void SetChangeCount(std::int64_t count) = 0;

    // After a large write (an import): moves what the write left in the
    // database's log into the database now, so that the next small write does not
    // pay for it. Best effort; never throws.
    virtual void Settle() noexcept = 0;

    // Write transactions committed through this connection.
    virtual int CommitCount() const = 0;
};

} // namespace qorvel::host
