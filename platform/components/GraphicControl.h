#pragma once

#include "platform/components/Control.h"

namespace platform {

// A control that draws itself and takes no focus: shapes, rulers. Its widget is transparent,
// so what lies below shows through wherever paint() draws nothing.
class GraphicControl : public Control {
    Q_OBJECT
public:
    explicit GraphicControl(Component* owner);

    // Draws the control into its own rectangle (0, 0, width, height).
    virtual void paint(QPainter& painter) const = 0;
    // The control as it looks on its own, over a background of the given colour.
    QImage picture(const QColor& background = Qt::white) const;

    // The mouse cursor shown over the control.
    Qt::CursorShape cursor() const;
    void setCursor(Qt::CursorShape shape);

protected:
    void repaint();
};

} // namespace platform
