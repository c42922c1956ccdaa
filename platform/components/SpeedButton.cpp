/*
 * Wraps a QToolButton whose pressed state is ruled by m_down and the group, not by Qt's own
 * toggling. A click, from the user or from click(), arrives in one handler, which restores the old
 * state, applies the group rules through setDown and then fires OnClick. Pressing one button
 * releases its siblings with the same group index. Changes of caption, glyph or image count go
 * through updateLook, which sets the whole widget anew from the fields.
 */
#include "platform/components/SpeedButton.h"

#include <QIcon>
#include <QPixmap>
#include <QToolButton>

namespace platform {

SpeedButton::SpeedButton(Component* owner) : Control(owner, new QToolButton) {
    widget()->resize(23, 22);
    // Speed buttons never take the focus.
    widget()->setFocusPolicy(Qt::NoFocus);
    // Checkable so that setChecked can show the button as pressed.
    toolButton()->setCheckable(true);
    connect(toolButton(), &QToolButton::clicked, this, [this] {
        // The widget toggled itself; the group rules below decide the real state.
        toolButton()->setChecked(m_down);
        // In a group, an up button goes down, and a down button comes up only with AllowAllUp.
        // Without a group the button just springs back.
        if (m_groupIndex > 0) {
            if (!m_down)
                setDown(true);
            else if (m_allowAllUp)
                setDown(false);
        }
        // Fired last, so a handler reading down() sees the state after the click.
        OnClick(this);
    });
    updateLook();
}

QToolButton* SpeedButton::toolButton() const {
    return static_cast<QToolButton*>(widget());
}

void SpeedButton::setCaption(const QString& c) {
    if (c == m_caption)
        return;
    m_caption = c;
    updateLook();
}

void SpeedButton::setGlyph(const QImage& image) {
    m_glyph = image;
    // A strip of square images tells its own count.
    if (!image.isNull() && image.height() > 0 && image.width() % image.height() == 0) {
        // A 64 x 16 strip gives 4 images. An 80 x 16 strip would give 5, which is out of range, so
        // the count stays as it was.
        const int n = image.width() / image.height();
        if (n >= 1 && n <= 4)
            m_numGlyphs = n;
    }
    updateLook();
}

void SpeedButton::setNumGlyphs(int n) {
    // The lower bound of 1 also keeps the divisions of the strip width by m_numGlyphs valid.
    n = qBound(1, n, 4);
    if (n == m_numGlyphs)
        return;
    m_numGlyphs = n;
    updateLook();
}

void SpeedButton::setFlat(bool on) {
    m_flat = on;
    if (widget())
        toolButton()->setAutoRaise(on);
}

QImage SpeedButton::currentImage() const {
    if (m_glyph.isNull())
        return {};
    const int w = m_glyph.width() / m_numGlyphs;
    // Disabled wins over down. In a strip 64 wide with 4 images, a disabled button shows index 1
    // (x = 16), a pressed one index 3 (x = 48), and otherwise index 0.
    const int index = (!enabled() && m_numGlyphs > 1) ? 1 : (m_down && m_numGlyphs > 3) ? 3 : 0;
    return m_glyph.copy(index * w, 0, w, m_glyph.height());
}

void SpeedButton::updateLook() {
    if (!widget())
        return;
    QToolButton* b = toolButton();
    if (m_glyph.isNull()) {
        b->setIcon(QIcon());
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    } else {
        const int w = m_glyph.width() / m_numGlyphs;
        QIcon icon;
        icon.addPixmap(QPixmap::fromImage(m_glyph.copy(0, 0, w, m_glyph.height())), QIcon::Normal);
        // With a single image no disabled picture is added, and Qt derives a greyed one from the
        // normal picture.
        if (m_numGlyphs > 1)
            icon.addPixmap(QPixmap::fromImage(m_glyph.copy(w, 0, w, m_glyph.height())), QIcon::Disabled);
        b->setIcon(icon);
        b->setIconSize(QSize(w, m_glyph.height()));
        b->setToolButtonStyle(m_caption.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    }
    b->setText(m_caption);
    // setChecked does not emit clicked, so this cannot start the click handler.
    b->setChecked(m_down);
}

void SpeedButton::setDown(bool on) {
    // Only grouped buttons stay down.
    if (m_groupIndex == 0)
        on = false;
    if (on == m_down)
        return;
    // Set before the others are released. Each of them gets setDown(false), which does not call
    // releaseOthers, so the calls end there.
    m_down = on;
    if (on)
        releaseOthers();
    if (widget())
        toolButton()->setChecked(on);
}

void SpeedButton::releaseOthers() {
    // The group lives among the children of one parent, so without a parent there is nothing to
    // release.
    if (!parentControl() || m_groupIndex == 0)
        return;
    for (Control* c : parentControl()->controls()) {
        auto* other = qobject_cast<SpeedButton*>(c);
        if (other && other != this && other->m_groupIndex == m_groupIndex)
            other->setDown(false);
    }
}

void SpeedButton::setGroupIndex(int g) {
    if (g == m_groupIndex)
        return;
    // A negative index counts as 0, no group. The new index must be in place first, as setDown and
    // releaseOthers both read it.
    m_groupIndex = qMax(0, g);
    if (m_groupIndex == 0)
        setDown(false);
    else if (m_down)
        releaseOthers();
}

void SpeedButton::click() {
    // Goes through the widget's own click, so a call from code runs the same handler as the mouse.
    if (widget() && widget()->isEnabled())
        toolButton()->click();
}

const PropertyTable& SpeedButton::staticProperties() {
    static const PropertyTable table = [] {
        PropertyTable t(QStringLiteral("TSpeedButton"), &Control::staticProperties());
        t.add(QStringLiteral("Caption"), QStringLiteral("TCaption"), &SpeedButton::caption,
              &SpeedButton::setCaption);
        // Takes a QImage or a QPixmap. An invalid or null value leaves img null, which removes the
        // picture, and anything else throws a PropertyError.
        t.addRaw(
            QStringLiteral("Glyph"), QStringLiteral("TBitmap"),
            [](const Component& c) {
                return QVariant::fromValue(static_cast<const SpeedButton&>(c).glyph());
            },
            [](Component& c, const QVariant& v) {
                QImage img;
                if (v.metaType() == QMetaType::fromType<QImage>())
                    img = v.value<QImage>();
                else if (v.metaType() == QMetaType::fromType<QPixmap>())
                    img = v.value<QPixmap>().toImage();
                else if (v.isValid() && !v.isNull())
                    throw PropertyError(QStringLiteral("Invalid value for property \"Glyph\""));
                static_cast<SpeedButton&>(c).setGlyph(img);
            });
        t.add(QStringLiteral("NumGlyphs"), QStringLiteral("TNumGlyphs"), &SpeedButton::numGlyphs,
              &SpeedButton::setNumGlyphs);
        t.add(QStringLiteral("Flat"), QStringLiteral("Boolean"), &SpeedButton::flat, &SpeedButton::setFlat);
        t.add(QStringLiteral("Down"), QStringLiteral("Boolean"), &SpeedButton::down, &SpeedButton::setDown);
        t.add(QStringLiteral("GroupIndex"), QStringLiteral("Integer"), &SpeedButton::groupIndex,
              &SpeedButton::setGroupIndex);
        t.add(QStringLiteral("AllowAllUp"), QStringLiteral("Boolean"), &SpeedButton::allowAllUp,
              &SpeedButton::setAllowAllUp);
        return t;
    }();
    return table;
}

} // namespace platform
