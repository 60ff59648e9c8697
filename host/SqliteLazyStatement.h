// A statement prepared when it is first used: a wizard call runs a few of the
// statements a store offers, and preparing one costs as much as a small query.
// A StatementUse resets it when the block that used it ends, also by an exception.
#pragma once

#include "host/SqliteStatement.h"

#include <optional>
#include <string>

namespace qorvel::host {

class SqliteLazyStatement {
public:
    // sql: a literal, which outlives the statement; nothing is copied.
    SqliteLazyStatement(sqlite3* db, const char* sql) : m_db(db), m_sql(sql) {}
    // make: makes the text when the statement is first used, so that a store
    // that never runs it never builds it.
    SqliteLazyStatement(sqlite3* db, std::string (*make)()) : m_db(db), m_make(make) {}
    SqliteStatement& Get() {
        if (!m_statement) {
            if (m_make) {
                m_statement.emplace(m_db, m_make());
            } else {
                m_statement.emplace(m_db, m_sql);
            }
        }
        return *m_statement;
    }

private:
    sqlite3* m_db;
    const char* m_sql = nullptr;
    std::string (*m_make)() = nullptr;
    std::optional<SqliteStatement> m_statement;
};

class StatementUse {
public:
    explicit StatementUse(SqliteStatement& statement) : m_statement(statement) {
        m_statement.Reset();
    }
    explicit StatementUse(SqliteLazyStatement& statement) : StatementUse(statement.Get()) {}
    ~StatementUse() { m_statement.Reset(); }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;
    SqliteStatement* operator->() { return &m_statement; }
    SqliteStatement& operator*() { return m_statement; }

private:
    SqliteStatement& m_statement;
};

} // namespace qorvel::host
