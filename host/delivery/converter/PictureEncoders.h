#pragma once

#include <QByteArray>

namespace delivery {

class BitmapView;

// Each encoder gives the whole file in memory, or an empty array when the picture cannot be encoded.
QByteArray encodeJpeg(const BitmapView& bitmap, int quality); // grey for 1-bit bitmaps
QByteArray encodePng(const BitmapView& bitmap);
QByteArray encodeTiffG4(const BitmapView& bitmap); // 1-bit, CCITT group 4, at the bitmap's resolution
QByteArray encodePdf(const BitmapView& bitmap);    // one page the size of the picture at its resolution

} // namespace delivery
