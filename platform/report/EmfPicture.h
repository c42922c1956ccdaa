#pragma once

#include <QByteArray>
#include <QPicture>
#include <QRect>
#include <QString>

namespace platform {

// How much an EMF file may cost to read. The conversion runs in a child process held to the
// memory and the time given; the file itself is read only up to maxFileBytes.
struct EmfLimits {
    qint64 maxFileBytes = 32ll << 20;
    qint64 maxMemoryBytes = 512ll << 20;
    int timeoutMs = 10000;
};

// What the header of an EMF file says about its picture.
struct EmfHeader {
    QRect bounds; // device units, inclusive
    QRect frame;  // hundredths of a millimetre, inclusive
    quint32 bytes = 0;
    quint32 records = 0;
};

// Checks an EMF file's header and the chain of its records (sizes inside the file, an end
// record last). Empty when the file is sound, otherwise what is wrong with it, for a message.
QString checkEmf(const QByteArray& data, EmfHeader* header = nullptr);

// The picture of an EMF file as a vector picture in 96-dpi pixels, as large as the file's frame
// says, drawn from its top left. Raises ReportError with a message for the user when the file
// cannot be read, is not a sound EMF file, or cannot be converted within the limits.
QPicture loadEmfPicture(const QString& path, const EmfLimits& limits = {});

} // namespace platform
