// What a postgresql:// store name becomes for libpq: refused passwords, TLS for TCP hosts.
#include "host/PgConnectionString.h"

#include <gtest/gtest.h>

#include <map>

namespace qorvel::host {
namespace {

std::map<std::string, std::string> g_env;

std::optional<std::string> FakeEnvironment(const char* name) {
    const auto it = g_env.find(name);
    if (it == g_env.end()) {
        return std::nullopt;
    }
    return it->second;
}

TEST(PgConnectionString, TellsPostgresNamesFromFiles) {
    EXPECT_TRUE(IsPostgresStoreName("postgresql://db.example/qorvel"));
    EXPECT_TRUE(IsPostgresStoreName("postgres:///qorvel"));
    EXPECT_FALSE(IsPostgresStoreName("/var/lib/qorvel/registry.sqlite"));
    EXPECT_FALSE(IsPostgresStoreName("file:registry.sqlite"));
    EXPECT_FALSE(IsPostgresStoreName("postgresql.sqlite"));
}

TEST(PgConnectionString, AddsTlsOnlyWhereNothingSaysHow) {
    struct Case {
        const char* uri;
        std::map<std::string, std::string> env;
        const char* conninfo; // nullptr: refused
    };
    const Case cases[] = {
        {"postgresql://db.example/qorvel",
         {},
         "postgresql://db.example/qorvel?sslmode=verify-full"},
        {"postgresql://db.example/qorvel?user=term",
         {},
         "postgresql://db.example/qorvel?user=term&sslmode=verify-full"},
        {"postgresql://db.example/qorvel?sslmode=disable",
         {},
         "postgresql://db.example/qorvel?sslmode=disable"},
        {"postgresql://db.example/qorvel",
         {{"PGSSLMODE", "require"}},
         "postgresql://db.example/qorvel"},
        {"postgresql:///qorvel?service=fleet", {}, "postgresql:///qorvel?service=fleet"},
        // A socket folder, or no host at all: no TLS to ask for.
        {"postgresql:///qorvel?host=/run/postgresql",
         {},
         "postgresql:///qorvel?host=/run/postgresql"},
        {"postgresql:///qorvel", {}, "postgresql:///qorvel"},
        // No host in the URI but a TCP PGHOST.
        {"postgresql:///qorvel",
         {{"PGHOST", "db.example"}},
         "postgresql:///qorvel?sslmode=verify-full"},
        {"postgresql://%2Frun%2Fpostgresql/qorvel", {}, "postgresql://%2Frun%2Fpostgresql/qorvel"},
        {"postgresql://10.0.0.5:5433/qorvel",
         {},
         "postgresql://10.0.0.5:5433/qorvel?sslmode=verify-full"},
        {"postgresql://user:secret@db.example/qorvel", {}, nullptr},
        {"postgresql://db.example/qorvel?password=secret", {}, nullptr},
        {"postgresql://db.example/qorvel?nosuchoption=1", {}, nullptr},
    };
    for (const Case& c : cases) {
        g_env = c.env;
        const auto result = MakePgConnectionString(c.uri, FakeEnvironment);
        if (c.conninfo == nullptr) {
            EXPECT_TRUE(result.conninfo.empty()) << c.uri;
            EXPECT_FALSE(result.error.empty()) << c.uri;
        } else {
            EXPECT_EQ(result.conninfo, c.conninfo) << c.uri;
            EXPECT_EQ(result.error, "") << c.uri;
        }
    }
}

TEST(PgConnectionString, APasswordIsRefusedWithTheWayToGiveOne) {
    g_env.clear();
    const auto result = MakePgConnectionString("postgresql://u:pw@h/db", FakeEnvironment);
    EXPECT_NE(result.error.find("~/.pgpass"), std::string::npos) << result.error;
    EXPECT_EQ(result.error.find("pw"), std::string::npos) << "the password is echoed back";
}

} // namespace
} // namespace qorvel::host
