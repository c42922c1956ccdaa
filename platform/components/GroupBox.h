#pragma once

#include "platform/components/Control.h"

class QGroupBox;

namespace platform {

// A captioned frame. Children are placed in the box's own coordinates, counted from its outer
// top-left corner as the form layouts give them (a child at top 17 sits below a 9-point caption);
// aligned children fill the inside of the frame, below the caption.
class GroupBox : public Control {
    Q_OBJECT
public:
    explicit GroupBox(Component* owner);

    QString caption() const;
    void setCaption(const QString& c);
    QString text() const override { return caption(); }
    void setText(const QString& t) override { setCaption(t); }

    // The inside of the frame in the box's coordinates.
    QRect clientRect() const;

    static const PropertyTable& staticProperties();
    const PropertyTable& properties() const override { return staticProperties(); }

private:
    QGroupBox* box() const;
};

} // namespace platform
