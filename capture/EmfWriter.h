#pragma once

#include <QByteArray>
#include <QPicture>
#include <QSize>

namespace capture {

// A vector picture (96-dpi pixels from its top left) as an Enhanced Metafile that other programs
// open: one logical unit a pixel, the frame as large as size at 96 dpi. Everything drawn becomes
// filled polygons (outlines and texts by their shapes, so no font is needed to show them) and
// pictures become device-independent bitmaps; gradients are filled with their first colour.
QByteArray pictureToEmf(const QPicture& picture, QSize size);

} // namespace capture
