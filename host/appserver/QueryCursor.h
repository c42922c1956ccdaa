#pragma once

#include "host/appserver/SqlRunner.h"

#include "platform/variant/Variant.h"

namespace host {

// A query whose rows a session hands out packet by packet. A packet holds at most the rows asked
// for, the rows limit, and what fits the bytes limit; a row that alone passes the bytes limit is
// refused. The field types are decided by the first packet and kept for the others.
class QueryCursor {
public:
    QueryCursor(SqlCursorPtr cursor, SqlRunner::Limits limits);

    // The next packet (see AnswerPacket.h); `count` <= 0 asks for as many as the limits allow.
    // At the end the packet is empty and says no more.
    platform::Variant nextPacket(qint64 count);
    bool atEnd() const { return m_end && !m_hasPending; }

private:
    SqlCursorPtr m_cursor;
    SqlRunner::Limits m_limits;
    QList<SqlFieldType> m_types;
    QList<platform::Variant> m_pending; // read, and left for the next packet
    bool m_hasPending = false;
    bool m_end = false;
};

} // namespace host
