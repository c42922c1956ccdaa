#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QTransform>

#include <mutex>

class QPainter;
class QPicture;

namespace platform {

// The background a report prints under its pages: one decoded image or one vector picture, at
// one place per logical page of a sheet (two in half-page style). Printers and PDF get it as it
// is, so a PDF embeds the image once and keeps a vector picture as vectors. Pictures get it from
// a cached image, drawn once for each raster target (size, resolution, shift, pixel format) and
// copied under every page. Safe to use from several threads at once: each playback of the vector
// picture works on a copy of its own, since one QPicture must not be played by two threads.
class SheetBackground {
public:
    SheetBackground() = default;
    SheetBackground(const SheetBackground&) = delete;
    SheetBackground& operator=(const SheetBackground&) = delete;

    // picture, when not null, wins over image; places are 96-dpi sheet rectangles.
    void set(const QImage& image, const QPicture& picture, const QList<QRectF>& places);
    void clear();
    bool isEmpty() const;

    // Draws the backgrounds of a sheet holding `pages` logical pages, in 96-dpi sheet coordinates.
    void paint(QPainter& painter, int pages) const;

    // White paper with the backgrounds, as an image of `size` in `format` onto which the 96-dpi
    // sheet is mapped by `sheetToImage`. Drawn on first use and shared afterwards.
    QImage layer(const QSize& size, QImage::Format format, const QTransform& sheetToImage, int pages) const;

private:
    struct Layer {
        QSize size;
        QImage::Format format;
        QTransform transform;
        int pages;
        QImage image;
    };
    static constexpr int kCachedLayers = 6;

    mutable std::mutex m_mutex;
    QImage m_image;
    QByteArray m_picture; // the vector picture's data; played from a fresh copy each time
    QList<QRectF> m_places;
    mutable QList<Layer> m_layers; // most recently used first
};

} // namespace platform
