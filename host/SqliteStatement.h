// A prepared SQLite statement; values only ever enter SQL as bound parameters.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace qorvel::host {

class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Parameters are numbered from 1. Bound text and blobs are copied.
    SqliteStatement& Bind(int index, std::string_view text);
    SqliteStatement& Bind(int index, std::int64_t number);
    SqliteStatement& BindBlob(int index, std::span<const std::uint8_t> bytes);
    // Bind without a copy: the text or bytes must stay until the statement is reset.
    SqliteStatement& BindStatic(int index, std::string_view text);
    SqliteStatement& BindStaticBlob(int index, std::span<const std::uint8_t> bytes);

    // true while a row is available; throws StoreError on failure.
    bool Step();
    // Runs a statement that returns no rows, then makes it ready again.
    void Run();
    void Reset();

    std::string Text(int column) const;
    // The column's text in place, valid until the next Step or Reset.
    std::string_view TextView(int column) const;
    std::int64_t Int(int column) const;
    bool IsNull(int column) const;
    bool IsText(int column) const;
    std::vector<std::uint8_t> Blob(int column) const;
    // The column's bytes in place, valid until the next Step or Reset.
    std::span<const std::uint8_t> BlobView(int column) const;

private:
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

} // namespace qorvel::host
