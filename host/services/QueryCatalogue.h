#pragma once

#include "platform/variant/Variant.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace host {

class Database;
class Statement;

// The master-data queries behind a table code and a two-digit query number. Each is one
// parameterised statement; the caller's parameters are bound in order, never pasted into SQL.
struct QueryDefinition {
    QString table;
    QString number;
    QString sql;
    int parameters = 0;   // how many of the caller's parameters are bound
    QStringList headings; // column titles of a lookup window
    QString title;        // caption of a lookup window
};

namespace QueryCatalogue {

// Single-record checks (CheckValue, QueryData).
std::optional<QueryDefinition> check(const QString& table, const QString& number);
// Lookup windows (F2GetData): every row of the answer is [code, name, ...].
std::optional<QueryDefinition> lookup(const QString& table, const QString& number);

// Parameters as the callers pass them: an array, a single value, or nothing.
QList<platform::Variant> parameterList(const platform::Variant& params);
// Binds the first def.parameters values as texts; a missing one binds an empty text.
void bindParameters(Statement& s, const QueryDefinition& def, const QList<platform::Variant>& values);
// One result row as a zero-based array: numbers stay numbers, texts texts, NULL an empty text.
platform::Variant rowValues(const Statement& s);

} // namespace QueryCatalogue
} // namespace host
