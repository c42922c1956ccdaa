#pragma once

#include "host/data/SqlConnection.h"

#include "platform/variant/Variant.h"

namespace host {

// Runs adapted SQL texts on the server's connection and shapes the answers the module reads.
class SqlRunner {
public:
    // Bounds of one answer; 0 leaves a bound off.
    struct Limits {
        qint64 maxRows = 0;
        qint64 maxBytes = 0;
    };

    explicit SqlRunner(SqlConnection& db) : m_db(db) {}
    SqlRunner(SqlConnection& db, Limits limits) : m_db(db), m_limits(limits) {}

    // Runs a query and answers all its rows as one data packet (AnswerPacket.h). Raises SqlError
    // when the answer passes a limit, DatabaseError when the database refuses the statement (or
    // it could change data).
    platform::Variant query(const QString& sql) const;
    // Runs a query and answers how many rows it gave.
    qint64 countRows(const QString& sql) const;
    // Runs an INSERT, UPDATE or DELETE; answers the rows it changed.
    qint64 execute(const QString& sql) const { return m_db.execute(sql); }

private:
    SqlConnection& m_db;
    Limits m_limits;
};

} // namespace host
