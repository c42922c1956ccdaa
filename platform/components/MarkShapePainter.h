#pragma once

#include "platform/components/Font.h"
#include "platform/components/PenBrush.h"

#include <QPainterPath>
#include <QRect>

namespace platform {

// Shape numbers of the mark shape control. Numbers 0 to 5 are those of the plain shape control;
// any number not listed here is drawn as a rectangle.
enum MarkShapeType {
    mstRectangle = 0,
    mstSquare = 1,
    mstRoundRect = 2,
    mstRoundSquare = 3,
    mstEllipse = 4,
    mstCircle = 5,
    mstTriangleRight = 9,
    mstTriangleUp = 10,
    mstTriangleLeft = 11,
    mstTriangleDown = 12,
    mstDiamond = 19,
    mstOctagon = 20,
    mstHexagon = 21,
    mstCuboid = 50,
    mstLineHorizontal = 76,
    mstLineVertical = 77,
    mstLineSlash = 78,     // bottom left to top right
    mstLineBackslash = 79, // top left to bottom right
};

bool isKnownMarkShape(int shapeType);
bool isMarkShapeLine(int shapeType);

// Everything that decides how a mark shape looks.
struct MarkShapeLook {
    int shapeType = mstRectangle;
    Pen pen;
    Brush brush;
    // Filled shapes take the gradient colour: plain, or fading from it at the top to white at the
    // bottom with Gradient. Shapes that are not filled take the brush.
    bool filled = false;
    bool gradient = false;
    TColor gradientColor = clWhite;
    QString caption;
    bool centerCaption = true; // otherwise the caption starts at the top left corner
    Font font;
};

// The outline of a shape in a rectangle (lines give an open path).
QPainterPath markShapeOutline(int shapeType, const QRectF& r);

// Draws the shape inside bounds: the pen's stroke stays within them.
void paintMarkShape(QPainter& painter, const QRect& bounds, const MarkShapeLook& look);

} // namespace platform
