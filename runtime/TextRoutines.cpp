/*
 * Pads, cuts and replaces text. SplitHead and StripTrailingBackslash change the caller's string in
 * place; the others leave their arguments alone and return the result.
 */
#include "runtime/TextRoutines.h"

#include <cstdio>

namespace runtime {

QString PadLeft(const QString& text, int width, QChar fill) {
    return text.size() < width ? QString(width - text.size(), fill) + text : text;
}

QString PadRight(const QString& text, int width, QChar fill) {
    return text.size() < width ? text + QString(width - text.size(), fill) : text;
}

QString ZeroPad(int width, qint64 value) {
    // The precision counts digits without the sign, so width 3 turns -5 into "-005". The cap of 40
    // keeps the result inside the buffer.
    char buffer[64];
    const int n =
        std::snprintf(buffer, sizeof buffer, "%.*lld", qBound(0, width, 40), static_cast<long long>(value));
    return QString::fromLatin1(buffer, qBound(0, n, int(sizeof buffer) - 1));
}

QString GetField(const QString& text, const QString& separator, int n) {
    if (n < 1)
        return QString();
    if (separator.isEmpty())
        return n == 1 ? text : QString();
    // For "a;b;c" and n = 2 the first pass moves start to 2; the second finds a separator at 3 and
    // returns "b".
    qsizetype start = 0;
    for (int piece = 1;; ++piece) {
        const qsizetype at = text.indexOf(separator, start);
        if (piece == n)
            return at < 0 ? text.mid(start) : text.mid(start, at - start);
        if (at < 0)
            return QString();
        start = at + separator.size();
    }
}

int CountFields(const QString& text, QChar separator) {
    return text.isEmpty() ? 0 : int(text.count(separator)) + 1;
}

QString SplitHead(QString& text, const QString& separator) {
    // An empty separator would match at 0 and never shorten the text, so it counts as not found.
    const qsizetype at = separator.isEmpty() ? -1 : text.indexOf(separator);
    QString head;
    if (at < 0) {
        head = text;
        text.clear();
    } else {
        head = text.left(at);
        text = text.mid(at + separator.size());
    }
    return head;
}

QString ReplaceAll(const QString& text, const QString& searched, const QString& replacement, bool trim) {
    QString out = text;
    if (!searched.isEmpty() && searched.compare(replacement, Qt::CaseInsensitive) != 0)
        out.replace(searched, replacement);
    // Trimming happens even when the replacement was skipped.
    return trim ? out.trimmed() : out;
}

void StripTrailingBackslash(QString& path) {
    if (path.endsWith(QLatin1Char('\\')))
        path.chop(1);
}

} // namespace runtime
