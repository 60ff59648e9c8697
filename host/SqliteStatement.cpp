/*
 * Wraps one prepared statement of SQLite from compiling its text to finalizing it, and hands
 * failing result codes to SqliteDatabase to be made into errors. A caller binds the parameters,
 * reads columns while Step returns true, and calls Reset before it binds again. Run does the
 * stepping and the reset where the rows do not matter. The column readers report no errors: NULL
 * comes out as an empty text or blob, or as 0.
 */
#include "host/SqliteStatement.h"

#include "host/SqliteDatabase.h"

#include <sqlite3.h>

namespace qorvel::host {

// Just the first statement in sql is compiled; with no tail pointer passed, text after it is
// dropped unnoticed. The length is passed, so the view needs no terminator.
SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) : m_db(db) {
    const int code = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()),
                                        SQLITE_PREPARE_PERSISTENT, &m_stmt, nullptr);
    if (code != SQLITE_OK) {
        SqliteDatabase::Fail(db, code);
    }
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(m_stmt);
}

SqliteStatement& SqliteStatement::Bind(int index, std::string_view text) {
    // A non-null pointer even for empty text, so that it binds as '' and not NULL.
    const int code = sqlite3_bind_text64(m_stmt, index, text.empty() ? "" : text.data(),
                                         text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    if (code != SQLITE_OK) {
        SqliteDatabase::Fail(m_db, code);
    }
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, std::int64_t number) {
    const int code = sqlite3_bind_int64(m_stmt, index, number);
    if (code != SQLITE_OK) {
        SqliteDatabase::Fail(m_db, code);
    }
    return *this;
}

SqliteStatement& SqliteStatement::BindBlob(int index, std::span<const std::uint8_t> bytes) {
    static const std::uint8_t kEmpty = 0;
    // A null pointer would bind NULL whatever the size, which a NOT NULL column refuses; the
    // address of kEmpty binds a blob of no bytes.
    const int code = sqlite3_bind_blob64(m_stmt, index, bytes.empty() ? &kEmpty : bytes.data(),
                                         bytes.size(), SQLITE_TRANSIENT);
    if (code != SQLITE_OK) {
        SqliteDatabase::Fail(m_db, code);
    }
    return *this;
}

SqliteStatement& SqliteStatement::BindStatic(int index, std::string_view text) {
    const int code = sqlite3_bind_text64(m_stmt, index, text.empty() ? "" : text.data(),
                                         text.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (code != SQLITE_OK) {
        SqliteDatabase::Fail(m_db, code);
    }
    return *this;
}

SqliteStatement& SqliteStatement::BindStaticBlob(int index, std::span<const std::uint8_t> bytes) {
    static const std::uint8_t kEmpty = 0;
    const int code = sqlite3_bind_blob64(m_stmt, index, bytes.empty() ? &kEmpty : bytes.data(),
                                         bytes.size(), SQLITE_STATIC);
    if (code != SQLITE_OK) {
        SqliteDatabase::Fail(m_db, code);
    }
    return *this;
}

bool SqliteStatement::Step() {
    const int code = sqlite3_step(m_stmt);
    if (code == SQLITE_ROW) {
        return true;
    }
    if (code == SQLITE_DONE) {
        return false;
    }
    // The message is taken before the reset, which may replace it.
    StoreError error = SqliteDatabase::Error(m_db, code);
    // Without this the statement would stay active after the throw. Its bindings remain until
    // Reset.
    sqlite3_reset(m_stmt);
    throw error;
}

void SqliteStatement::Run() {
    while (Step()) {
    }
    Reset();
}

void SqliteStatement::Reset() {
    // The result repeats the error of the last step, which Step has already thrown. Cleared
    // parameters count as NULL, so the next run must bind them all again.
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

std::string SqliteStatement::Text(int column) const {
    const auto* text = sqlite3_column_text(m_stmt, column);
    // The size is asked after the text, since sqlite3_column_text may convert the value to UTF-8
    // and change its length.
    const int size = sqlite3_column_bytes(m_stmt, column);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size))
                : std::string();
}

std::string_view SqliteStatement::TextView(int column) const {
    const auto* text = sqlite3_column_text(m_stmt, column);
    const int size = sqlite3_column_bytes(m_stmt, column);
    return text ? std::string_view(reinterpret_cast<const char*>(text),
                                   static_cast<std::size_t>(size))
                : std::string_view();
}

std::int64_t SqliteStatement::Int(int column) const {
    return sqlite3_column_int64(m_stmt, column);
}

bool SqliteStatement::IsNull(int column) const {
    // Ask for the type before Text or Blob reads the column: after a conversion there it is
    // undefined.
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

bool SqliteStatement::IsText(int column) const {
    return sqlite3_column_type(m_stmt, column) == SQLITE_TEXT;
}

std::vector<std::uint8_t> SqliteStatement::Blob(int column) const {
    // SQLite gives a null pointer for an empty blob too, so NULL and empty look alike here; IsNull
    // tells them apart.
    const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(m_stmt, column));
    const int size = sqlite3_column_bytes(m_stmt, column);
    return data ? std::vector<std::uint8_t>(data, data + size) : std::vector<std::uint8_t>();
}

std::span<const std::uint8_t> SqliteStatement::BlobView(int column) const {
    const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(m_stmt, column));
    const int size = sqlite3_column_bytes(m_stmt, column);
    return data ? std::span<const std::uint8_t>(data, static_cast<std::size_t>(size))
                : std::span<const std::uint8_t>();
}

} // namespace qorvel::host
