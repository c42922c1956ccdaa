#pragma once

#include "platform/variant/Variant.h"

#include <QStringList>

// The stored form of the values of a saved condition set that plain text cannot hold as they are.
// The plain forms stay what every stored set has always used, so old sets load as before; where
// the plain form would lose or misread a value, the value is stored as an array of its parts.
namespace conditions {

// A range: "begin~end", or [begin, end] when a bound holds "~". Reading takes either form; a text
// without "~" is a begin with no end. False for any other shape.
platform::Variant StoredRange(const QString& begin, const QString& end);
bool ReadStoredRange(const platform::Variant& stored, QString* begin, QString* end);

// Grid column cells: each followed by ";" in one text, or [cell, ...] when a cell holds ";".
// Reading a text gives its ";"-separated fields in one pass (an empty text: none). False for any
// other shape.
platform::Variant StoredCells(const QStringList& cells);
bool ReadStoredCells(const platform::Variant& stored, QStringList* cells);

// A combo box: its item index as a number, or, with no item chosen, its text; a text that reads as
// a number is stored as [text], so it does not come back as an index. Reading gives the index
// (-1 for a text) and the text. False for any other shape.
platform::Variant StoredChoice(int itemIndex, const QString& text);
bool ReadStoredChoice(const platform::Variant& stored, int* itemIndex, QString* text);

// A whole number as the stored texts of radio groups and spin edits write it.
bool ReadStoredNumber(const platform::Variant& stored, int* number);

} // namespace conditions
