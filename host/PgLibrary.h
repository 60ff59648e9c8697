// The PostgreSQL client library, loaded when a postgresql:// store is first
// used rather than with the program: a run on a SQLite store then maps none of
// libpq and its TLS, Kerberos and LDAP libraries. The host calls libpq's
// functions by their own names; PgLibrary.cpp forwards each to the loaded
// library.
#pragma once

#include <string>

namespace qorvel::host {

// Loads libpq once; empty when it is there, else a message that names the
// file and the Debian package that holds it. Every way to a PostgreSQL store
// asks this first.
std::string LoadPgLibrary();

} // namespace qorvel::host
