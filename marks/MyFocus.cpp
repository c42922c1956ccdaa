/*
 * Places the small squares around an entity and passes their mouse events on to it. The entity
 * creates and places the handles, then receives press, move and release with the handle as
 * argument and does the resizing itself. It asks the handle only for its kind, its position and
 * the axes it may move along.
 */
#include "marks/MyFocus.h"

#include "marks/CanvasPanel.h"
#include "marks/MyEntity.h"

namespace marks {

namespace {
// Opposite corners share a diagonal cursor; the default case serves the two side handles.
Qt::CursorShape cursorOf(TFocusKind k) {
    switch (k) {
    case fkLeftTop:
    case fkRightBottom:
        return Qt::SizeFDiagCursor;
    case fkLeftBottom:
    case fkRightTop:
        return Qt::SizeBDiagCursor;
    case fkCenterTop:
    case fkCenterBottom:
        return Qt::SizeVerCursor;
    default:
        return Qt::SizeHorCursor;
    }
}
} // namespace

// The entity is kept as a plain pointer and called without a test, so it must outlive any mouse
// event of the handle.
TMyFocus::TMyFocus(TCanvasPanel* page, TMyEntity* entity, TFocusKind kind)
    : platform::Shape(page), m_entity(entity), m_kind(kind) {
    platform::Brush b;
    b.setColor(platform::clBlack);
    setBrush(b);
    platform::Pen p;
    p.setColor(platform::clBlack);
    setPen(p);
    setBounds(0, 0, 6, 6);
    setCursor(cursorOf(kind));
    setParentControl(page);
    OnMouseDown =
        platform::MouseEvent([this](platform::Component*, platform::MouseButton, platform::ShiftState, int x,
                                    int y) { m_entity->HandleDown(this, x, y); },
                             this, QStringLiteral("FocusMouseDown"));
    OnMouseUp = platform::MouseEvent([this](platform::Component*, platform::MouseButton, platform::ShiftState,
                                            int, int) { m_entity->HandleUp(this); },
                                     this, QStringLiteral("FocusMouseUp"));
    OnMouseMove = platform::MouseMoveEvent([this](platform::Component*, platform::ShiftState, int x,
                                                  int y) { m_entity->HandleMove(this, x, y); },
                                           this, QStringLiteral("FocusMouseMove"));
}

// For an entity at 10, 20 sized 100 x 50, the columns are 7, 57 and 106 and the rows 17, 42 and
// 67. The right column has an extra - 1 that the bottom row lacks. TMyEntity::Resizing reverses
// these same offsets, so the two must change together.
void TMyFocus::place(int l, int t, int w, int h) {
    int left = l - 3, top = t - 3;
    switch (m_kind) {
    case fkLeftTop:
        break;
    case fkLeftBottom:
        top = t - 3 + h;
        break;
    case fkRightTop:
        left = l - 3 + w - 1;
        break;
    case fkRightBottom:
        left = l - 3 + w - 1;
        top = t - 3 + h;
        break;
    case fkCenterTop:
        left = l + w / 2 - 3;
        break;
    case fkCenterBottom:
        left = l + w / 2 - 3;
        top = t - 3 + h;
        break;
    case fkCenterLeft:
        top = t + h / 2 - 3;
        break;
    case fkCenterRight:
        left = l - 3 + w - 1;
        top = t + h / 2 - 3;
        break;
    }
    setBounds(left, top, 6, 6);
}

bool TMyFocus::movesHorizontally() const {
    return m_kind != fkCenterTop && m_kind != fkCenterBottom;
}

bool TMyFocus::movesVertically() const {
    return m_kind != fkCenterLeft && m_kind != fkCenterRight;
}

void TMyFocus::setConcealed(bool on) {
    if (on == m_concealed)
        return;
    m_concealed = on;
    // The flag takes effect only in paint, so a change needs a redraw.
    repaint();
}

void TMyFocus::paint(QPainter& painter) const {
    if (!m_concealed)
        platform::Shape::paint(painter);
}

} // namespace marks
