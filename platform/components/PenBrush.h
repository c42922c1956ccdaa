#pragma once

#include "platform/components/Colors.h"

#include <QBrush>
#include <QMetaType>
#include <QPainter>
#include <QPen>
#include <QStringList>

namespace platform {

// Pen and brush of the painted shape controls, as the forms describe them. Published as values
// ("TPen", "TBrush") whose fields are written one by one in component streams.
enum PenStyle { psSolid = 0, psDash = 1, psDot = 2, psDashDot = 3, psDashDotDot = 4, psClear = 5 };
// How the pen combines with what is already drawn: copy, or keep only what both have (mask).
enum PenMode { pmCopy = 0, pmMask = 1, pmMerge = 2, pmXor = 3 };
enum BrushStyle { bsSolid = 0, bsClear = 1 };

const QStringList& penStyleNames();
const QStringList& penModeNames();
const QStringList& brushStyleNames();

class Pen {
public:
    TColor color() const { return m_color; }
    void setColor(TColor c) { m_color = c; }
    int width() const { return m_width; }
    void setWidth(int w) { m_width = qMax(0, w); }
    PenStyle style() const { return m_style; }
    void setStyle(PenStyle s) { m_style = s; }
    PenMode mode() const { return m_mode; }
    void setMode(PenMode m) { m_mode = m; }

    bool draws() const { return m_style != psClear && m_width > 0; }
    // A cosmetic-free pen of the same look; Qt::NoPen for psClear.
    QPen toQPen() const;
    QPainter::CompositionMode compositionMode() const;

    bool operator==(const Pen&) const = default;

private:
    TColor m_color = clBlack;
    int m_width = 1;
    PenStyle m_style = psSolid;
    PenMode m_mode = pmCopy;
};

class Brush {
public:
    TColor color() const { return m_color; }
    void setColor(TColor c) { m_color = c; }
    BrushStyle style() const { return m_style; }
    void setStyle(BrushStyle s) { m_style = s; }

    QBrush toQBrush() const; // Qt::NoBrush for bsClear

    bool operator==(const Brush&) const = default;

private:
    TColor m_color = clWhite;
    BrushStyle m_style = bsSolid;
};

} // namespace platform

Q_DECLARE_METATYPE(platform::Pen)
Q_DECLARE_METATYPE(platform::Brush)
