#include "vouchers/zeze02/Zeze02Background.h"

#include "vouchers/zeze02/Zeze02FmtFields.h"

#include "platform/components/Font.h"
#include "platform/report/ReportControl.h"

#include <QFontMetricsF>
#include <QPainter>

namespace zeze02 {

namespace {

constexpr int Width = 723;  // 191.35 mm at 96 dpi
constexpr int Height = 357; // 94.56 mm
constexpr int CaptionGap = 3;
constexpr int CaptionHeight = 13;
// The column headings of a stage's two rows, across the bottom of the header block.
constexpr int HeadingTop = 209;
constexpr int SecondHeadingTop = 225;
// Stage fields stand at top 2 or 17 within their row. TB003 at 2 is headed at 209, TB007 at 17 is
// headed at 225.
constexpr int SecondRowTop = 17;

void caption(QPainter& p, const QString& text, double right, double top) {
    p.drawText(QRectF(right - 200, top, 200, CaptionHeight), Qt::AlignRight | Qt::AlignTop | Qt::TextDontClip,
               text);
}

void fieldCaption(QPainter& p, const LayoutField& f) {
    const double right = f.left - CaptionGap;
    const double top = f.band == FieldBand::Foot ? FootTop + f.top : f.top;
    const double cell = QFontMetricsF(p.font()).horizontalAdvance(QChar(0x570B)); // a full-width character
    switch (f.captionStyle) {
    case CaptionStyle::Whole:
        caption(p, f.caption.join(QString()), right, top);
        break;
    case CaptionStyle::SpacedApart:
        // Over the room of three characters, the first at its start and the second at its end.
        p.drawText(QRectF(right - 3 * cell, top, cell, CaptionHeight),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, f.caption[0]);
        caption(p, f.caption.value(1), right, top);
        break;
    case CaptionStyle::SideBySide:
        caption(p, f.caption.value(1), right, top);
        caption(p, f.caption[0], right - QFontMetricsF(p.font()).horizontalAdvance(f.caption.value(1)), top);
        break;
    }
}

void heading(QPainter& p, const LayoutField& f) {
    const double top = f.top >= SecondRowTop ? SecondHeadingTop : HeadingTop;
    p.drawText(QRectF(f.left, top, 200, CaptionHeight), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
               f.caption.join(QString()));
}

// The frame holds the order's fields, from below the title lines (company, voucher name, telephone,
// date, page) to below the amounts; the notes and sign-in lines stand under it, clear of its rules.
constexpr double FrameTop = 78.5;
constexpr double FrameBottom = FootTop + 32.5;

void frame(QPainter& p) {
    p.setPen(QPen(Qt::black, 1));
    p.drawRect(QRectF(0.5, FrameTop, Width - 1, FrameBottom - FrameTop));
    for (const double y : {205.5, 241.5, FootTop - 0.5})
        p.drawLine(QPointF(0.5, y), QPointF(Width - 0.5, y));
    // The columns of the stage rows, from their headings down to the foot.
    for (const double x : {46.5, 146.5, 237.5, 329.5, 457.5})
        p.drawLine(QPointF(x, 205.5), QPointF(x, FootTop - 0.5));
}

} // namespace

void PaintZeze02Background(QPainter& p) {
    p.save();
    frame(p);
    p.setFont(
        platform::printFont(platform::Font(QStringLiteral("細明體"), 9, platform::CHINESEBIG5_CHARSET)));
    p.setPen(Qt::black);
    for (const LayoutField& f : LayoutFields()) {
        if (f.caption.isEmpty())
            continue;
        if (f.band == FieldBand::Detail)
            heading(p, f);
        else
            fieldCaption(p, f);
    }
    for (const FixedCaption& c : FixedCaptions())
        p.drawText(QRectF(c.left, c.top, 200, CaptionHeight), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
                   c.text);
    p.restore();
}

namespace {

QPicture draw() {
    QPicture picture;
    picture.setBoundingRect(QRect(0, 0, Width, Height));
    QPainter p(&picture);
    PaintZeze02Background(p);
    p.end();
    return picture;
}

} // namespace

const QPicture& Zeze02Background() {
    static const QPicture picture = draw();
    return picture;
}

} // namespace zeze02
