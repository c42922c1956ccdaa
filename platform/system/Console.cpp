/*
 * Writes a line as UTF-8 with a newline and flushes it, through one helper that serves both
 * streams.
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

} // namespace platform
