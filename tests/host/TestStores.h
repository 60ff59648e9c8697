// Stores for the tests that must hold for every back end: a SQLite file in a
// folder of the test's own, or a fresh database on the PostgreSQL server the
// tests share (scripts/test.sh's cluster, or one started for this program).
#pragma once

#include "host/RegistryStore.h"
#include "support/PostgresServer.h"
#include "support/TempDirectory.h"

#include <memory>
#include <optional>
#include <string>

namespace qorvel::host::test {

enum class Backend { Sqlite, Postgres };

// For INSTANTIATE_TEST_SUITE_P's names.
std::string BackendName(Backend backend);

// A new empty store and the name that opens it again; nullopt (with the reason)
// when the back end cannot be had here. In CI a missing server fails instead.
struct TestStore {
    std::string name;
    std::unique_ptr<RegistryStore> store;
};
std::optional<TestStore> MakeTestStore(Backend backend, const qorvel::test::TempDirectory& dir,
                                       std::string& whyNot);

// Opens the store of a name that MakeTestStore gave.
std::unique_ptr<RegistryStore> OpenTestStore(const std::string& name);

// The server the tests of this program share; nullptr with the reason when
// there is none.
qorvel::test::PostgresServer* SharedPostgresServer(std::string& whyNot);

// A new database with the schema made on that server (or on another), its URI,
// for tests that run qorvel processes; nullopt with the reason when there is no
// server.
std::optional<std::string> MakePostgresStoreUri(std::string& whyNot);
std::string MakePostgresStoreUri(qorvel::test::PostgresServer& server);

// Skips the test (a developer's machine) or fails it (CI) when a store is missing.
#define QORVEL_NEED_STORE(made, whyNot)                                                            \
    do {                                                                                           \
        if (!(made)) {                                                                             \
            if (::qorvel::test::MaySkipWithoutPostgres()) {                                        \
                GTEST_SKIP() << "no store of this kind here: " << (whyNot);                        \
            }                                                                                      \
            FAIL() << "no store of this kind here: " << (whyNot);                                  \
        }                                                                                          \
    } while (false)

} // namespace qorvel::host::test
