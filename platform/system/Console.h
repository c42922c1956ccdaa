#pragma once

#include <QString>

namespace platform {

// One line of UTF-8 text on standard output or standard error, flushed at once so that lines of
// both streams keep their order when they share a terminal or a log.
void printOut(const QString& line);
void printErr(const QString& line);

// A text from outside (a receiver key, a database text) made safe for one terminal line: line
// breaks, tabs, escape sequences and the other control characters are written as \r, \n, \t,
// \x1b ..., so nothing splits the line or drives the terminal.
QString escapeControls(const QString& text);

} // namespace platform
