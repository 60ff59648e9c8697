/*
 * Gives tests a new store on the back end they ask for. MakeTestStore chooses a file name in the
 * test's folder for SQLite or has MakePostgresStoreUri create a database on the shared server,
 * then opens either one through OpenTestStore. Without a server the reason travels up in whyNot
 * beside an empty optional.
 */
#include "host/TestStores.h"

#include "host/OpenStore.h"
#include "host/PgBackend.h"
#include "host/PgConnectionString.h"
#include "support/PostgresServer.h"

namespace qorvel::host::test {

// One server for the whole test program, stopped when the program ends.
qorvel::test::PostgresServer* SharedPostgresServer(std::string& whyNot) {
    static std::string reason;
    // The static is initialized once, so a failed start is not tried again: later calls get the
    // same null pointer and the same stored reason.
    static const std::unique_ptr<qorvel::test::PostgresServer> server =
        qorvel::test::PostgresServer::Start(QORVEL_SOURCE_DIR "/scripts/pg-cluster.sh", reason);
    whyNot = reason;
    return server.get();
}

std::string MakePostgresStoreUri(qorvel::test::PostgresServer& server) {
    const std::string uri = server.Uri(server.CreateDatabase());
    // The temporary backend sets up the new database before anyone learns its URI.
    PgBackend(MakePgConnectionString(uri).conninfo, PgBackend::Administration{}).Init();
    return uri;
}

std::string BackendName(Backend backend) {
    return backend == Backend::Sqlite ? "Sqlite" : "Postgres";
}

std::optional<std::string> MakePostgresStoreUri(std::string& whyNot) {
    auto* server = SharedPostgresServer(whyNot);
    if (server == nullptr) {
        return std::nullopt;
    }
    return MakePostgresStoreUri(*server);
}

std::optional<TestStore> MakeTestStore(Backend backend, const qorvel::test::TempDirectory& dir,
                                       std::string& whyNot) {
    std::string name;
    if (backend == Backend::Sqlite) {
        name = dir / "registry.sqlite";
    } else if (auto uri = MakePostgresStoreUri(whyNot)) {
        name = *uri;
    } else {
        return std::nullopt;
    }
    return TestStore{name, OpenTestStore(name)};
}

std::unique_ptr<RegistryStore> OpenTestStore(const std::string& name) {
    return OpenStore(name, RegistryStore::kDefaultBusyTimeoutMs, RegistryStore::Access::ReadWrite);
}

} // namespace qorvel::host::test
