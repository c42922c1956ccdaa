/*
 * Keeps one background and draws it either straight onto a painter or through cached raster
 * layers. set stores the content and drops the layers made from the old one; paint replays the
 * content, and layer renders it once per distinct target. One mutex guards the content and the
 * cache.
 */
#include "platform/report/SheetBackground.h"

#include "platform/report/PicturePlayback.h"

#include <QPainter>
#include <QPicture>

namespace platform {

void SheetBackground::set(const QImage& image, const QPicture& picture, const QList<QRectF>& places) {
    std::lock_guard lock(m_mutex);
    m_image = picture.isNull() ? image : QImage();
    m_picture = picture.isNull() ? QByteArray() : QByteArray(picture.data(), picture.size());
    // Without an image or picture the places are dropped too, so an empty m_places alone means
    // there is nothing to draw.
    m_places = (m_image.isNull() && m_picture.isEmpty()) ? QList<QRectF>() : places;
    m_layers.clear();
}

void SheetBackground::clear() {
    set(QImage(), QPicture(), {});
}

bool SheetBackground::isEmpty() const {
    std::lock_guard lock(m_mutex);
    return m_places.isEmpty();
}

void SheetBackground::paint(QPainter& painter, int pages) const {
    QImage image;
    QByteArray picture;
    QList<QRectF> places;
    {
        // Only the copying happens under the lock; the drawing then works on local copies, so a
        // slow painter does not hold up other threads.
        std::lock_guard lock(m_mutex);
        image = m_image;
        picture = m_picture;
        places = m_places;
    }
    if (places.isEmpty())
        return;
    QPicture own;
    if (!picture.isEmpty())
        own.setData(picture.constData(), uint(picture.size()));
    // The smaller count wins: two places with pages = 1 draw only the first.
    for (int i = 0; i < places.size() && i < pages; ++i) {
        if (!picture.isEmpty())
            playPicture(painter, places[i].topLeft(), own);
        else
            painter.drawImage(places[i], image);
    }
}

QImage SheetBackground::layer(const QSize& size, QImage::Format format, const QTransform& sheetToImage,
                              int pages) const {
    // The lock is held through the drawing, so a second thread asking for the same layer waits and
    // then finds it in the cache.
    std::lock_guard lock(m_mutex);
    for (int i = 0; i < m_layers.size(); ++i) {
        const Layer& l = m_layers[i];
        // All four values must match, since a sheet with one page filled looks different from one
        // with two.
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
        for (int i = 0; i < m_places.size() && i < pages; ++i) {
            if (!m_picture.isEmpty())
                playPicture(p, m_places[i].topLeft(), own);
            else
                p.drawImage(m_places[i], m_image);
        }
    }
    m_layers.prepend(Layer{size, format, sheetToImage, pages, image});
    // The least recently used layers sit at the end and go first: a seventh layer pushes out the
    // sixth in the list.
    while (m_layers.size() > kCachedLayers)
        m_layers.removeLast();
    return image;
}

} // namespace platform
