#pragma once

#include "marks/MarkTypes.h"
#include "marks/MyFocus.h"

#include "platform/components/MarkShape.h"

#include <QPointer>

namespace marks {

class TCanvasPanel;
class TMarkEditor;

// A shape of a shipping mark on its page. Selected, moved and resized with the mouse through a
// gray shadow outline and eight handles; its look comes from, and is shown in, the editor's style
// bar. Entity events: double click 1, button down 2, up 3, move 4, handle down 5, up 6, move 7.
class TMyEntity : public platform::MarkShape {
    Q_OBJECT
public:
    // The plain constructor (as used when reading a drawing): bounds 0, 0, 1, 1, brush clear.
    explicit TMyEntity(TCanvasPanel* page);
    ~TMyEntity() override;

    // Overridable operations, in slot order.
    virtual void ApplyShapeStyle();
    virtual void ApplyFontStyle();
    virtual void ShowShapeStyle();
    virtual void ShowFontStyle();
    virtual void EndResize();
    virtual void EditCaption();
    // The positioned constructor of an entity the user places: bounds, styles, handles.
    virtual void CreateAt(TCanvasPanel* page, int width, int height, int left, int top);
    virtual void SetCaptionText(const QString& text);

    // The property lists a drawing stores for this kind, in order, and what follows reading them.
    virtual QList<QStringList> StoredLists() const;
    virtual void AfterLoad();

    TCanvasPanel* Page() const { return m_page; }
    TObjStyle ObjStyle() const { return m_objStyle; }
    bool IsActive() const { return m_state == esActiving; }
    TEntityState EntityState() const { return m_state; }
    void SetEntityState(TEntityState s);
    int ObjCenterPoint_X() const { return m_center.x(); }
    void SetObjCenterPoint_X(int x) { m_center.setX(x); }
    int ObjCenterPoint_Y() const { return m_center.y(); }
    void SetObjCenterPoint_Y(int y) { m_center.setY(y); }

    TMyFocus* focus(TFocusKind kind) const; // null while the handles are freed
    platform::Shape* Shadle() const { return m_shadow; }

    // Entity events from the mouse, and from the handles.
    void EntityEvent(int event, TMyFocus* handle = nullptr);
    void HandleDown(TMyFocus* handle, int x, int y);
    void HandleUp(TMyFocus* handle);
    void HandleMove(TMyFocus* handle, int x, int y);

    static const platform::PropertyTable& staticProperties();
    const platform::PropertyTable& properties() const override { return staticProperties(); }

protected:
    TMarkEditor* Editor() const;
    void SetObjStyle(TObjStyle s) { m_objStyle = s; }
    // Frees and makes the eight handles around the entity; the entity becomes active.
    void CreateHandles();
    void FreeHandles();
    void UpdateCenterPoint();
    // The page's mark after a user's change: modified, and the page holds the entity active.
    void Activated();

private:
    void StartMove();
    void Moving();
    void EndMove();
    void StartResize(TMyFocus* handle);
    void Resizing(TMyFocus* handle);
    void mouseDown(platform::MouseButton button, int x, int y);

    TCanvasPanel* m_page;
    TObjStyle m_objStyle = osShape;
    TEntityState m_state = esIdle;
    QPoint m_center;
    QPoint m_downPoint;
    QPoint m_offset;
    QPointer<platform::Shape> m_shadow;
    QPointer<TMyFocus> m_handles[8];
    QRect m_boundsBefore; // where a move or a resize started
};

} // namespace marks
