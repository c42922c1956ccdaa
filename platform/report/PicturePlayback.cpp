/*
 * Draws a recorded picture at a point so that its size follows the painter's transform alone.
 */
#include "platform/report/PicturePlayback.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPicture>

namespace platform {

void playPicture(QPainter& painter, const QPointF& at, const QPicture& picture) {
    const QPaintDevice* device = painter.device();
    const double sx =
        device && device->logicalDpiX() > 0 ? double(picture.logicalDpiX()) / device->logicalDpiX() : 1.0;
    const double sy =
        device && device->logicalDpiY() > 0 ? double(picture.logicalDpiY()) / device->logicalDpiY() : 1.0;
    painter.save();
    // Moving before scaling keeps the point in the painter's own coordinates. For a 96-dpi picture
    // at 1200 dpi the scale is 0.08, which cancels 12.5.
    painter.translate(at);
    painter.scale(sx, sy);
    painter.drawPicture(QPointF(0, 0), picture);
    painter.restore();
}

} // namespace platform
