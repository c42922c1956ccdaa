#pragma once

#include "host/appserver/SqlScope.h"

namespace host {

// Turns each "+" whose two operands are texts (string literals, text columns of the schema, text
// functions, or concatenations of those) into "||". A "+" with a number on either side, or with an
// operand of unknown type, stays an addition. Answers how many operators were rewritten.
int rewriteConcatenation(SqlTokens& compact, const SqlScope& scope);

} // namespace host
