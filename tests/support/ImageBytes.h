#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>

// The bytes of a picture file of the format ("BMP", "JPG", ...) as Qt's writer makes it.
inline QByteArray imageBytes(const QImage& image, const char* format, int quality = -1) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
}
