/*
 * Turns ranges, cell lists and combo box choices into variants for saving, and reads them back.
 * Each writer prefers a single text and switches to an array of texts when a value holds the
 * delimiter or would be taken for a number. The readers tell the two forms apart by shape alone,
 * so a writer and its reader have to change together. A reader that returns false leaves its
 * outputs untouched.
 */
#include "conditions/UserDefValues.h"

using platform::Variant;

namespace conditions {

namespace {

bool isScalar(const Variant& v) {
    const Variant& d = v.deref();
    return !d.isArray() && !d.isObject();
}

// The texts of a one-dimensional array of scalars; false for anything else.
bool scalarParts(const Variant& stored, QStringList* parts) {
    const Variant& v = stored.deref();
    if (!v.isArray() || v.dimensions() != 1)
        return false;
    QStringList out;
    for (const Variant& e : v.elements()) {
        if (!isScalar(e))
            return false;
        out << platform::ScalarText(e);
    }
    *parts = out;
    return true;
}

Variant partsOf(const QStringList& parts) {
    QList<Variant> out;
    for (const QString& p : parts)
        out << Variant(p);
    return Variant(out);
}

// Surrounding blanks are ignored and the value must fit an int: " 12 " gives 12, while
// "3000000000" fails and so counts as plain text.
bool readsAsNumber(const QString& text, int* number = nullptr) {
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (ok && number)
        *number = n;
    return ok;
}

} // namespace

Variant StoredRange(const QString& begin, const QString& end) {
    if (begin.contains(QLatin1Char('~')) || end.contains(QLatin1Char('~')))
        return partsOf({begin, end});
    return Variant(begin + QLatin1Char('~') + end);
}

// A text is cut at its first "~", so "a~b~c" gives "a" and "b~c"; an array must have exactly two
// parts.
bool ReadStoredRange(const Variant& stored, QString* begin, QString* end) {
    if (isScalar(stored)) {
        const QString text = platform::ScalarText(stored);
        const qsizetype tilde = text.indexOf(QLatin1Char('~'));
        *begin = tilde < 0 ? text : text.left(tilde);
        *end = tilde < 0 ? QString() : text.mid(tilde + 1);
        return true;
    }
    QStringList parts;
    if (!scalarParts(stored, &parts) || parts.size() != 2)
        return false;
    *begin = parts[0];
    *end = parts[1];
    return true;
}

Variant StoredCells(const QStringList& cells) {
    for (const QString& c : cells)
        if (c.contains(QLatin1Char(';')))
            return partsOf(cells);
    QString text;
    for (const QString& c : cells)
        text += c + QLatin1Char(';');
    return Variant(text);
}

// The text "a;b;" splits into "a", "b" and a last empty field, while the array form gives back
// exactly the cells it holds.
bool ReadStoredCells(const Variant& stored, QStringList* cells) {
    if (isScalar(stored)) {
        const QString text = platform::ScalarText(stored);
        *cells = text.isEmpty() ? QStringList() : text.split(QLatin1Char(';'));
        return true;
    }
    return scalarParts(stored, cells);
}

Variant StoredChoice(int itemIndex, const QString& text) {
    if (itemIndex != -1)
        return Variant(QString::number(itemIndex));
    return readsAsNumber(text) ? partsOf({text}) : Variant(text);
}

// The scalar "3" gives index 3 and text "3", "abc" gives -1 and "abc", and the array ["3"] gives
// -1 and "3".
bool ReadStoredChoice(const Variant& stored, int* itemIndex, QString* text) {
    if (isScalar(stored)) {
        *text = platform::ScalarText(stored);
        if (!readsAsNumber(*text, itemIndex))
            *itemIndex = -1;
        return true;
    }
    QStringList parts;
    if (!scalarParts(stored, &parts) || parts.size() != 1)
        return false;
    *itemIndex = -1;
    *text = parts[0];
    return true;
}

bool ReadStoredNumber(const Variant& stored, int* number) {
    return isScalar(stored) && readsAsNumber(platform::ScalarText(stored), number);
}

} // namespace conditions
