/*
 * Keeps a scroll area's inner widget large enough for the visible children. One event filter sits
 * on the box and on each inserted child, and their move, resize and show events lead to
 * fitContents, which measures the children again.
 */
#include "platform/components/ScrollBox.h"

#include <QEvent>
#include <QScrollArea>

namespace platform {

namespace {
// Refits the inner area whenever a child moves or changes size, or the box is resized.
class FitWatcher : public QObject {
public:
    FitWatcher(ScrollBox* box) : QObject(box), m_box(box) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Move || e->type() == QEvent::Resize || e->type() == QEvent::Show)
            m_box->fitContents();
        // False lets the event go on to its widget; the filter only watches.
        return false;
    }

private:
    ScrollBox* m_box;
};
} // namespace

ScrollBox::ScrollBox(Component* owner) : Control(owner, new QScrollArea), m_inner(new QWidget) {
    // The scroll area takes ownership of the inner widget here.
    area()->setWidget(m_inner);
    // With resizing on, the scroll area would set the inner size itself and override fitContents.
    area()->setWidgetResizable(false);
    area()->setFrameShape(QFrame::NoFrame);
    widget()->setFocusPolicy(Qt::NoFocus);
    widget()->resize(185, 41);
    m_watcher = new FitWatcher(this);
    widget()->installEventFilter(m_watcher);
}

QScrollArea* ScrollBox::area() const {
    return static_cast<QScrollArea*>(widget());
}

QWidget* ScrollBox::clientWidget() const {
    return m_inner;
}

void ScrollBox::controlInserted(Control* child) {
    if (child->widget())
        child->widget()->installEventFilter(m_watcher);
    fitContents();
}

void ScrollBox::fitContents() {
    if (!widget())
        return;
    int w = 0, h = 0;
    for (Control* c : controls()) {
        if (!c->visible())
            continue;
        w = qMax(w, c->left() + c->width());
        h = qMax(h, c->top() + c->height());
    }
    const QSize view = area()->viewport()->size();
    // A child at left 150 and 100 wide gives w = 250 and an area 258 wide; a viewport of 185 then
    // scrolls.
    m_inner->resize(qMax(w + 8, view.width()), qMax(h + 8, view.height()));
}

const PropertyTable& ScrollBox::staticProperties() {
    static const PropertyTable table = [] {
        PropertyTable t(QStringLiteral("TScrollBox"), &Control::staticProperties());
        return t;
    }();
    return table;
}

} // namespace platform
