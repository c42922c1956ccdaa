/*
 * Shows a caption through a QLabel and keeps the control's size in step with it. The caption is
 * stored as given, while the widget may get a version without accelerator marks, depending on
 * whether a focus control is set. Changes to caption, font, wrapping or AutoSize end in
 * adjustSize, which does nothing while AutoSize is off.
 */
#include "platform/components/Label.h"

#include "platform/components/PropertyHelpers.h"

#include <QLabel>

namespace platform {

namespace {
// The caption without accelerator marks, for a label that has no control to jump to.
QString withoutAccelerator(const QString& c) {
    // A doubled mark stands for one literal ampersand and a single one is dropped: "Save && &Exit"
    // becomes "Save & Exit". The inner ++i steps over the second mark of a pair, so it is not read
    // as a new accelerator. A lone mark at the end vanishes too.
    QString out;
    for (qsizetype i = 0; i < c.size(); ++i) {
        if (c.at(i) == u'&') {
            if (i + 1 < c.size() && c.at(i + 1) == u'&')
                out += c.at(++i);
            continue;
        }
        out += c.at(i);
    }
    return out;
}
} // namespace

Label::Label(Component* owner) : Control(owner, new QLabel) {
    label()->setFocusPolicy(Qt::NoFocus);
    label()->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label()->setTextFormat(Qt::PlainText);
    setTabStop(false);
    widget()->resize(65, 17);
}

QLabel* Label::label() const {
    return static_cast<QLabel*>(widget());
}

void Label::setCaption(const QString& c) {
    if (c == m_caption)
        return;
    m_caption = c;
    if (!widget())
        return;
    // QLabel treats an ampersand as an accelerator only when it has a buddy; without one it would
    // show the mark itself.
    label()->setText(m_focusControl ? c : withoutAccelerator(c));
    adjustSize();
}

void Label::adjustSize() {
    if (!m_autoSize || !widget())
        return;
    const QSize hint = label()->sizeHint();
    // With wrapping the width is fixed by the caller and only the height follows the text: a label
    // 65 wide stays 65 wide and grows downwards. Without it both sides come from the hint.
    if (m_wordWrap)
        widget()->resize(width(), label()->heightForWidth(width()));
    else
        widget()->resize(hint);
}

void Label::setAutoSize(bool on) {
    if (on == m_autoSize)
        return;
    m_autoSize = on;
    adjustSize();
}

void Label::setAlignment(Alignment a) {
    if (a == m_alignment)
        return;
    m_alignment = a;
    Qt::Alignment h = a == taRightJustify ? Qt::AlignRight : a == taCenter ? Qt::AlignHCenter : Qt::AlignLeft;
    // QLabel replaces both directions at once, so the top alignment has to be given again.
    if (widget())
        label()->setAlignment(h | Qt::AlignTop);
}

void Label::setWordWrap(bool on) {
    if (on == m_wordWrap)
        return;
    m_wordWrap = on;
    // The widget must know the new mode before adjustSize measures the text.
    if (widget())
        label()->setWordWrap(on);
    adjustSize();
}

void Label::setTransparent(bool on) {
    m_transparent = on;
    if (widget())
        widget()->setAutoFillBackground(!on);
}

void Label::setColor(TColor c) {
    Control::setColor(c);
    // Runs after the base setter, so a transparent label stays unfilled whatever colour it
    // receives.
    if (m_transparent && widget())
        widget()->setAutoFillBackground(false);
}

void Label::setFocusControl(Control* c) {
    m_focusControl = c;
    if (!widget())
        return;
    label()->setBuddy(c ? c->widget() : nullptr);
    label()->setText(c ? m_caption : withoutAccelerator(m_caption));
}

void Label::fontChanged() {
    adjustSize();
}

const PropertyTable& Label::staticProperties() {
    static const PropertyTable table = [] {
        PropertyTable t(QStringLiteral("TLabel"), &Control::staticProperties());
        t.add(QStringLiteral("Caption"), QStringLiteral("TCaption"), &Label::caption, &Label::setCaption);
        t.add(QStringLiteral("AutoSize"), QStringLiteral("Boolean"), &Label::autoSize, &Label::setAutoSize);
        addEnum(t, QStringLiteral("Alignment"), QStringLiteral("TAlignment"), &Label::alignment,
                &Label::setAlignment, alignmentNames());
        t.add(QStringLiteral("WordWrap"), QStringLiteral("Boolean"), &Label::wordWrap, &Label::setWordWrap);
        t.add(QStringLiteral("Transparent"), QStringLiteral("Boolean"), &Label::transparent,
              &Label::setTransparent);
        t.addObject(QStringLiteral("FocusControl"), QStringLiteral("TWinControl"), &Label::focusControl,
                    &Label::setFocusControl);
        return t;
    }();
    return table;
}

} // namespace platform
