/*
 * Turns a shape number, a rectangle and a look into painted output. paintMarkShape insets the
 * rectangle for the pen, fills the shape, strokes its outline and writes the caption last, so that
 * it lies on top. Outlines come from markShapeOutline for filling and stroking alike, so both
 * follow the same edge; the cuboid adds faces and inner edges of its own. Line shapes are stroked
 * but never filled.
 */
#include "platform/components/MarkShapePainter.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>

namespace platform {

// A new shape has to be listed here as well as in markShapeOutline, or paintMarkShape draws it as
// a rectangle.
bool isKnownMarkShape(int t) {
    switch (t) {
    case mstRectangle:
    case mstSquare:
    case mstRoundRect:
    case mstRoundSquare:
    case mstEllipse:
    case mstCircle:
    case mstTriangleRight:
    case mstTriangleUp:
    case mstTriangleLeft:
    case mstTriangleDown:
    case mstDiamond:
    case mstOctagon:
    case mstHexagon:
    case mstCuboid:
    case mstLineHorizontal:
    case mstLineVertical:
    case mstLineSlash:
    case mstLineBackslash:
        return true;
    default:
        return false;
    }
}

bool isMarkShapeLine(int t) {
    // Relies on the line shapes having neighbouring numbers, with the horizontal line first and
    // the backslash last.
    return t >= mstLineHorizontal && t <= mstLineBackslash;
}

namespace {

// In a box of 100 by 60 the side is 60, and the square runs from 20 to 80 across, leaving equal
// margins.
QRectF centredSquare(const QRectF& r) {
    const qreal side = std::min(r.width(), r.height());
    return QRectF(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
}

QPainterPath polygon(std::initializer_list<QPointF> points) {
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(points)));
    path.closeSubpath();
    return path;
}

QPainterPath line(const QPointF& from, const QPointF& to) {
    QPainterPath path;
    path.moveTo(from);
    path.lineTo(to);
    return path;
}

// Shared by outline, faces and edges, which would no longer meet if they used different depths. A
// box of 80 by 40 gives 10.
qreal cuboidDepth(const QRectF& r) {
    return std::min(r.width(), r.height()) / 4;
}

} // namespace

// Always gives a path: the plain rectangle and any unknown number both end in the default branch.
QPainterPath markShapeOutline(int t, const QRectF& r) {
    const qreal x0 = r.left(), y0 = r.top(), x1 = r.right(), y1 = r.bottom();
    const qreal cx = r.center().x(), cy = r.center().y();
    QPainterPath path;
    switch (t) {
    case mstSquare:
        path.addRect(centredSquare(r));
        return path;
    case mstRoundRect:
    case mstRoundSquare: {
        const QRectF box = t == mstRoundSquare ? centredSquare(r) : r;
        const qreal radius = std::min(box.width(), box.height()) / 4;
        path.addRoundedRect(box, radius, radius);
        return path;
    }
    case mstEllipse:
        path.addEllipse(r);
        return path;
    case mstCircle:
        path.addEllipse(centredSquare(r));
        return path;
    case mstTriangleRight:
        return polygon({{x0, y0}, {x1, cy}, {x0, y1}});
    case mstTriangleUp:
        return polygon({{cx, y0}, {x1, y1}, {x0, y1}});
    case mstTriangleLeft:
        return polygon({{x1, y0}, {x1, y1}, {x0, cy}});
    case mstTriangleDown:
        return polygon({{x0, y0}, {x1, y0}, {cx, y1}});
    case mstDiamond:
        return polygon({{cx, y0}, {x1, cy}, {cx, y1}, {x0, cy}});
    case mstOctagon: {
        // A regular octagon in a square cuts 1 / (2 + sqrt 2) of the side off each corner.
        const qreal dx = r.width() * 0.29289, dy = r.height() * 0.29289;
        return polygon({{x0 + dx, y0},
                        {x1 - dx, y0},
                        {x1, y0 + dy},
                        {x1, y1 - dy},
                        {x1 - dx, y1},
                        {x0 + dx, y1},
                        {x0, y1 - dy},
                        {x0, y0 + dy}});
    }
    case mstHexagon: {
        const qreal dx = r.width() / 4;
        return polygon({{x0 + dx, y0}, {x1 - dx, y0}, {x1, cy}, {x1 - dx, y1}, {x0 + dx, y1}, {x0, cy}});
    }
    case mstCuboid: {
        const qreal d = cuboidDepth(r);
        // Only the silhouette. In a box of 80 by 40 from 0, 0 the depth is 10: the front face
        // spans 0, 10 to 70, 40 and the back corner lies at 80, 0.
        return polygon({{x0, y0 + d}, {x0 + d, y0}, {x1, y0}, {x1, y1 - d}, {x1 - d, y1}, {x0, y1}});
    }
    case mstLineHorizontal:
        return line({x0, cy}, {x1, cy});
    case mstLineVertical:
        return line({cx, y0}, {cx, y1});
    case mstLineSlash:
        return line({x0, y1}, {x1, y0});
    case mstLineBackslash:
        return line({x0, y0}, {x1, y1});
    default:
        path.addRect(r);
        return path;
    }
}

namespace {

QBrush fillBrush(const MarkShapeLook& look, const QRectF& r) {
    // An unfilled shape may still be painted, with the look's ordinary brush; filled replaces that
    // brush by gradientColor, even when gradient is off.
    if (!look.filled)
        return look.brush.toQBrush();
    const QColor colour = toQColor(look.gradientColor);
    if (!look.gradient)
        return QBrush(colour);
    // Runs straight down, from the colour at the top edge to white at the bottom.
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, colour);
    g.setColorAt(1, Qt::white);
    return QBrush(g);
}

// The stroke runs along the middle of a path: inset by half the pen so it stays inside.
QRectF strokeRect(const QRect& bounds, const Pen& pen) {
    // A pen of width 3 insets each side by 1.5, so bounds of 100 by 50 leave 97 by 47. A pen that
    // does not draw takes no room.
    const qreal half = pen.draws() ? pen.width() / 2.0 : 0;
    return QRectF(bounds).adjusted(half, half, -half, -half);
}

void strokePath(QPainter& p, const QPainterPath& path, const Pen& pen) {
    if (!pen.draws())
        return;
    // Keeps the pen's composition mode from carrying over to the caption drawn afterwards.
    p.save();
    p.setCompositionMode(pen.compositionMode());
    p.setBrush(Qt::NoBrush);
    p.setPen(pen.toQPen());
    p.drawPath(path);
    p.restore();
}

void paintCuboidFaces(QPainter& p, const QRectF& r, const QBrush& front) {
    const qreal d = cuboidDepth(r);
    const qreal x0 = r.left(), y0 = r.top(), x1 = r.right(), y1 = r.bottom();
    p.fillPath(polygon({{x0, y0 + d}, {x1 - d, y0 + d}, {x1 - d, y1}, {x0, y1}}), front);
    // Without a front brush there is no colour to derive the tones from, so the cuboid stays
    // hollow.
    if (front.style() == Qt::NoBrush)
        return;
    // Top and side in lighter and darker tones of the front, as light from the top left gives them.
    const QColor base = front.gradient() ? front.gradient()->stops().first().second : front.color();
    // A front with brightness 200 gives a top of 250 and, below, a side of 160.
    p.fillPath(polygon({{x0, y0 + d}, {x0 + d, y0}, {x1, y0}, {x1 - d, y0 + d}}), base.lighter(125));
    p.fillPath(polygon({{x1 - d, y0 + d}, {x1, y0}, {x1, y1 - d}, {x1 - d, y1}}), base.darker(125));
}

// Adds to the silhouette the three inner edges that meet at the front face's upper right corner.
QPainterPath cuboidEdges(const QRectF& r) {
    const qreal d = cuboidDepth(r);
    const qreal x0 = r.left(), y0 = r.top(), x1 = r.right(), y1 = r.bottom();
    QPainterPath path = markShapeOutline(mstCuboid, r);
    path.moveTo(x0, y0 + d);
    path.lineTo(x1 - d, y0 + d);
    path.lineTo(x1, y0);
    path.moveTo(x1 - d, y0 + d);
    path.lineTo(x1 - d, y1);
    return path;
}

} // namespace

void paintMarkShape(QPainter& p, const QRect& bounds, const MarkShapeLook& look) {
    if (bounds.isEmpty())
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    const QRectF r = strokeRect(bounds, look.pen);
    // From here on only known shapes occur, so an unknown number is filled and stroked as a
    // rectangle.
    const int type = isKnownMarkShape(look.shapeType) ? look.shapeType : mstRectangle;
    if (!isMarkShapeLine(type)) {
        const QBrush brush = fillBrush(look, r);
        if (type == mstCuboid)
            paintCuboidFaces(p, r, brush);
        else if (brush.style() != Qt::NoBrush)
            p.fillPath(markShapeOutline(type, r), brush);
    }
    strokePath(p, type == mstCuboid ? cuboidEdges(r) : markShapeOutline(type, r), look.pen);
    if (!look.caption.isEmpty()) {
        p.setFont(look.font.toQFont());
        p.setPen(toQColor(look.font.color()));
        const int flags = look.centerCaption ? int(Qt::AlignCenter) : int(Qt::AlignLeft | Qt::AlignTop);
        // Uses the full bounds, not the inset rectangle, so the pen width does not shift the
        // caption. Line breaks in it are treated as spaces.
        p.drawText(bounds, flags | Qt::TextSingleLine, look.caption);
    }
    p.restore();
}

} // namespace platform
