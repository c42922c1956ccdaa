#pragma once

#include "host/appserver/SqlScope.h"

namespace host {

// Rewrites a SELECT whose FROM clause is a comma-separated table list and whose WHERE clause marks
// outer-joined columns with "(+)": every predicate with a marker moves, without the marker, into
// the ON clause of a LEFT JOIN of the marked table; the other predicates stay in WHERE. Tables
// with no marker keep their places and comma joins. Answers false when there is no marker;
// raises SqlError for markers it cannot place (OR, JOIN syntax, two marked tables in one
// predicate, a cycle of outer joins).
bool rewriteOuterJoins(SqlTokens& compact, const SqlSchema& schema);

} // namespace host
