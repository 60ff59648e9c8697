/*
 * Chooses the backend by the form of the store name: a SQLite file is opened by RegistryStore
 * itself, a PostgreSQL URI is first turned into a connection string.
 */
#include "host/OpenStore.h"

#include "host/PgBackend.h"
#include "host/PgConnectionString.h"
#include "host/StoreError.h"

namespace qorvel::host {

std::unique_ptr<RegistryStore> OpenStore(const std::string& name, int busyTimeoutMs,
                                         RegistryStore::Access access) {
    if (!IsPostgresStoreName(name)) {
        return std::make_unique<RegistryStore>(name, busyTimeoutMs, access);
    }
    const PgConnectionString connection = MakePgConnectionString(name);
    // An empty conninfo marks a refused URI, with the reason in error.
    if (connection.conninfo.empty()) {
        throw StoreError(StoreError::Kind::Other, connection.error);
    }
    return std::make_unique<RegistryStore>(
        name, std::make_unique<PgBackend>(connection.conninfo, busyTimeoutMs));
}

} // namespace qorvel::host
