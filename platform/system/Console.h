#pragma once

#include <QString>

namespace platform {

// One line of UTF-8 text on standard output or standard error, flushed at once so that lines of
// both streams keep their order when they share a terminal or a log.
void printOut(const QString& line);
void printErr(const QString& line);

} // namespace platform
