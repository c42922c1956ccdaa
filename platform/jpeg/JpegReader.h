#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace platform {

// How much a JPEG image from outside may cost to decode. The header is checked before anything
// the size of the picture is allocated, and a progressive image may not take more scans than
// maxScans (a file of many tiny scans would otherwise take minutes).
struct JpegLimits {
    int maxSide = 8192;
    qint64 maxPixels = 16ll << 20;
    int maxScans = 200;
    qint64 maxMemoryBytes = 256ll << 20;
};

// Decodes a complete JPEG file image held in memory through libjpeg. A truncated or damaged
// image, one the limits refuse, or anything that is no JPEG gives a null image and the reason in
// `error`; a warning of the library about corrupt data counts as damage, so a picture is either
// whole or not there.
QImage readJpegImage(const QByteArray& data, const JpegLimits& limits = {}, QString* error = nullptr);

} // namespace platform
