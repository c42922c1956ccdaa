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

// Refuses functions that change the session's limits or reveal the server process and its
// files (set_config, fts3_tokenizer, load_extension, pg_read_file, ...), however they are written.
void refuseProcessFunctions(const SqlTokens& compact);

// Refuses statements that name the sign-in secrets (always) or, when `conditionSets` is false,
// the tables of the saved condition sets, which only their server functions reach.
void refuseHiddenTables(const SqlTokens& compact, bool conditionSets = false);

// The send-log statement as a session may run it: every row an insert writes names the session's
// company and user as COMPANY and CREATOR; an update sets outcome columns only and changes only
// the session's own pending rows. Other statements come back as they are. Raises SqlError.
QString sendLogForSession(const SqlTokens& compact, const QString& sql, const QString& company,
                          const QString& user);

enum class FreeSql { Query, Change };

// RunFreeSQL accepts a query, an insert of literal rows into the send log, an update of send-log
// rows that sets and matches columns by literals only, and inserts, updates and deletes on the
// tables of `changeableTables` (upper case). Raises SqlError for anything else.
FreeSql checkFreeSql(const SqlTokens& compact, const QStringList& changeableTables);

} // namespace StatementPolicy
} // namespace host
