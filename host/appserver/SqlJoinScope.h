#pragma once

#include "host/appserver/SqlSchema.h"
#include "host/appserver/SqlToken.h"

namespace host {

// An ON condition sees the tables joined so far, so a bare column there may name one table
// although a table joined later has a column of the same name. SQLite resolves ON columns
// against the whole FROM clause and would call such a name ambiguous; this qualifies it with the
// alias of the one table joined so far that has it. Answers the number of names qualified.
int qualifyJoinColumns(SqlTokens& compact, const SqlSchema& schema);

} // namespace host
