#pragma once

#include <QString>

namespace runtime {

// Fill to a width; a longer text is returned whole, never cut.
QString PadLeft(const QString& text, int width, QChar fill = QLatin1Char(' '));
QString PadRight(const QString& text, int width, QChar fill = QLatin1Char(' '));
// The number with leading zeros to at least `width` digits ("%.*d").
QString ZeroPad(int width, qint64 value);

// The n-th piece (from 1) of the text cut at every separator; empty when there are fewer pieces.
QString GetField(const QString& text, const QString& separator, int n);
// 0 for an empty text, else the number of separators plus one.
int CountFields(const QString& text, QChar separator);
// Returns the part before the first separator and leaves the rest in `text`; without a separator
// returns the whole text and leaves `text` empty.
QString SplitHead(QString& text, const QString& separator);

// Replaces every occurrence (case-sensitive) in one pass from left to right over the original text.
// What a replacement brings in is not searched again, so every input ends: four backslashes with
// two replaced by one give two. Nothing happens when `searched` is empty or equals `replacement`
// without regard to case.
QString ReplaceAll(const QString& text, const QString& searched, const QString& replacement, bool trim);

// Removes one trailing "\".
void StripTrailingBackslash(QString& path);

} // namespace runtime
