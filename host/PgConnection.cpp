/*
 * Keeps libpq's connection and result handles in owning objects and turns failures into
 * StoreError. Exec lines up the parameter arrays for libpq and hands the answer to a PgResult,
 * whose accessors read cells until its destructor clears it. A failed statement goes to Fail,
 * which judges by connection state first and SQLSTATE second, frees the result and throws. A
 * connection that cannot be opened throws from the constructor instead.
 */
#include "host/PgConnection.h"

#include <libpq-fe.h>

#include <cstdlib>
#include <cstring>

namespace qorvel::host {

namespace {

// libpq ends its messages with a line break, so "no such host\n" becomes "no such host". A null or
// blank message becomes a fixed sentence, so the reason is never empty.
std::string Trimmed(const char* message) {
    std::string text = message != nullptr ? message : "";
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
        text.pop_back();
    }
    return text.empty() ? "the server gave no reason" : text;
}

// "57P01" matches none of the exact codes, but its first four characters are "57P0", so it maps to
// Lost. A missing or unlisted code maps to Other.
StoreError::Kind KindOfState(const char* sqlState) {
    if (sqlState == nullptr) {
        return StoreError::Kind::Other;
    }
    const std::string_view state = sqlState;
    // 40001 serialization_failure, 40P01 deadlock_detected, 55P03 lock_not_available.
    if (state == "40001" || state == "40P01" || state == "55P03") {
        return StoreError::Kind::Busy;
    }
    // 25006 read_only_sql_transaction, 42501 insufficient_privilege.
    if (state == "25006" || state == "42501") {
        return StoreError::Kind::ReadOnly;
    }
    // 53100 disk_full.
    if (state == "53100") {
        return StoreError::Kind::Full;
    }
    // Class 08: connection exceptions; 57P01..57P03: the server shuts down.
    if (state.substr(0, 2) == "08" || state.substr(0, 4) == "57P0") {
        return StoreError::Kind::Lost;
    }
    return StoreError::Kind::Other;
}

} // namespace

void PgResult::Deleter::operator()(pg_result* result) const {
    PQclear(result);
}

PgResult::PgResult(pg_result* result) : m_result(result) {}

int PgResult::Rows() const {
    return PQntuples(m_result.get());
}

int PgResult::Columns() const {
    return PQnfields(m_result.get());
}

bool PgResult::IsNull(int row, int column) const {
    return PQgetisnull(m_result.get(), row, column) != 0;
}

// libpq hands out an empty string for a NULL cell, so NULL and empty text look alike here;
// OptionalText asks IsNull first.
std::string PgResult::Text(int row, int column) const {
    return std::string(PQgetvalue(m_result.get(), row, column),
                       static_cast<std::size_t>(PQgetlength(m_result.get(), row, column)));
}

std::optional<std::string> PgResult::OptionalText(int row, int column) const {
    if (IsNull(row, column)) {
        return std::nullopt;
    }
    return Text(row, column);
}

long long PgResult::Number(int row, int column) const {
    return std::strtoll(PQgetvalue(m_result.get(), row, column), nullptr, 10);
}

long long PgResult::Affected() const {
    return std::strtoll(PQcmdTuples(m_result.get()), nullptr, 10);
}

void PgConnection::Deleter::operator()(pg_conn* connection) const {
    PQfinish(connection);
}

PgConnection::PgConnection(const std::string& conninfo)
    : m_connection(PQconnectdb(conninfo.c_str())) {
    if (!m_connection) {
        throw StoreError(StoreError::Kind::Other, "out of memory");
    }
    // A failed attempt still yields a connection object, which holds the reason. The text is
    // copied before the throw destroys m_connection.
    if (PQstatus(m_connection.get()) != CONNECTION_OK) {
        throw StoreError(StoreError::Kind::Other, Trimmed(PQerrorMessage(m_connection.get())));
    }
    // Notices (such as "relation already exists, skipping") are not the user's business.
    PQsetNoticeProcessor(
        m_connection.get(), [](void*, const char*) {}, nullptr);
}

bool PgConnection::IsOpen() const {
    return PQstatus(m_connection.get()) == CONNECTION_OK;
}

PgResult PgConnection::Exec(std::string_view sql, const std::vector<PgParam>& params) {
    std::vector<const char*> values;
    std::vector<int> lengths;
    std::vector<int> formats;
    values.reserve(params.size());
    for (const PgParam& param : params) {
        // The pointers borrow from params, which must outlive the call below. A null pointer means
        // SQL NULL, while an empty string keeps a valid pointer and stays an empty value.
        values.push_back(param.kind == PgParam::Kind::Null ? nullptr : param.data.data());
        lengths.push_back(static_cast<int>(param.data.size()));
        formats.push_back(param.kind == PgParam::Kind::Binary ? 1 : 0);
    }
    const std::string text(sql);
    // No parameter types are given, so the server infers them. The final 0 asks for results as
    // text, which Number relies on.
    pg_result* result =
        PQexecParams(m_connection.get(), text.c_str(), static_cast<int>(params.size()), nullptr,
                     values.data(), lengths.data(), formats.data(), 0);
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        Fail(result);
    }
    return PgResult(result);
}

// PQexec accepts several statements in one string, which PQexecParams does not; a failing
// statement ends the script.
void PgConnection::RunScript(const char* script) {
    pg_result* result = PQexec(m_connection.get(), script);
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        Fail(result);
    }
    PQclear(result);
}

// Takes ownership of result, which may be null. The message is copied before PQclear because the
// field pointers lead into the result.
void PgConnection::Fail(pg_result* result) {
    StoreError::Kind kind = StoreError::Kind::Other;
    std::string message;
    if (result == nullptr || PQstatus(m_connection.get()) != CONNECTION_OK) {
        kind = StoreError::Kind::Lost;
        message = Trimmed(PQerrorMessage(m_connection.get()));
    } else {
        kind = KindOfState(PQresultErrorField(result, PG_DIAG_SQLSTATE));
        const char* primary = PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY);
        message = Trimmed(primary != nullptr ? primary : PQresultErrorMessage(result));
    }
    PQclear(result);
    throw StoreError(kind, message);
}

} // namespace qorvel::host
