/*
 * Turns a store URI into the string libpq connects with, or into a refusal text. After the scheme
 * test the client library is loaded, since libpq's own parser reads the options. Host settings the
 * URI leaves open are looked up in the environment, and host and TLS settings together decide
 * whether an sslmode is appended. A refusal returns early with conninfo still empty.
 */
#include "host/PgConnectionString.h"

#include "host/PgLibrary.h"

#include <libpq-fe.h>

#include <cstdlib>
#include <memory>

namespace qorvel::host {

namespace {

// A variable set to nothing counts as unset, so an empty PGSSLMODE does not pass for a TLS choice.
std::optional<std::string> ProcessEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    return std::string(value);
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

struct OptionsDeleter {
    void operator()(PQconninfoOption* options) const { PQconninfoFree(options); }
};

// A host list as libpq takes it ("a,b"): TCP when any entry is not a socket folder.
bool NamesTcpHost(std::string_view hosts) {
    std::size_t start = 0;
    // For "/run/pg,db1" the comma is at 7; the first entry starts with a slash and is passed over,
    // start becomes 8 and "db1" gives true.
    while (start <= hosts.size()) {
        const std::size_t comma = hosts.find(',', start);
        const std::string_view host = hosts.substr(
            start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        if (!host.empty() && host.front() != '/' && host.front() != '@') {
            return true;
        }
        if (comma == std::string_view::npos) {
            break;
        }
        start = comma + 1;
    }
    return false;
}

} // namespace

bool IsPostgresStoreName(std::string_view name) {
    return StartsWith(name, "postgresql://") || StartsWith(name, "postgres://");
}

PgConnectionString MakePgConnectionString(std::string_view uri,
                                          std::optional<std::string> (*environment)(const char*)) {
    if (environment == nullptr) {
        environment = ProcessEnvironment;
    }
    PgConnectionString result;
    if (!IsPostgresStoreName(uri)) {
        result.error = "not a postgresql:// URI";
        return result;
    }
    result.error = LoadPgLibrary();
    if (!result.error.empty()) {
        return result;
    }
    const std::string text(uri);
    char* parseError = nullptr;
    std::unique_ptr<PQconninfoOption, OptionsDeleter> options(
        PQconninfoParse(text.c_str(), &parseError));
    if (!options) {
        result.error = parseError != nullptr ? parseError : "cannot read the URI";
        PQfreemem(parseError);
        // libpq's messages end with a line break.
        while (!result.error.empty() &&
               (result.error.back() == '\n' || result.error.back() == ' ')) {
            result.error.pop_back();
        }
        return result;
    }
    std::string host;
    std::string hostaddr;
    bool sslModeGiven = false;
    bool serviceGiven = false;
    for (const PQconninfoOption* option = options.get(); option->keyword != nullptr; ++option) {
        // The parser lists the options it knows, with a null val for those the URI does not set.
        if (option->val == nullptr) {
            continue;
        }
        const std::string_view keyword = option->keyword;
        // Tested on the parsed options, so a password before the host and one given as ?password=
        // are caught alike.
        if (keyword == "password") {
            result.error = "a password in the store URI would show in process lists; put it in "
                           "~/.pgpass, PGPASSFILE or PGPASSWORD instead";
            return result;
        }
        if (keyword == "host") {
            host = option->val;
        } else if (keyword == "hostaddr") {
            hostaddr = option->val;
        } else if (keyword == "sslmode") {
            sslModeGiven = true;
        } else if (keyword == "service") {
            serviceGiven = true;
        }
    }
    // libpq falls back to PGHOST when the URI names no host, so the TCP test must look there too.
    if (host.empty()) {
        host = environment("PGHOST").value_or("");
    }
    if (hostaddr.empty()) {
        hostaddr = environment("PGHOSTADDR").value_or("");
    }
    // hostaddr holds a numeric address, so a value there means TCP even when host is a socket
    // folder.
    const bool tcp = NamesTcpHost(host) || !hostaddr.empty();
    const bool sslSaid = sslModeGiven || serviceGiven || environment("PGSSLMODE").has_value() ||
                         environment("PGSERVICE").has_value();
    result.conninfo = text;
    if (tcp && !sslSaid) {
        // A URI ending in "/q" gains "?sslmode=verify-full"; one ending in "/q?connect_timeout=5"
        // gains "&sslmode=verify-full".
        result.conninfo += text.find('?') == std::string::npos ? "?" : "&";
        result.conninfo += "sslmode=verify-full";
    }
    return result;
}

} // namespace qorvel::host
