// An open libpq connection with statements that take bound parameters only.
#pragma once

#include "host/StoreError.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct pg_conn;
struct pg_result;

namespace qorvel::host {

// One result of a statement: rows of text columns, NULL as nullopt.
class PgResult {
public:
    explicit PgResult(pg_result* result);

    int Rows() const;
    int Columns() const;
    bool IsNull(int row, int column) const;
    std::string Text(int row, int column) const;
    std::optional<std::string> OptionalText(int row, int column) const;
    long long Number(int row, int column) const;
    // Rows changed by an INSERT, UPDATE or DELETE.
    long long Affected() const;

private:
    struct Deleter {
        void operator()(pg_result* result) const;
    };
    std::unique_ptr<pg_result, Deleter> m_result;
};

// A parameter of a statement: text, binary (bytea) or NULL.
struct PgParam {
    enum class Kind { Text, Binary, Null };

    static PgParam FromText(std::string text) { return {Kind::Text, std::move(text)}; }
    static PgParam FromBinary(std::string bytes) { return {Kind::Binary, std::move(bytes)}; }
    static PgParam FromNumber(long long number) { return {Kind::Text, std::to_string(number)}; }
    static PgParam Null() { return {Kind::Null, {}}; }

    Kind kind;
    std::string data;
};

class PgConnection {
public:
    // Connects with a libpq connection string; throws StoreError with the server's
    // or libpq's reason.
    explicit PgConnection(const std::string& conninfo);
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    // Runs one statement with its parameters ($1, $2, ...). Throws StoreError:
    // Kind::Lost when the connection broke, Kind::Busy for a serialisation failure
    // or a lock that could not be had, Kind::ReadOnly when the role may not write.
    PgResult Exec(std::string_view sql, const std::vector<PgParam>& params = {});

    // Runs a fixed script of several statements that takes no parameters (the
    // schema); never text from outside.
    void RunScript(const char* script);

    bool IsOpen() const;

private:
    struct Deleter {
        void operator()(pg_conn* connection) const;
    };
    [[noreturn]] void Fail(pg_result* result);

    std::unique_ptr<pg_conn, Deleter> m_connection;
};

} // namespace qorvel::host
