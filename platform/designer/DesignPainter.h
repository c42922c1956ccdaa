#pragma once

#include <QList>
#include <QRect>

class QPainter;

namespace platform {

class Component;
class DesignGeometry;
class Report;

struct DesignPaintOptions {
    QList<Component*> selection;
    bool showGrid = true;
    int gridSize = 8;
    bool showCaptions = true; // band names, and the names of objects that show no text
    QRect rubberBand;         // null when none is being drawn
};

// The eight handles around a selected object, clockwise from the top left corner: top left, top,
// top right, right, bottom right, bottom, bottom left, left.
constexpr int kHandleSize = 6;
QList<QRect> selectionHandles(const QRect& object);
constexpr int kBandHandle = 5; // a band is sized by its bottom handle only

// Draws the report as the designer shows it: the paper and its background, each band with its
// grid and name, each printed object as the engine draws it (a data-bound text shows the name of
// its field; print events do not run), hidden objects and bands hatched, the selection's handles.
void paintDesign(QPainter& painter, Report& report, const DesignGeometry& geometry,
                 const DesignPaintOptions& options);

} // namespace platform
