/*
 * Gives tests a PostgreSQL server reached through a Unix socket directory: either one named by the
 * environment or a throwaway cluster that a shell script starts. Start decides which, and the
 * object remembers whether it owns the cluster, so that the destructor stops just its own.
 * Databases and SQL go through the psql program, run by the shell.
 */
#include "support/PostgresServer.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <unistd.h>

namespace qorvel::test {

namespace {

// Quotes text as one shell word. A single quote cannot stand inside single quotes, so it closes
// them, adds an escaped quote and opens them again: it's becomes 'it'\''s'.
std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

// The process id separates test programs running at once, the random part separates repeated calls
// in one process.
std::string UniqueSuffix() {
    std::random_device device;
    return std::to_string(getpid()) + "_" + std::to_string(device() % 1000000);
}

// The folder for a throwaway cluster: outside the build tree, since the server
// runs as another user when the tests run as root.
std::string NewClusterDir() {
    const char* tmp = std::getenv("TMPDIR");
    const std::string base = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
    return base + "/qorvel-pg-" + UniqueSuffix();
}

} // namespace

// With CI set to a non-empty value, a missing server must not be passed over.
bool MaySkipWithoutPostgres() {
    const char* ci = std::getenv("CI");
    return ci == nullptr || *ci == '\0';
}

std::unique_ptr<PostgresServer> PostgresServer::Start(const std::string& clusterScript,
                                                      std::string& whyNot, bool ownCluster) {
    // An unset and an empty variable count the same; ownCluster forces a new cluster even when a
    // server is named.
    if (const char* socket = std::getenv("QORVEL_TEST_PG_SOCKET");
        !ownCluster && socket && *socket) {
        return std::unique_ptr<PostgresServer>(new PostgresServer(clusterScript, socket, false));
    }
    const std::string dir = NewClusterDir();
    const std::string command = "bash " + Quote(clusterScript) + " start " + Quote(dir) +
                                " > /dev/null 2> " + Quote(dir + ".err");
    const int status = std::system(command.c_str());
    if (status != 0) {
        std::string reason;
        // The script's error output is read before its file is removed, to become the reason given
        // to the caller.
        if (FILE* f = std::fopen((dir + ".err").c_str(), "r")) {
            char line[512];
            while (std::fgets(line, sizeof line, f)) {
                reason += line;
            }
            std::fclose(f);
        }
        std::filesystem::remove(dir + ".err");
        // The script's stop command runs even after a failed start, as the start may have got part
        // of the way.
        std::system(("bash " + Quote(clusterScript) + " stop " + Quote(dir)).c_str());
        whyNot = reason.empty() ? "the PostgreSQL cluster did not start" : reason;
        return nullptr;
    }
    std::filesystem::remove(dir + ".err");
    return std::unique_ptr<PostgresServer>(new PostgresServer(clusterScript, dir, true));
}

PostgresServer::PostgresServer(std::string script, std::string socketDir, bool owned)
    : m_script(std::move(script)), m_socketDir(std::move(socketDir)), m_owned(owned) {}

PostgresServer::~PostgresServer() {
    if (m_owned) {
        Cluster("stop");
    }
}

// The host part is left empty and the socket directory is passed as a parameter, since a path with
// slashes does not fit between the URI's own.
std::string PostgresServer::Uri(const std::string& database, const std::string& user) const {
    return "postgresql:///" + database + "?host=" + m_socketDir + "&user=" + user;
}

int PostgresServer::Psql(const std::string& database, const std::string& sql) const {
    const std::string command = "psql -X -q -v ON_ERROR_STOP=1 " + Quote(Uri(database)) + " -c " +
                                Quote(sql) + " > /dev/null";
    const int status = std::system(command.c_str());
    // Returns psql's exit code, or 128 if the shell did not exit normally.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

std::string PostgresServer::CreateDatabase() {
    // The counter keeps names from one server object distinct. Lower-case letters, digits and
    // underscores need no quoting in the SQL below.
    const std::string name = "qorvel_test_" + UniqueSuffix() + "_" + std::to_string(++m_databases);
    Psql("postgres", "CREATE DATABASE " + name);
    return name;
}

int PostgresServer::Cluster(const char* command) const {
    return std::system(
        ("bash " + Quote(m_script) + " " + command + " " + Quote(m_socketDir) + " > /dev/null")
            .c_str());
}

void PostgresServer::Stop() {
    Cluster("halt");
}

// The socket directory stays the same, so URIs handed out earlier still name it.
void PostgresServer::Restart() {
    Cluster("resume");
}

} // namespace qorvel::test
