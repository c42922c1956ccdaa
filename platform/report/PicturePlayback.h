#pragma once

#include <QPointF>

class QPainter;
class QPicture;

namespace platform {

// Plays a page metafile in the painter's current coordinates. QPicture::play scales by the
// device's resolution over the picture's own (12.5 on a 1200-dpi printer); the report's
// metafiles are placed by the painter's transform instead, so that scaling is taken back out.
void playPicture(QPainter& painter, const QPointF& at, const QPicture& picture);

} // namespace platform
