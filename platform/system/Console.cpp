/*
 * Prints single lines as UTF-8 with an immediate flush, and rewrites control characters as visible
 * escapes for callers that print foreign text.
 */
#include "platform/system/Console.h"

#include <cstdio>

namespace platform {

namespace {

void printLine(FILE* stream, const QString& line) {
    fputs(line.toUtf8().constData(), stream);
    fputc('\n', stream);
    fflush(stream);
}

} // namespace

void printOut(const QString& line) {
    printLine(stdout, line);
}

void printErr(const QString& line) {
    printLine(stderr, line);
}

// Codes up to 0xff get two hex digits and larger ones four, so U+2028 becomes \x2028. A backslash
// passes unchanged, so the result cannot be reliably turned back.
QString escapeControls(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\r')
            out += QStringLiteral("\\r");
        else if (u == u'\n')
            out += QStringLiteral("\\n");
        else if (u == u'\t')
            out += QStringLiteral("\\t");
        else if (u < 0x20 || u == 0x7f || (u >= 0x80 && u < 0xa0) || u == 0x2028 || u == 0x2029)
            out += QStringLiteral("\\x%1").arg(uint(u), u > 0xff ? 4 : 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

} // namespace platform
