#pragma once

#include "platform/components/Control.h"

class QScrollArea;

namespace platform {

// A container that scrolls: children are placed on an inner area, which grows to hold the
// rightmost and lowest of them; scroll bars appear when it is larger than the box.
class ScrollBox : public Control {
    Q_OBJECT
public:
    explicit ScrollBox(Component* owner);

    QWidget* clientWidget() const override;
    // Fits the inner area to the children (plus a margin) or to the box, whichever is larger.
    void fitContents();

    static const PropertyTable& staticProperties();
    const PropertyTable& properties() const override { return staticProperties(); }

protected:
    void controlInserted(Control* child) override;

private:
    QScrollArea* area() const;
    QWidget* m_inner;
    QObject* m_watcher;
};

} // namespace platform
