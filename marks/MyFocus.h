#pragma once

#include "platform/components/Shape.h"

namespace marks {

class TCanvasPanel;
class TMyEntity;

// Where a handle sits on its entity.
enum TFocusKind {
    fkLeftTop,
    fkLeftBottom,
    fkRightTop,
    fkRightBottom,
    fkCenterTop,
    fkCenterBottom,
    fkCenterLeft,
    fkCenterRight
};

// A 6 x 6 black square handle of an entity. It lies on the page, not on the entity, and hands
// its mouse events to the entity (handle down, up and move).
class TMyFocus : public platform::Shape {
    Q_OBJECT
public:
    TMyFocus(TCanvasPanel* page, TMyEntity* entity, TFocusKind kind);

    TFocusKind kind() const { return m_kind; }
    TMyEntity* entity() const { return m_entity; }
    // Places the handle for an entity with these bounds.
    void place(int left, int top, int width, int height);
    // Corner handles follow the mouse both ways, the middle ones of the top and bottom only
    // vertically, those of the sides only horizontally.
    bool movesHorizontally() const;
    bool movesVertically() const;

    // A concealed handle draws nothing but keeps the mouse while it is dragged.
    bool concealed() const { return m_concealed; }
    void setConcealed(bool on);
    void paint(QPainter& painter) const override;

private:
    TMyEntity* m_entity;
    TFocusKind m_kind;
    bool m_concealed = false;
};

} // namespace marks
