/*
 * Loads libpq at run time and defines functions under libpq's own names that pass calls on to it,
 * so the program can start without the library. The first call to LoadPgLibrary or to a forwarder
 * opens the library and looks up the listed functions. The outcome, a table or an error, is kept
 * for the life of the process. A forwarder fetches the table through Pq, which throws the stored
 * error if loading failed.
 */
#include "host/PgLibrary.h"

#include "host/StoreError.h"

#include <dlfcn.h>

// The forwarders below are the host's own: hidden, so that they never stand in
// for libpq's functions inside libpq itself.
#pragma GCC visibility push(hidden)
#include <libpq-fe.h>
#pragma GCC visibility pop

namespace qorvel::host {

namespace {

// The library of the interface the host is built against.
constexpr const char* kLibraryFile = "libpq.so.5";

// One list feeds both the pointer table and the lookup in Load, so the two cannot drift apart. A
// further libpq function needs a line here and a forwarder below.
#define QORVEL_PQ_FUNCTIONS(X)                                                                     \
    X(PQclear)                                                                                     \
    X(PQcmdTuples)                                                                                 \
    X(PQconnectdb)                                                                                 \
    X(PQconninfoFree)                                                                              \
    X(PQconninfoParse)                                                                             \
    X(PQerrorMessage)                                                                              \
    X(PQexec)                                                                                      \
    X(PQexecParams)                                                                                \
    X(PQfinish)                                                                                    \
    X(PQfreemem)                                                                                   \
    X(PQgetisnull)                                                                                 \
    X(PQgetlength)                                                                                 \
    X(PQgetvalue)                                                                                  \
    X(PQnfields)                                                                                   \
    X(PQntuples)                                                                                   \
    X(PQresultErrorField)                                                                          \
    X(PQresultErrorMessage)                                                                        \
    X(PQresultStatus)                                                                              \
    X(PQsetNoticeProcessor)                                                                        \
    X(PQstatus)

// decltype takes the pointer types from the libpq header, so the table cannot disagree with it.
// The leading :: picks the global function, not the member of the same name.
struct Functions {
#define QORVEL_PQ_POINTER(name) decltype(&::name) name = nullptr;
    QORVEL_PQ_FUNCTIONS(QORVEL_PQ_POINTER)
#undef QORVEL_PQ_POINTER
};

struct Library {
    Functions functions;
    std::string error; // empty once loaded
};

// RTLD_NOW resolves the library's own symbols at once, so an unresolved function shows here and
// not in a later call. RTLD_LOCAL keeps its symbols from serving libraries loaded afterwards.
Library Load() {
    Library library;
    // Never unloaded: connections may stay open to the end of the process.
    void* handle = dlopen(kLibraryFile, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = dlerror();
        library.error = std::string("The PostgreSQL client library could not be loaded: ") +
                        (reason != nullptr ? reason : kLibraryFile) +
                        ". A postgresql:// store needs " + kLibraryFile +
                        " (the Debian package libpq5).";
        return library;
    }
// Stops at the first missing name. Pointers found earlier stay set, but the non-empty error makes
// Pq refuse the whole table. For PQexec, #name gives "PQexec" to both dlsym and the message.
#define QORVEL_PQ_RESOLVE(name)                                                                    \
    library.functions.name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name));            \
    if (library.functions.name == nullptr) {                                                       \
        library.error = std::string("The PostgreSQL client library ") + kLibraryFile +             \
                        " has no " #name "; it is older than this program needs.";                 \
        return library;                                                                            \
    }
    QORVEL_PQ_FUNCTIONS(QORVEL_PQ_RESOLVE)
#undef QORVEL_PQ_RESOLVE
    return library;
}

const Library& Loaded() {
    // A local static is initialised once even when threads meet here. A failed load is kept too,
    // so installing the library later helps only a new process.
    static const Library library = Load();
    return library;
}

// Every forwarder runs after LoadPgLibrary said yes; should one run before,
// it fails as the store does.
const Functions& Pq() {
    const Library& library = Loaded();
    if (!library.error.empty()) {
        throw StoreError(StoreError::Kind::Other, library.error);
    }
    return library.functions;
}

} // namespace

// An empty string means the forwarders can be used. Asking first gives the caller the reason as
// text instead of an exception.
std::string LoadPgLibrary() {
    return Loaded().error;
}

} // namespace qorvel::host

using qorvel::host::Pq;

// PgResult's deleter calls this from a destructor, where a throw would end the process. It holds a
// result that libpq made, so the library is loaded by then.
void PQclear(PGresult* res) {
    Pq().PQclear(res);
}
char* PQcmdTuples(PGresult* res) {
    return Pq().PQcmdTuples(res);
}
PGconn* PQconnectdb(const char* conninfo) {
    return Pq().PQconnectdb(conninfo);
}
void PQconninfoFree(PQconninfoOption* connOptions) {
    Pq().PQconninfoFree(connOptions);
}
// On failure libpq may store a message in *errmsg, which the caller releases with PQfreemem.
PQconninfoOption* PQconninfoParse(const char* conninfo, char** errmsg) {
    return Pq().PQconninfoParse(conninfo, errmsg);
}
char* PQerrorMessage(const PGconn* conn) {
    return Pq().PQerrorMessage(conn);
}
PGresult* PQexec(PGconn* conn, const char* query) {
    return Pq().PQexec(conn, query);
}
PGresult* PQexecParams(PGconn* conn, const char* command, int nParams, const Oid* paramTypes,
                       const char* const* paramValues, const int* paramLengths,
                       const int* paramFormats, int resultFormat) {
    return Pq().PQexecParams(conn, command, nParams, paramTypes, paramValues, paramLengths,
                             paramFormats, resultFormat);
}
void PQfinish(PGconn* conn) {
    Pq().PQfinish(conn);
}
void PQfreemem(void* ptr) {
    Pq().PQfreemem(ptr);
}
int PQgetisnull(const PGresult* res, int tup_num, int field_num) {
    return Pq().PQgetisnull(res, tup_num, field_num);
}
int PQgetlength(const PGresult* res, int tup_num, int field_num) {
    return Pq().PQgetlength(res, tup_num, field_num);
}
// The pointer leads into the result and dies with PQclear, so Text copies the bytes.
char* PQgetvalue(const PGresult* res, int tup_num, int field_num) {
    return Pq().PQgetvalue(res, tup_num, field_num);
}
int PQnfields(const PGresult* res) {
    return Pq().PQnfields(res);
}
int PQntuples(const PGresult* res) {
    return Pq().PQntuples(res);
}
// Null when the result lacks the field; KindOfState and Fail both allow for that.
char* PQresultErrorField(const PGresult* res, int fieldcode) {
    return Pq().PQresultErrorField(res, fieldcode);
}
char* PQresultErrorMessage(const PGresult* res) {
    return Pq().PQresultErrorMessage(res);
}
// libpq reports PGRES_FATAL_ERROR for a null result, so Exec and RunScript reach Fail without a
// null test of their own.
ExecStatusType PQresultStatus(const PGresult* res) {
    return Pq().PQresultStatus(res);
}
PQnoticeProcessor PQsetNoticeProcessor(PGconn* conn, PQnoticeProcessor proc, void* arg) {
    return Pq().PQsetNoticeProcessor(conn, proc, arg);
}
// Gives the last state libpq noticed without asking the server, so a dropped connection can read
// as CONNECTION_OK until a statement fails.
ConnStatusType PQstatus(const PGconn* conn) {
    return Pq().PQstatus(conn);
}
