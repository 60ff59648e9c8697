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
    SqliteLazyStatement(sqlite3* db, std::string sql) : m_db(db), m_sql(std::move(sql)) {}
    SqliteStatement& Get() {
        if (!m_statement) {
            m_statement.emplace(m_db, m_sql);
        }
        return *m_statement;
    }

private:
    sqlite3* m_db;
    std::string m_sql;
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
