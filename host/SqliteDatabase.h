// An open SQLite connection.
#pragma once

#include "host/StoreError.h"

#include <string>
#include <string_view>

struct sqlite3;

namespace qorvel::host {

class SqliteDatabase {
public:
    // Opens (creating if needed) the database file for reading and writing, or an
    // existing file for reading only.
    explicit SqliteDatabase(const std::string& path, bool readOnly = false);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    void Exec(std::string_view sql);
    bool IsReadOnly() const;
    sqlite3* Handle() const { return m_db; }

    // The StoreError that matches SQLite's result code and message.
    static StoreError Error(sqlite3* db, int code);
    [[noreturn]] static void Fail(sqlite3* db, int code) { throw Error(db, code); }

private:
    sqlite3* m_db = nullptr;
};

} // namespace qorvel::host
