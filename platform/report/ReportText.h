#pragma once

#include "platform/components/Event.h"
#include "platform/report/ReportControl.h"

namespace platform {

enum class TextAlignment { LeftJustify, RightJustify, Center };

// The print event of a text: it sees the text about to print and may replace it.
using TextPrintEvent = Event<ReportControl*, QString&>;

// A control that prints one text: labels, data-bound texts, report functions.
class ReportText : public ReportControl {
    Q_OBJECT
public:
    TextAlignment alignment() const { return m_alignment; }
    void setAlignment(TextAlignment a) { m_alignment = a; }
    int alignmentValue() const { return int(m_alignment); }
    void setAlignmentValue(int a);
    // Auto-size fits the width to the text (keeping the right edge for right-aligned texts and the
    // centre for centred ones); with word wrap it fits the height instead.
    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool on) { m_autoSize = on; }
    bool wordWrap() const { return m_wordWrap; }
    void setWordWrap(bool on) { m_wordWrap = on; }

    // The text the control would print on the current row and page, before the print event.
    virtual QString textToPrint(const PrintContext& context) const = 0;
    // The rectangle the text takes, relative to the band.
    QRectF textRect(const QString& text) const;

    void print(QPainter& painter, const QPointF& origin, const PrintContext& context) override;

    // print in two steps, so that a band can fill the rectangles of several texts at once: the
    // text after the print event and its rectangle (relative to the band), then the text alone
    // without its fill.
    struct Prepared {
        QString text;
        QRectF rect;
    };
    Prepared prepare(const PrintContext& context);
    void paintText(QPainter& painter, const QPointF& origin, const Prepared& prepared) const;

    TextPrintEvent OnPrint;

    static const PropertyTable& staticProperties();
    const PropertyTable& properties() const override { return staticProperties(); }

protected:
    explicit ReportText(Component* owner) : ReportControl(owner) {}

private:
    TextAlignment m_alignment = TextAlignment::LeftJustify;
    bool m_autoSize = false;
    bool m_wordWrap = false;
};

// How a report prints a number: the shortest decimal form with up to 15 significant digits, never
// in exponent form ("0.0000001", "1000000000000000"); empty for infinities and NaN.
QString PlainDecimalText(double value);

// A fixed caption.
class ReportLabel : public ReportText {
    Q_OBJECT
public:
    explicit ReportLabel(Component* owner = nullptr);

    QString caption() const { return m_caption; }
    void setCaption(const QString& c) { m_caption = c; }
    QString textToPrint(const PrintContext&) const override { return m_caption; }

    static const PropertyTable& staticProperties();
    const PropertyTable& properties() const override { return staticProperties(); }

private:
    QString m_caption;
};

} // namespace platform

Q_DECLARE_METATYPE(platform::TextPrintEvent)
