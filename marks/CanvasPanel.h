#pragma once

#include "marks/MarkTypes.h"

#include "platform/components/Panel.h"
#include "platform/components/PopupMenu.h"
#include "platform/components/Shape.h"

#include <QPointer>

namespace marks {

class TMarkEditor;
class TMyEntity;

// The page of a shipping mark: white, without bevels, holding its entities in stacking order
// (the last is on top). Page events: left button down 0, up 1, move 2, and from the editor
// arm-or-activate 3 and cancel-or-delete 4.
class TCanvasPanel : public platform::Panel {
    Q_OBJECT
public:
    enum CanvasState { csIdle = 0, csArmed = 1, csDrawing = 2, csEntityActive = 3 };

    TCanvasPanel(platform::Component* owner, TMarkEditor* editor);
    ~TCanvasPanel() override;

    TMarkEditor* Editor() const { return m_editor; }

    int Orientation() const { return m_orientation; }
    void SetOrientation(int o) { m_orientation = o; }
    int PageSize() const { return m_pageSize; }
    void SetPageSize(int s) { m_pageSize = s; }

    QList<TMyEntity*> Entities() const;
    TMyEntity* CurrentEntity() const { return m_current; }
    void SetCurrentEntity(TMyEntity* e) { m_current = e; }
    TObjStyle EntityKind() const { return m_kind; }
    void SetEntityKind(TObjStyle kind) { m_kind = kind; }
    platform::PopupMenu* EntityMenu() const { return m_menu; }
    void SetEntityMenu(platform::PopupMenu* menu) { m_menu = menu; }
    int CanvasState() const { return m_state; }
    void SetCanvasState(int s) { m_state = s; }
    platform::Shape* RubberBand() const { return m_band; }
    // A gray outline drawn over what lies below (the rubber band, an entity's shadow), hidden.
    platform::Shape* MakeOutline();

    void PageEvent(int event);
    // Places a new entity of the current kind; the plain constructor when it is read from a file.
    TMyEntity* CreateEntity(int top, int left, bool fromFile, int width, int height);
    void DeleteEntity(TMyEntity* entity);
    void DeleteCurrentEntity();
    void DeleteAllEntities();
    // One layer up or down in the stacking order.
    void BringForward(TMyEntity* entity);
    void SendBackward(TMyEntity* entity);

    static const platform::PropertyTable& staticProperties();
    const platform::PropertyTable& properties() const override { return staticProperties(); }

private:
    void StartDrawing();
    void Drawing();
    void EndDrawing();
    void Restack();

    TMarkEditor* m_editor;
    int m_orientation = 0;
    int m_pageSize = 256;
    QList<QPointer<TMyEntity>> m_entities;
    QPointer<TMyEntity> m_current;
    TObjStyle m_kind = osShape;
    QPointer<platform::PopupMenu> m_menu;
    QPointer<platform::Shape> m_band;
    QPoint m_downPoint;
    QPoint m_currentPoint;
    int m_state = csIdle;
};

} // namespace marks
