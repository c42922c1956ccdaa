#pragma once

#include "host/appserver/SqlToken.h"

#include <QStringList>

namespace host {

// What the server lets a client's SQL text do, beyond what the database's rights allow.
namespace StatementPolicy {

// The table the module writes its send log into with RunFreeSQL.
inline constexpr const char* SendLogTable = "ADMTA";

// Refuses calls of functions that build a value of any size from a small text (ZEROBLOB, REPEAT,
// LPAD, ...): one call could fill the server's memory.
void refuseLargeValueFunctions(const SqlTokens& compact);

enum class FreeSql { Query, Change };

// RunFreeSQL accepts a query, an insert of literal rows into the send log, an update of send-log
// rows that sets and matches columns by literals only, and inserts, updates and deletes on the
// tables of `changeableTables` (upper case). Raises SqlError for anything else.
FreeSql checkFreeSql(const SqlTokens& compact, const QStringList& changeableTables);

} // namespace StatementPolicy
} // namespace host
