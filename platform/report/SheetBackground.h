#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QTransform>

#include <functional>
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

    // A background drawn by a function in its own 96-dpi coordinates, on any thread.
    using Painter = std::function<void(QPainter&)>;

    // painter, when set, wins over picture, and picture, when not null, over image; places are
    // 96-dpi sheet rectangles.
    void set(const QImage& image, const QPicture& picture, const QList<QRectF>& places,
             const Painter& painter = {});
    void clear();
    bool isEmpty() const;

    // Draws the backgrounds of a sheet holding `pages` logical pages, in 96-dpi sheet coordinates.
    void paint(QPainter& painter, int pages) const;
    // The background of one logical page of a sheet (index 0 upper, 1 lower).
    void paintPage(QPainter& painter, int index) const;

    // White paper with the backgrounds, as an image of `size` in `format` onto which the 96-dpi
    // sheet is mapped by `sheetToImage`. Drawn on first use and shared afterwards.
    QImage layer(const QSize& size, QImage::Format format, const QTransform& sheetToImage, int pages) const;

private:
    static void drawAt(QPainter& painter, const QRectF& place, const Painter& draw, const QImage& image,
                       QPicture* picture);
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
    Painter m_painter;
    QList<QRectF> m_places;
    mutable QList<Layer> m_layers; // most recently used first
};

} // namespace platform
