// A PostgreSQL server for the tests that need one: the cluster that
// scripts/test.sh started (QORVEL_TEST_PG_SOCKET names its socket folder), or a
// throwaway cluster of this process's own, stopped and removed with the object.
// Each test asks it for a fresh database, so tests never see each other's data.
#pragma once

#include <memory>
#include <string>

namespace qorvel::test {

class PostgresServer {
public:
    // The server, or nullptr with the reason in whyNot (no server binaries, a
    // cluster that would not start). `clusterScript` is scripts/pg-cluster.sh.
    // ownCluster: always a cluster of this process's own (for tests that stop it),
    // never the shared one.
    static std::unique_ptr<PostgresServer> Start(const std::string& clusterScript,
                                                 std::string& whyNot, bool ownCluster = false);
    ~PostgresServer();
    PostgresServer(const PostgresServer&) = delete;
    PostgresServer& operator=(const PostgresServer&) = delete;

    // A new empty database; its name.
    std::string CreateDatabase();
    // The URI of a database for another role (made with Psql).
    std::string Uri(const std::string& database, const std::string& user = "qorvel_admin") const;
    // Runs SQL through psql as the superuser in a database; its exit status.
    int Psql(const std::string& database, const std::string& sql) const;

    // Stops the server at once and starts it again (for tests of a server that goes
    // away); only for a cluster of this process's own.
    bool OwnsCluster() const { return m_owned; }
    void Stop();
    void Restart();

private:
    PostgresServer(std::string script, std::string socketDir, bool owned);
    // Runs pg-cluster.sh with a command on this server's folder.
    int Cluster(const char* command) const;

    std::string m_script;
    std::string m_socketDir;
    bool m_owned;
    int m_databases = 0;
};

// Whether a test that needs a server may skip when there is none: on a
// developer's machine without the binaries, yes; in CI (CI set), never.
bool MaySkipWithoutPostgres();

} // namespace qorvel::test
