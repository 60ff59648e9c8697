// What a postgresql:// store name turns into for libpq, and what it may not carry.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qorvel::host {

// Whether the store name means the PostgreSQL back end: a postgresql:// or
// postgres:// URI. Everything else (a path, a file: URI) is a SQLite file.
bool IsPostgresStoreName(std::string_view name);

struct PgConnectionString {
    // The connection string handed to libpq; empty when the name is refused.
    std::string conninfo;
    // Why the name was refused.
    std::string error;
};

// Checks a postgresql:// URI and adds what a safe connection needs:
//  - a password in the URI is refused (it would show in process lists); libpq
//    still reads one from ~/.pgpass, PGPASSFILE or PGPASSWORD;
//  - a TCP host gets sslmode=verify-full unless the URI, PGSSLMODE or a named
//    service says how to use TLS; a Unix socket (a host that is a folder, or no
//    host at all with no PGHOST) needs none.
// `environment` looks up a variable, so that tests need not change the process's.
PgConnectionString
MakePgConnectionString(std::string_view uri,
                       std::optional<std::string> (*environment)(const char*) = nullptr);

} // namespace qorvel::host
