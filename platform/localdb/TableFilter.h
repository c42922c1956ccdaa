#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace platform {

// A table filter as users write them, turned into an SQL condition whose values are bound
// parameters, so no text of the filter ever becomes SQL of its own:
//
//   filter     = term { OR term }
//   term       = factor { AND factor }
//   factor     = NOT factor | "(" filter ")" | comparison
//   comparison = field op value | field IS [NOT] NULL
//   op         = "=" | "<>" | "!=" | "<" | ">" | "<=" | ">="
//   field      = a column of the table, any case, optionally in [brackets]
//   value      = 'text' (a quote inside is doubled) | number
//
// With = or <> a text ending in "*" matches every value that starts with the rest.
// Keywords are matched without regard to case. Raises TableError for anything else.
struct CompiledFilter {
    QString sql; // e.g. ("TA001" = ?) AND ("TA002" GLOB ?)
    QVariantList parameters;
};

CompiledFilter compileTableFilter(const QString& filter, const QStringList& columns);

// A name written as an SQL identifier in double quotes.
QString quotedIdentifier(const QString& name);

} // namespace platform
