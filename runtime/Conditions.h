#pragma once

#include "platform/variant/Variant.h"

#include <QString>

namespace runtime {

// Markers of a condition value's array shape (element 0).
inline const QString RangeMarker = QString(QChar(4));
inline const QString ListMarker = QString(QChar(5));

// Value kinds of AddCondition.
enum ConditionKind { ck_Text = 1, ck_Number = 2, ck_Number2 = 3 };

// -1: a scalar, or an array read as a range from its first two elements; 0: a marked range
// [mark, lower, upper]; 1: a marked list [mark, value or [value, columns...], ...].
int ConditionShape(const platform::Variant& value);

// Appends one condition on `field` to `where` ("Where " + clause, or " and " + clause) and leaves the
// clause alone in `clause`. Text bounds (kind 1) and list values are SQL string literals with quotes
// doubled; numeric bounds (kinds 2, 3) are inserted only when they are plain numbers and count as
// empty otherwise. Nothing else of the value reaches the SQL text. `field` is the caller's own
// column name, never user input. A value that yields no clause leaves `where` unchanged.
void AddCondition(QString& where, const QString& field, const platform::Variant& value, QString& clause,
                  int kind);

// The SQL string literal of a text: single quotes around it, every quote inside doubled.
QString QuotedSql(const QString& text);
// Optional sign, digits, optional decimal point and digits (".5" and "5." too).
bool IsPlainNumber(const QString& text);

} // namespace runtime
