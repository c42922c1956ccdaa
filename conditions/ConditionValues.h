#pragma once

#include "platform/variant/Variant.h"

#include <QList>
#include <QStringList>

namespace conditions {

// Markers of the condition-data shapes: a range [marker, from, to] and a list [marker, row...].
QString RangeMarker(); // the character with code 4
QString ListMarker();  // the character with code 5

platform::Variant MakeRange(const QString& from, const QString& to);
// Each row is [caption, sub-item 1, ...].
platform::Variant MakeList(const QList<QStringList>& rows);

// Index ranges of the condition result's three elements.
constexpr int EnvironmentElement = 0;
constexpr int ConditionTextsElement = 1;
constexpr int ConditionDataElement = 2;

} // namespace conditions
