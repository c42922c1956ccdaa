/*
 * Runs statements on the connection and counts the rows of an answer against the limits while they
 * arrive, so an oversized answer is stopped midway by an SqlError instead of being collected in
 * full.
 */
#include "host/appserver/SqlRunner.h"

#include "host/appserver/AnswerPacket.h"
#include "host/appserver/SqlToken.h"

#include <QList>
#include <QLocale>

#include <limits>

namespace host {

using platform::Variant;

namespace {

// Tracks one answer against the limits; raises as soon as one is passed.
class Budget {
public:
    explicit Budget(SqlRunner::Limits limits) : m_limits(limits) {}
    void add(qint64 bytes = 0) {
        ++m_rows;
        // The bound itself is still allowed: with maxRows 100 the 100th row passes and the 101st
        // raises.
        if (m_limits.maxRows > 0 && m_rows > m_limits.maxRows)
            throw SqlError(
                QStringLiteral("The answer holds more than %1 rows, the most the application server "
                               "sends at once; narrow the conditions")
                    .arg(m_limits.maxRows));
        // Without a byte bound the sizes are not summed at all.
        if (m_limits.maxBytes <= 0)
            return;
        m_bytes += bytes;
        if (m_bytes > m_limits.maxBytes)
            throw SqlError(QStringLiteral("The answer is larger than %1, the most the application server "
                                          "sends at once; narrow the conditions")
                               .arg(QLocale::c().formattedDataSize(m_limits.maxBytes, 1,
                                                                   QLocale::DataSizeTraditionalFormat)));
    }
    qint64 rows() const { return m_rows; }

private:
    SqlRunner::Limits m_limits;
    qint64 m_rows = 0;
    qint64 m_bytes = 0;
};

} // namespace

qint64 SqlRunner::countRows(const QString& sql) const {
    // Only the row bound applies here; the byte bound is set to 0 because no packet is built.
    Budget budget({m_limits.maxRows, 0});
    m_db.query(sql, {}, [&](const QList<Variant>&) { budget.add(); });
    return budget.rows();
}

Variant SqlRunner::query(const QString& sql) const {
    Budget budget(m_limits);
    // The packet is built as the rows arrive: one copy of the answer, its texts held once.
    SqlCursorPtr cursor = m_db.openCursor(sql, {});
    AnswerPacket packet(cursor->columns(), {});
    QList<Variant> row;
    // The row enters the packet first, as add() there supplies the byte count for the budget; when
    // the budget raises, the partly filled packet is dropped.
    while (cursor->next(row))
        budget.add(packet.add(row));
    return packet.take(false);
}

} // namespace host
