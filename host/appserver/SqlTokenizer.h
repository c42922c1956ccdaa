#pragma once

#include "host/appserver/SqlToken.h"

namespace host {

// Splits an SQL text into tokens. Knows string literals, quoted identifiers and comments, so
// that later rewriting never touches text inside them. Raises SqlError on an unterminated
// literal, identifier or comment and on characters that belong to no token.
SqlTokens tokenizeSql(const QString& sql);

// The tokens that are not whitespace or comments, as indexes into `tokens`.
QList<qsizetype> significantTokens(const SqlTokens& tokens);

// Index of the `)` matching the `(` at `open`, or -1.
qsizetype matchingParen(const SqlTokens& tokens, qsizetype open);

} // namespace host
