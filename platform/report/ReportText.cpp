/*
 * Turns a text control into a measured rectangle and paints it. Printing runs in two steps:
 * prepare settles the text and its rectangle in control coordinates, then paintText shifts that
 * rectangle by the origin and draws. Both use the same printFont result, so measured and drawn
 * widths agree. The property tables and a plain decimal formatter for doubles are here too.
 */
#include "platform/report/ReportText.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace platform {

namespace {

int alignFlags(TextAlignment a) {
    switch (a) {
    case TextAlignment::RightJustify:
        return Qt::AlignRight | Qt::AlignTop;
    case TextAlignment::Center:
        return Qt::AlignHCenter | Qt::AlignTop;
    case TextAlignment::LeftJustify:
        break;
    }
    return Qt::AlignLeft | Qt::AlignTop;
}

} // namespace

void ReportText::setAlignmentValue(int a) {
    // The check precedes the cast, so a rejected value leaves the alignment unchanged.
    if (a < 0 || a > 2)
        throw PropertyError(QStringLiteral("Invalid alignment %1").arg(a));
    m_alignment = TextAlignment(a);
}

// Without auto-size this is the control's own rectangle. With it, wrapped text keeps the width and
// takes the height of its lines, while a single line takes the width of its text and may grow in
// height but not shrink.
QRectF ReportText::textRect(const QString& text) const {
    QRectF r(left(), top(), width(), height());
    if (!m_autoSize)
        return r;
    const QFontMetricsF fm(printFont(font()));
    if (m_wordWrap) {
        // The very tall box leaves the width as the only limit on wrapping.
        const QRectF b =
            fm.boundingRect(QRectF(0, 0, r.width(), 1e6), Qt::TextWordWrap | alignFlags(m_alignment), text);
        r.setHeight(std::ceil(b.height()));
        return r;
    }
    const double w = std::ceil(fm.horizontalAdvance(text));
    const double h = std::max<double>(r.height(), std::ceil(fm.height()));
    // The edge named by the alignment stays put: at left 100 and width 50, a right-justified text
    // 80 wide runs from 70 to 150.
    switch (m_alignment) {
    case TextAlignment::LeftJustify:
        return QRectF(r.left(), r.top(), w, h);
    case TextAlignment::RightJustify:
        return QRectF(r.right() - w, r.top(), w, h);
    case TextAlignment::Center:
        return QRectF(r.center().x() - w / 2, r.top(), w, h);
    }
    return r;
}

void ReportText::print(QPainter& painter, const QPointF& origin, const PrintContext& context) {
    // Preparing once runs OnPrint once and gives background and text the same rectangle.
    const Prepared prepared = prepare(context);
    fillBackground(painter, prepared.rect.translated(origin));
    paintText(painter, origin, prepared);
}

ReportText::Prepared ReportText::prepare(const PrintContext& context) {
    QString text = textToPrint(context);
    // The event comes before measuring, so the rectangle fits the text as it stands after the
    // handler.
    OnPrint(this, text);
    const QRectF rect = textRect(text);
    return {std::move(text), rect};
}

void ReportText::paintText(QPainter& painter, const QPointF& origin, const Prepared& prepared) const {
    const QString& text = prepared.text;
    const QRectF rect = prepared.rect.translated(origin);
    if (text.isEmpty())
        return;
    // Only real changes, so a page recording holds each font once rather than per text.
    const QFont f = printFont(font());
    if (painter.font() != f)
        painter.setFont(f);
    const QColor c = toQColor(font().color());
    if (painter.pen().color() != c || painter.pen().style() != Qt::SolidLine)
        painter.setPen(c);
    int flags = alignFlags(m_alignment);
    // The small tolerances below absorb rounding, so a text that exactly fills its rectangle still
    // counts as fitting.
    const QFontMetricsF fm(f);
    // A text too wide for its place (a word longer than the line, when wrapped) keeps its start: it
    // is cut at the right whatever the alignment, so no leading digit of an amount is lost.
    bool fitsAcross = true;
    if (!m_wordWrap)
        fitsAcross = fm.horizontalAdvance(text) <= rect.width() + 0.01;
    else if (m_alignment != TextAlignment::LeftJustify) // a left-aligned text keeps its start anyway
        fitsAcross = fm.boundingRect(rect, flags | Qt::TextWordWrap, text).width() <= rect.width() + 0.01;
    // A right-aligned amount 120 wide in a place 100 wide would otherwise lose 20 at its left.
    if (!fitsAcross)
        flags = alignFlags(TextAlignment::LeftJustify);
    if (m_wordWrap)
        flags |= Qt::TextWordWrap;
    else if (fitsAcross && fm.height() <= rect.height() + 0.5)
        flags |= Qt::TextDontClip; // no clipping needed: page playback stays on the fast path
    painter.drawText(rect, flags, text);
}

const PropertyTable& ReportText::staticProperties() {
    static const PropertyTable table = [] {
        PropertyTable t(QStringLiteral("TReportText"), &ReportControl::staticProperties());
        // Going through the integer setter applies its range check to values set by property name
        // as well.
        t.add(QStringLiteral("Alignment"), QStringLiteral("TAlignment"), &ReportText::alignmentValue,
              &ReportText::setAlignmentValue);
        t.add(QStringLiteral("AutoSize"), QStringLiteral("Boolean"), &ReportText::autoSize,
              &ReportText::setAutoSize);
        t.add(QStringLiteral("WordWrap"), QStringLiteral("Boolean"), &ReportText::wordWrap,
              &ReportText::setWordWrap);
        t.addEvent(QStringLiteral("OnPrint"), QStringLiteral("TReportTextPrintEvent"), &ReportText::OnPrint);
        return t;
    }();
    return table;
}

// Writes a double with up to 15 significant digits and no exponent; infinities and NaN give an
// empty string.
QString PlainDecimalText(double value) {
    if (!std::isfinite(value))
        return QString();
    QString text = QString::number(value, 'g', 15);
    // Zero leaves here as "0", so the logarithm below is not taken of zero.
    if (!text.contains(QLatin1Char('e')))
        return text;
    const int exponent = int(std::floor(std::log10(std::fabs(value))));
    // Enough decimals for 15 significant digits: 0.00001234 has exponent -5 and gets 19 decimals,
    // trimmed to 0.00001234 below. For 1e20 the count is 0.
    text = QString::number(value, 'f', std::max(0, 14 - exponent));
    // Zeros are trimmed only after a decimal point; those ending a whole number such as 1e20 are
    // part of its value.
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text;
}

ReportLabel::ReportLabel(Component* owner) : ReportText(owner) {}

// Built once, on the first call, on top of the ReportText table, so a label adds only its caption.
const PropertyTable& ReportLabel::staticProperties() {
    static const PropertyTable table = [] {
        PropertyTable t(QStringLiteral("TReportLabel"), &ReportText::staticProperties());
        t.add(QStringLiteral("Caption"), QStringLiteral("TCaption"), &ReportLabel::caption,
              &ReportLabel::setCaption);
        return t;
    }();
    return table;
}

} // namespace platform
