/*
 * Holds one SQLite connection from open to close and reports failures as StoreError. A failed open
 * throws Kind::Other directly, while Exec hands its code to Fail, which throws what Error sorts by
 * kind.
 */
#include "host/SqliteDatabase.h"

#include "host/StoreError.h"

#include <sqlite3.h>

namespace qorvel::host {

SqliteDatabase::SqliteDatabase(const std::string& path, bool readOnly) {
    // One thread uses a connection, so SQLite need not lock its own structures.
    const int flags =
        (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) |
        SQLITE_OPEN_NOMUTEX;
    const int code = sqlite3_open_v2(path.c_str(), &m_db, flags, nullptr);
    if (code != SQLITE_OK) {
        // The handle is allocated even when opening fails.
        std::string message = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(code);
        // A constructor that throws gets no destructor call, so the handle is closed here, after
        // its message is copied.
        sqlite3_close(m_db);
        m_db = nullptr;
        throw StoreError(StoreError::Kind::Other, message);
    }
    sqlite3_extended_result_codes(m_db, 1);
}

SqliteDatabase::~SqliteDatabase() {
    // Statements not yet finalized delay this close instead of making it fail.
    sqlite3_close_v2(m_db);
}

void SqliteDatabase::Exec(std::string_view sql) {
    // A view need not end in a null, which sqlite3_exec requires.
    const std::string text(sql);
    const int code = sqlite3_exec(m_db, text.c_str(), nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) {
        Fail(m_db, code);
    }
}

bool SqliteDatabase::IsReadOnly() const {
    return sqlite3_db_readonly(m_db, "main") == 1;
}

StoreError SqliteDatabase::Error(sqlite3* db, int code) {
    // Extended codes keep the primary one in the low byte: SQLITE_BUSY_SNAPSHOT, 517, gives 5,
    // SQLITE_BUSY.
    const int primary = code & 0xFF;
    StoreError::Kind kind = StoreError::Kind::Other;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
        kind = StoreError::Kind::Busy;
    } else if (primary == SQLITE_FULL) {
        kind = StoreError::Kind::Full;
    } else if (primary == SQLITE_READONLY) {
        kind = StoreError::Kind::ReadOnly;
    }
    // The message describes db's latest failed call, so build the error before using db again.
    return StoreError(kind, db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
}

} // namespace qorvel::host
