#pragma once

#include <QList>
#include <QString>

namespace platform {

// Something a style load left out: an object the layout does not have, a property its object
// does not have or does not take from a style, or a value it refused.
struct StyleFileNote {
    int line = 0;
    QString message;
};

// The outcome of reading or writing a style file. When the file could not be read or written, or
// is malformed, line and message say where and why (line 0 for the file as a whole); a load that
// succeeded lists in skipped what it left out, in the order of the file's lines.
struct StyleFileError {
    int line = 0;
    QString message;
    QList<StyleFileNote> skipped;

    bool isError() const { return !message.isEmpty(); }
};

} // namespace platform
