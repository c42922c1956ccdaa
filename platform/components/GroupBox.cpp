/*
 * Wraps a QGroupBox as a control, with the box's title serving as the only copy of the caption.
 * Reads answer an empty value once the widget is gone, and writes are then ignored.
 */
#include "platform/components/GroupBox.h"

#include <QGroupBox>

namespace platform {

GroupBox::GroupBox(Component* owner) : Control(owner, new QGroupBox) {
    widget()->resize(185, 105);
    // A group box is not a stop of its own; its children are.
    widget()->setFocusPolicy(Qt::NoFocus);
}

QGroupBox* GroupBox::box() const {
    return static_cast<QGroupBox*>(widget());
}

QString GroupBox::caption() const {
    return widget() ? box()->title() : QString();
}

void GroupBox::setCaption(const QString& c) {
    if (!widget() || c == caption())
        return;
    box()->setTitle(c);
    // A title can change the room left inside the frame, so alignment runs again after the new
    // title is set.
    realign();
}

QRect GroupBox::clientRect() const {
    return widget() ? widget()->contentsRect() : QRect();
}

const PropertyTable& GroupBox::staticProperties() {
    static const PropertyTable table = [] {
        PropertyTable t(QStringLiteral("TGroupBox"), &Control::staticProperties());
        t.add(QStringLiteral("Caption"), QStringLiteral("TCaption"), &GroupBox::caption,
              &GroupBox::setCaption);
        return t;
    }();
    return table;
}

} // namespace platform
