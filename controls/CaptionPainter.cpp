/*
 * Paints a caption over what a widget has already drawn. A CaptionOverlay filters its widget's
 * paint events, has the widget paint itself, then asks its callback for a new option and hands
 * that to paintCaption. Since the option is built at each paint, it follows changes of text, font
 * or colour without being told.
 */
#include "controls/CaptionPainter.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QWidget>

namespace controls {

namespace {
// Reaches a widget's own paintEvent through a pointer to the protected member.
struct PaintAccess : QWidget {
    static void paint(QWidget* w, QPaintEvent* e) { (w->*(&PaintAccess::paintEvent))(e); }
};
} // namespace

int captionIndent(int pointSize) {
    struct Step {
        int upTo;
        int indent;
    };
    static const Step steps[] = {{8, 17},  {15, 19}, {17, 20}, {23, 21}, {29, 23},
                                 {35, 25}, {41, 27}, {43, 29}, {60, 31}, {80, 39}};
    if (pointSize < 1)
        return 44;
    // The first step that reaches the size wins, so the table must stay in ascending order: 9
    // passes the step of 8 and gets 19 from the step of 15, while 81 passes them all.
    for (const Step& s : steps)
        if (pointSize <= s.upTo)
            return s.indent;
    return 44;
}

void paintCaption(QPainter& p, const CaptionPaintOption& o) {
    p.save();
    p.setPen(o.background);
    p.setBrush(o.background);
    // A one-pixel pen draws the outline one pixel beyond the given width and height, so the
    // rectangle is made smaller by one to end inside fillRect.
    p.drawRect(o.fillRect.adjusted(0, 0, -1, -1));
    p.setFont(o.font);
    p.setPen(o.textColor);
    p.drawText(o.textRect, o.flags, o.text);
    p.restore();
}

CaptionOverlay::CaptionOverlay(QWidget* widget, std::function<CaptionPaintOption()> option)
    : QObject(widget), m_widget(widget), m_option(std::move(option)) {
    widget->installEventFilter(this);
}

bool CaptionOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_widget || event->type() != QEvent::Paint)
        return false;
    // The handler is called directly, as sending the event again would come back to this filter.
    // Returning true afterwards keeps Qt from painting the widget once more over the caption.
    PaintAccess::paint(m_widget, static_cast<QPaintEvent*>(event));
    QPainter p(m_widget);
    paintCaption(p, m_option());
    return true;
}

QColor captionTextColor(platform::TColor fontColor, bool enabled) {
    if (!enabled)
        return QApplication::palette().color(QPalette::Disabled, QPalette::WindowText);
    return platform::toQColor(fontColor);
}

} // namespace controls
