// The registry kept in a PostgreSQL database, shared by many terminals. Reads are
// single statements; all writes of a call arrive together as one WriteSet and are
// applied in one transaction that holds the store's write lock (an advisory
// transaction lock), so writers are serialised as SQLite's BEGIN IMMEDIATE
// serialises them, while readers never wait.
//
// The schema is made and upgraded only by Init and Upgrade (`qorvel store init`,
// `qorvel store upgrade`), never by opening, so that one newer terminal cannot
// lock the fleet's older ones out; a database whose schema version this program
// does not know is refused.
#pragma once

#include "host/PgConnection.h"
#include "host/RegistryReader.h"

#include <string>

namespace qorvel::host {

class WriteSet;

class PgRegistryStore : public RegistryReader {
public:
    static constexpr int kSchemaVersion = 1;

    enum class Schema { Missing, Current, Older, Newer, Foreign };

    // Connects and checks the schema; throws StoreError when the server cannot be
    // reached or the database holds no schema of a version this program knows.
    explicit PgRegistryStore(const std::string& conninfo);
    // Connects without checking the schema, for Init and Upgrade.
    static PgRegistryStore ForAdministration(const std::string& conninfo);

    // The state of the database's schema.
    Schema ReadSchema();
    // Makes the schema in an empty database; throws StoreError when the database
    // already holds one (or anything of the same names).
    void Init();
    // Brings an older schema to the current version in one transaction; false when
    // it is current already. Throws StoreError for a newer or a foreign one.
    bool Upgrade();

    std::optional<std::string> FindKey(const RegistryPath& key) override;
    std::vector<std::string> SubkeyNames(const RegistryPath& key) override;
    std::vector<RegistryValue> Values(const RegistryPath& key) override;
    std::optional<RegistryValue> FindValue(const RegistryPath& key, std::string_view name) override;

    // Applies every change in one transaction, or nothing when it throws
    // StoreError. Kind::Lost after the COMMIT was sent means that nobody can tell
    // whether it took effect.
    void Apply(const WriteSet& changes);
    // Whether the role may write: false for a role that may only read.
    bool IsWritable();

    int CommitCount() const { return m_commits; }
    // True once the last Apply sent its COMMIT (for telling a lost connection
    // before the commit from one after it).
    bool CommitSent() const { return m_commitSent; }

private:
    struct Unchecked {};
    PgRegistryStore(const std::string& conninfo, Unchecked);

    PgConnection m_connection;
    int m_commits = 0;
    bool m_commitSent = false;
};

} // namespace qorvel::host
