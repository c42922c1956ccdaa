/*
 * Turns mouse and editor events on the page into drawn, activated, restacked or deleted entities.
 * The mouse handlers store the position and hand PageEvent a number, which it reads against
 * m_state: a press while armed shows the rubber band, moves resize it, and the release passes its
 * rectangle to CreateEntity, which makes the new entity current. The order of m_entities decides
 * what lies on top, and Restack carries it over to the widgets.
 */
#include "marks/CanvasPanel.h"

#include "marks/MarkEditor.h"
#include "marks/MyDbLabel.h"

#include "platform/components/PopupMenu.h"

#include <QWidget>

namespace marks {

using namespace platform;

TCanvasPanel::TCanvasPanel(Component* owner, TMarkEditor* editor) : Panel(owner), m_editor(editor) {
    setColor(clWhite);
    setBevelInner(bvNone);
    setBevelOuter(bvNone);
    m_band = MakeOutline();
    // Only the left button draws: down 0 (where the band starts), up 1.
    auto leftButton = [this](int event, QPoint* point, const char* name) {
        return MouseEvent(
            [this, event, point](Component*, MouseButton b, ShiftState, int x, int y) {
                if (b != MouseButton::Left)
                    return;
                *point = QPoint(x, y);
                // The point is stored first because the drawing steps read it from the member.
                PageEvent(event);
            },
            this, QString::fromLatin1(name));
    };
    OnMouseDown = leftButton(0, &m_downPoint, "PageMouseDown");
    OnMouseUp = leftButton(1, &m_currentPoint, "PageMouseUp");
    OnMouseMove = MouseMoveEvent(
        [this](Component*, ShiftState, int x, int y) {
            m_currentPoint = QPoint(x, y);
            PageEvent(2);
        },
        this, QStringLiteral("PageMouseMove"));
}

TCanvasPanel::~TCanvasPanel() {
    // Entities go while the panel's members still exist. The band's QPointer is null if the shape
    // has already gone, and deleting null does nothing.
    DeleteAllEntities();
    delete m_band.data();
}

Shape* TCanvasPanel::MakeOutline() {
    auto* outline = new Shape(this);
    Pen pen;
    pen.setColor(clGray);
    pen.setWidth(2);
    pen.setMode(pmMask);
    outline->setPen(pen);
    Brush none;
    none.setStyle(bsClear);
    outline->setBrush(none);
    outline->setVisible(false);
    outline->setParentControl(this);
    return outline;
}

// A deleted entity leaves a null QPointer in the list, skipped here. Callers get a copy, so
// m_entities may change while they walk it.
QList<TMyEntity*> TCanvasPanel::Entities() const {
    QList<TMyEntity*> out;
    for (const QPointer<TMyEntity>& e : m_entities)
        if (e)
            out.append(e);
    return out;
}

// An event without a branch leaves m_state as it is. From idle, event 3 must come twice to arm the
// page: first csEntityActive, then csArmed.
void TCanvasPanel::PageEvent(int event) {
    switch (m_state) {
    case csIdle:
        if (event == 3)
            m_state = csEntityActive;
        break;
    case csArmed:
        if (event == 0) {
            m_editor->SetCaption(QString());
            StartDrawing();
        } else if (event == 4) {
            m_state = csIdle;
        }
        break;
    case csDrawing:
        if (event == 2)
            Drawing();
        else if (event == 1)
            EndDrawing();
        break;
    case csEntityActive:
        if (event == 0) {
            if (m_current)
                m_current->SetEntityState(esIdle);
            m_state = csIdle;
        } else if (event == 3) {
            m_state = csArmed;
        } else if (event == 4) {
            DeleteCurrentEntity();
        }
        break;
    }
    // This runs after ignored events too, so a current entity set while idle lasts only until the
    // next event, even a mouse move.
    if (m_state == csIdle)
        m_current = nullptr;
}

void TCanvasPanel::StartDrawing() {
    // With the select tool down a press draws nothing, and the page leaves csArmed.
    if (m_editor->IsSelectToolDown()) {
        m_state = m_current && m_current->IsActive() ? csEntityActive : csIdle;
        return;
    }
    m_band->setBounds(m_downPoint.x(), m_downPoint.y(), 1, 1);
    m_band->setVisible(true);
    m_band->widget()->raise();
    m_state = csDrawing;
}

void TCanvasPanel::Drawing() {
    // The drag may run up or left, so the smaller coordinates give the corner: (100, 80) to (40,
    // 90) becomes left 40, top 80, width 60, height 10.
    m_band->setBounds(qMin(m_downPoint.x(), m_currentPoint.x()), qMin(m_downPoint.y(), m_currentPoint.y()),
                      qAbs(m_currentPoint.x() - m_downPoint.x()), qAbs(m_currentPoint.y() - m_downPoint.y()));
}

// The size is that of the last move, since the release does not resize the band. A band 2 wide and
// 90 high counts as a click and gives 70 by 70 at the press point.
void TCanvasPanel::EndDrawing() {
    m_band->setVisible(false);
    const QRect r = m_band->boundsRect();
    if (r.width() < 3 || r.height() < 3)
        CreateEntity(m_downPoint.y(), m_downPoint.x(), false, 70, 70);
    else
        CreateEntity(r.top(), r.left(), false, r.width(), r.height());
}

// Takes top before left, unlike setBounds.
TMyEntity* TCanvasPanel::CreateEntity(int top, int left, bool fromFile, int width, int height) {
    if (m_current && m_current->IsActive())
        m_current->SetEntityState(esIdle);
    TMyEntity* e = nullptr;
    switch (m_kind) {
    case osLabel:
        e = new TMyLabel(this);
        break;
    case osDbLabel:
        e = new TMyDbLabel(this);
        break;
    default:
        e = new TMyEntity(this);
        break;
    }
    if (fromFile)
        e->setBounds(left, top, width, height); // until the file says where it stands
    else
        e->CreateAt(this, width, height, left, top);
    e->setPopupMenu(m_menu);
    m_entities.append(e);
    m_current = e;
    // EndDrawing relies on this to leave csDrawing.
    m_state = csEntityActive;
    m_editor->PressSelectTool();
    // Read from a file, an entity is idle and the last made: it is on top already, and raising
    // every entity for each one read would make loading quadratic.
    if (!fromFile)
        Restack();
    return e;
}

void TCanvasPanel::DeleteEntity(TMyEntity* entity) {
    if (!entity || !m_entities.contains(entity))
        return;
    m_entities.removeAll(entity);
    if (m_current == entity) {
        m_current = nullptr;
        m_state = csIdle;
    }
    // The entity may be the one whose menu or event is running: it goes once that is done.
    entity->SetEntityState(esIdle);
    entity->setVisible(false);
    entity->deleteLater();
    m_editor->MarkModified();
}

void TCanvasPanel::DeleteCurrentEntity() {
    DeleteEntity(m_current);
}

void TCanvasPanel::DeleteAllEntities() {
    // The list is emptied before deletion, so it never holds an entity being destroyed here.
    // Unlike DeleteEntity, this deletes at once and does not mark the mark modified.
    const QList<TMyEntity*> all = Entities();
    m_entities.clear();
    m_current = nullptr;
    m_state = csIdle;
    qDeleteAll(all);
}

void TCanvasPanel::BringForward(TMyEntity* entity) {
    const qsizetype i = m_entities.indexOf(entity);
    // An entity not in the list gives -1, and the last is already on top. Moving A forward in A,
    // B, C gives B, A, C.
    if (i < 0 || i + 1 >= m_entities.size())
        return;
    m_entities.swapItemsAt(i, i + 1);
    Restack();
    m_editor->MarkModified();
}

void TCanvasPanel::SendBackward(TMyEntity* entity) {
    const qsizetype i = m_entities.indexOf(entity);
    if (i <= 0)
        return;
    m_entities.swapItemsAt(i, i - 1);
    Restack();
    m_editor->MarkModified();
}

// Raising in list order leaves the last entity on top. Handles need a second pass, or the next
// entity raised would cover them.
void TCanvasPanel::Restack() {
    for (TMyEntity* e : Entities())
        if (e->widget())
            e->widget()->raise();
    // Handles, outlines and the band stay above every entity.
    for (TMyEntity* e : Entities()) {
        if (e->Shadle() && e->Shadle()->widget())
            e->Shadle()->widget()->raise();
        for (int k = fkLeftTop; k <= fkCenterRight; ++k)
            if (TMyFocus* h = e->focus(TFocusKind(k)))
                h->widget()->raise();
    }
    m_band->widget()->raise();
}

const PropertyTable& TCanvasPanel::staticProperties() {
    static const PropertyTable table = [] {
        PropertyTable t(QStringLiteral("TCanvasPanel"), &Panel::staticProperties());
        t.add(QStringLiteral("Orientation"), QStringLiteral("TPrinterOrientation"),
              &TCanvasPanel::Orientation, &TCanvasPanel::SetOrientation);
        t.add(QStringLiteral("PageSize"), QStringLiteral("Integer"), &TCanvasPanel::PageSize,
              &TCanvasPanel::SetPageSize);
        return t;
    }();
    return table;
}

} // namespace marks
