/*
 * Cuts the rows of one open cursor into packets within a row limit and a byte limit. A row that
 * was read but not sent waits in m_pending and opens the next packet, so none is lost or repeated.
 */
#include "host/appserver/QueryCursor.h"

#include "host/appserver/AnswerPacket.h"
#include "host/appserver/SqlToken.h"

#include <QLocale>

namespace host {

using platform::Variant;

QueryCursor::QueryCursor(SqlCursorPtr cursor, SqlRunner::Limits limits)
    : m_cursor(std::move(cursor)), m_limits(limits) {
    for (const SqlColumn& c : m_cursor->columns())
        m_types << c.type;
}

Variant QueryCursor::nextPacket(qint64 count) {
    // No count means no bound of its own; the rows limit then caps either case, and a limit of 0
    // or less is not applied.
    qint64 wanted = count > 0 ? count : std::numeric_limits<qint64>::max();
    if (m_limits.maxRows > 0)
        wanted = std::min(wanted, m_limits.maxRows);
    AnswerPacket packet(m_cursor->columns(), m_types);
    m_cursor->resume();
    QList<Variant> cells;
    while (packet.rows() < wanted) {
        if (m_hasPending) {
            cells = std::move(m_pending);
            m_hasPending = false;
        } else if (m_end || !m_cursor->next(cells)) {
            m_end = true;
            break;
        }
        packet.add(cells);
        // The size is known only once the row is in, so a row that passes the limit is taken out
        // again and kept. A lone row that is too large would fit no later packet either, hence the
        // error.
        if (m_limits.maxBytes > 0 && packet.bytes() > m_limits.maxBytes) {
            if (packet.rows() == 1)
                throw SqlError(QStringLiteral("One row of the answer is larger than %1, the most the "
                                              "application server sends at once")
                                   .arg(QLocale::c().formattedDataSize(m_limits.maxBytes, 1,
                                                                       QLocale::DataSizeTraditionalFormat)));
            packet.dropLast();
            m_pending = std::move(cells);
            m_hasPending = true;
            break;
        }
    }
    // Whether rows remain is known only by reading one: a full packet peeks at the next row.
    if (!m_hasPending && !m_end) {
        if (m_cursor->next(m_pending))
            m_hasPending = true;
        else
            m_end = true;
    }
    // Must follow the peek, since atEnd() reads the two flags it sets.
    Variant answer = packet.take(!atEnd());
    // Decided once: a column the first packet gave no values stays a text column.
    m_types = packet.types();
    for (SqlFieldType& t : m_types)
        if (t == SqlFieldType::Unknown)
            t = SqlFieldType::Text;
    return answer;
}

} // namespace host
