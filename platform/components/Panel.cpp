/*
 * Draws a bevelled container with a caption and keeps its children clear of the frame. The setters
 * store a value and then either repaint, when only the caption changes, or call updateFrame, which
 * also renews the margins and realigns the children. The widget's paintEvent reads the panel's
 * fields directly, so its drawing steps and frameWidth must agree on how much room each part of
 * the frame takes.
 */
#include "platform/components/Panel.h"

#include "platform/components/PropertyHelpers.h"

#include <QPainter>
#include <QWidget>

namespace platform {

// The widget behind a Panel. The back pointer is set by Panel's constructor; until then painting
// does nothing.
class PanelWidget : public QWidget {
public:
    Panel* panel = nullptr;

protected:
    void paintEvent(QPaintEvent*) override {
        if (!panel)
            return;
        QPainter p(this);
        QRect r = rect();
        const QColor light = palette().color(QPalette::Light);
        const QColor dark = palette().color(QPalette::Dark);
        // Draws one bevel on the edge of r and shrinks r by a pixel per ring, so that each later
        // part lands inside the earlier ones. bvNone takes no room, while bvSpace takes its width
        // without drawing lines.
        auto bevel = [&](PanelBevel b) {
            if (b == bvNone)
                return;
            for (int i = 0; i < panel->m_bevelWidth; ++i) {
                if (b != bvSpace) {
                    // Light on the top and left with dark on the bottom and right looks raised;
                    // swapping the two looks sunken.
                    const QColor topLeft = b == bvRaised ? light : dark;
                    const QColor bottomRight = b == bvRaised ? dark : light;
                    p.setPen(topLeft);
                    p.drawLine(r.topLeft(), r.topRight());
                    p.drawLine(r.topLeft(), r.bottomLeft());
                    // Drawn second, so the top right and bottom left corners, shared by both pairs
                    // of lines, take this colour.
                    p.setPen(bottomRight);
                    p.drawLine(r.bottomLeft(), r.bottomRight());
                    p.drawLine(r.topRight(), r.bottomRight());
                }
                r.adjust(1, 1, -1, -1);
            }
        };
        // Works from the outside in: outer bevel, border, inner bevel, caption. With bevel width
        // 2, border 3 and both bevels on, r loses 2 + 3 + 2 = 7 pixels on each side, leaving 171 x
        // 27 of a 185 x 41 panel for the caption.
        bevel(panel->m_bevelOuter);
        r.adjust(panel->m_borderWidth, panel->m_borderWidth, -panel->m_borderWidth, -panel->m_borderWidth);
        bevel(panel->m_bevelInner);
        if (panel->m_caption.isEmpty())
            return;
        const Qt::Alignment h = panel->m_alignment == taLeftJustify    ? Qt::AlignLeft
                                : panel->m_alignment == taRightJustify ? Qt::AlignRight
                                                                       : Qt::AlignHCenter;
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(r, int(h | Qt::AlignVCenter | Qt::TextSingleLine), panel->m_caption);
    }
};

Panel::Panel(Component* owner) : Control(owner, new PanelWidget) {
    static_cast<PanelWidget*>(widget())->panel = this;
    widget()->resize(185, 41);
    widget()->setFocusPolicy(Qt::NoFocus);
    setColor(clBtnFace);
    // The default outer bevel already takes one pixel, and no setter has run yet to put it into
    // the margins.
    updateFrame();
}

// Must match what paintEvent takes off its rectangle. bvSpace counts like a drawn bevel; the
// defaults give 0 + 1 + 0 = 1.
int Panel::frameWidth() const {
    return m_borderWidth + (m_bevelOuter != bvNone ? m_bevelWidth : 0) +
           (m_bevelInner != bvNone ? m_bevelWidth : 0);
}

// Needed after every change that can alter frameWidth or the look of a bevel. The margins are set
// before realign so that the children are laid out with the new frame.
void Panel::updateFrame() {
    if (!widget())
        return;
    const int f = frameWidth();
    widget()->setContentsMargins(f, f, f, f);
    widget()->update();
    realign();
}

void Panel::setCaption(const QString& c) {
    if (c == m_caption)
        return;
    m_caption = c;
    if (widget())
        widget()->update();
}

void Panel::setBevelInner(PanelBevel b) {
    if (b == m_bevelInner)
        return;
    m_bevelInner = b;
    updateFrame();
}

void Panel::setBevelOuter(PanelBevel b) {
    if (b == m_bevelOuter)
        return;
    m_bevelOuter = b;
    updateFrame();
}

void Panel::setBevelWidth(int w) {
    // Clamped before the comparison, so asking for 0 while the width is 1 counts as no change. A
    // bevel is removed with bvNone, not with width 0.
    w = qMax(1, w);
    if (w == m_bevelWidth)
        return;
    m_bevelWidth = w;
    updateFrame();
}

void Panel::setBorderWidth(int w) {
    w = qMax(0, w);
    if (w == m_borderWidth)
        return;
    m_borderWidth = w;
    updateFrame();
}

// Moves only the caption, so a repaint is enough and the children keep their places.
void Panel::setAlignment(Alignment a) {
    if (a == m_alignment)
        return;
    m_alignment = a;
    if (widget())
        widget()->update();
}

const PropertyTable& Panel::staticProperties() {
    static const PropertyTable table = [] {
        PropertyTable t(QStringLiteral("TPanel"), &Control::staticProperties());
        t.add(QStringLiteral("Caption"), QStringLiteral("TCaption"), &Panel::caption, &Panel::setCaption);
        addEnum(t, QStringLiteral("BevelInner"), QStringLiteral("TPanelBevel"), &Panel::bevelInner,
                &Panel::setBevelInner, panelBevelNames());
        addEnum(t, QStringLiteral("BevelOuter"), QStringLiteral("TPanelBevel"), &Panel::bevelOuter,
                &Panel::setBevelOuter, panelBevelNames());
        t.add(QStringLiteral("BevelWidth"), QStringLiteral("TBevelWidth"), &Panel::bevelWidth,
              &Panel::setBevelWidth);
        t.add(QStringLiteral("BorderWidth"), QStringLiteral("TBorderWidth"), &Panel::borderWidth,
              &Panel::setBorderWidth);
        addEnum(t, QStringLiteral("Alignment"), QStringLiteral("TAlignment"), &Panel::alignment,
                &Panel::setAlignment, alignmentNames());
        return t;
    }();
    return table;
}

} // namespace platform
