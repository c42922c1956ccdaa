#pragma once

#include "platform/variant/Variant.h"

#include <QString>

#include <functional>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace host {

// Runs adapted SQL texts on an SQLite connection, one statement at a time.
class SqlRunner {
public:
    explicit SqlRunner(sqlite3* db) : m_db(db) {}

    struct Finalize {
        void operator()(sqlite3_stmt* s) const;
    };
    using StatementPtr = std::unique_ptr<sqlite3_stmt, Finalize>;

    // Prepares exactly one statement; raises SqlError when the text holds none or more than one,
    // or when the database refuses it (its message is kept).
    StatementPtr prepareOne(const QString& sql) const;

    // Runs a query and answers its rows as a data packet: [field names, field type names,
    // rows [row, column]]. Raises SqlError for a statement that could change data.
    platform::Variant query(const QString& sql) const;
    // Calls `row` for each row of a query with the statement positioned on it; answers the count.
    qint64 forEachRow(const QString& sql, const std::function<void(sqlite3_stmt*)>& row) const;
    // Runs an INSERT, UPDATE or DELETE; answers the rows it changed.
    qint64 execute(const QString& sql) const;

    // The value of column `c` of the current row as the automation interface carries it.
    static platform::Variant columnValue(sqlite3_stmt* st, int c);

private:
    // One statement that only reads and answers columns; raises SqlError otherwise.
    StatementPtr prepareQuery(const QString& sql) const;
    // Steps through the rows, calling `row` (when set) on each; answers the count.
    qint64 stepRows(sqlite3_stmt* st, const std::function<void(sqlite3_stmt*)>& row) const;
    [[noreturn]] void fail(const QString& what) const;
    sqlite3* m_db;
};

} // namespace host
