/*
 * Keeps one background source, either a drawing function, a vector picture or an image, and paints
 * it at the place of each page, directly or through a small cache of finished sheet images.
 * Setting a source drops the cached images, and one mutex guards all fields. paintPage copies what
 * it needs under the lock and draws after releasing it; layer holds the lock while it draws, so
 * two threads asking for the same image do not both make it.
 */
#include "platform/report/SheetBackground.h"

#include "platform/report/PicturePlayback.h"

#include <QPainter>
#include <QPicture>

namespace platform {

void SheetBackground::set(const QImage& image, const QPicture& picture, const QList<QRectF>& places,
                          const Painter& painter) {
    std::lock_guard lock(m_mutex);
    m_painter = painter;
    m_image = painter || !picture.isNull() ? QImage() : image;
    // The bytes are copied, so the caller's picture may go away after the call.
    m_picture = painter || picture.isNull() ? QByteArray() : QByteArray(picture.data(), picture.size());
    // Without a source the places are dropped too, which is what makes isEmpty answer true.
    m_places = (!m_painter && m_image.isNull() && m_picture.isEmpty()) ? QList<QRectF>() : places;
    m_layers.clear();
}

void SheetBackground::clear() {
    set(QImage(), QPicture(), {});
}

void SheetBackground::drawAt(QPainter& painter, const QRectF& place, const Painter& draw, const QImage& image,
                             QPicture* picture) {
    if (draw) {
        painter.save();
        painter.translate(place.topLeft());
        draw(painter);
        painter.restore();
    } else if (picture) {
        playPicture(painter, place.topLeft(), *picture);
    } else {
        // Only the image is stretched to the whole place; the other two sources get its top left
        // corner and keep their own size.
        painter.drawImage(place, image);
    }
}

void SheetBackground::paintPage(QPainter& painter, int index) const {
    QPicture own;
    Painter draw;
    QImage image;
    QRectF place;
    {
        std::lock_guard lock(m_mutex);
        if (index < 0 || index >= m_places.size())
            return;
        place = m_places[index];
        draw = m_painter;
        image = m_image;
        if (!m_picture.isEmpty())
            own.setData(m_picture.constData(), uint(m_picture.size()));
    }
    drawAt(painter, place, draw, image, own.isNull() ? nullptr : &own);
}

bool SheetBackground::isEmpty() const {
    std::lock_guard lock(m_mutex);
    return m_places.isEmpty();
}

void SheetBackground::paint(QPainter& painter, int pages) const {
    for (int i = 0; i < pages && i < 2; ++i)
        paintPage(painter, i);
}

QImage SheetBackground::layer(const QSize& size, QImage::Format format, const QTransform& sheetToImage,
                              int pages) const {
    // The drawing function runs below with this non-recursive mutex held, so it must not call back
    // into this object.
    std::lock_guard lock(m_mutex);
    for (int i = 0; i < m_layers.size(); ++i) {
        const Layer& l = m_layers[i];
        if (l.size == size && l.format == format && l.pages == pages && l.transform == sheetToImage) {
            if (i > 0)
                m_layers.move(i, 0);
            return m_layers.first().image;
        }
    }
    QImage image(size, format);
    image.fill(Qt::white);
    if (!m_places.isEmpty()) {
        QPicture own;
        if (!m_picture.isEmpty())
            own.setData(m_picture.constData(), uint(m_picture.size()));
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setTransform(sheetToImage);
        for (int i = 0; i < m_places.size() && i < pages; ++i)
            drawAt(p, m_places[i], m_painter, m_image, m_picture.isEmpty() ? nullptr : &own);
    }
    // New images go in front and hits move there, so the seventh distinct target drops the one
    // unused for longest.
    m_layers.prepend(Layer{size, format, sheetToImage, pages, image});
    while (m_layers.size() > kCachedLayers)
        m_layers.removeLast();
    return image;
}

} // namespace platform
