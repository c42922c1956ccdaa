/*
 * Gives self-drawn controls a plain QWidget whose paint event calls back into the control's own
 * paint(). The same paint() also serves picture(), which draws into an image instead of the
 * screen, so both show the same drawing.
 */
#include "platform/components/GraphicControl.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

namespace platform {

namespace {
class GraphicWidget : public QWidget {
public:
    GraphicControl* control = nullptr;

protected:
    void paintEvent(QPaintEvent*) override {
        if (!control)
            return;
        QPainter p(this);
        control->paint(p);
    }
    // A graphic control keeps its mouse events: they never travel on to the control below it.
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent* e) override { e->accept(); }
    void mouseMoveEvent(QMouseEvent* e) override { e->accept(); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { e->accept(); }
};
} // namespace

GraphicControl::GraphicControl(Component* owner) : Control(owner, new GraphicWidget) {
    // Until this pointer is set the widget draws nothing, because paintEvent returns on null.
    static_cast<GraphicWidget*>(widget())->control = this;
    widget()->setFocusPolicy(Qt::NoFocus);
    widget()->resize(65, 65);
}

QImage GraphicControl::picture(const QColor& background) const {
    // An image without width or height cannot be painted on, so a control sized 0 by 20 yields a 1
    // by 20 picture.
    QImage image(qMax(1, width()), qMax(1, height()), QImage::Format_RGB32);
    image.fill(background);
    QPainter p(&image);
    paint(p);
    return image;
}

Qt::CursorShape GraphicControl::cursor() const {
    return widget() ? widget()->cursor().shape() : Qt::ArrowCursor;
}

void GraphicControl::setCursor(Qt::CursorShape shape) {
    if (widget())
        widget()->setCursor(shape);
}

void GraphicControl::repaint() {
    // Only schedules a paint event; several calls in a row can end in one drawing.
    if (widget())
        widget()->update();
}

} // namespace platform
