/*
 * Runs selection, moving and resizing of a shape on its page as a small state machine. The mouse
 * handlers here and those of the handles turn input into numbered events, and EntityEvent picks
 * the action by the current state, dropping events that do not fit it. A drag leaves the shape's
 * bounds alone and changes the shadow outline; on release the shape takes its new bounds from the
 * shadow, gets fresh handles and becomes active. Styles pass both ways: the Apply methods copy the
 * editor's settings to the shape, and the Show methods copy the shape's settings to the editor
 * when it becomes active.
 */
#include "marks/MyEntity.h"

#include "marks/CanvasPanel.h"
#include "marks/MarkEditor.h"

#include "platform/components/PropertyHelpers.h"

#include <QWidget>

namespace marks {

using namespace platform;

TMyEntity::TMyEntity(TCanvasPanel* page) : MarkShape(page), m_page(page) {
    setParentControl(page);
    setBounds(0, 0, 1, 1);
    Brush clear;
    clear.setStyle(bsClear);
    setBrush(clear);
    OnMouseDown =
        MouseEvent([this](Component*, MouseButton b, ShiftState, int x, int y) { mouseDown(b, x, y); }, this,
                   QStringLiteral("EntityMouseDown"));
    OnMouseUp = MouseEvent([this](Component*, MouseButton, ShiftState, int, int) { EntityEvent(3); }, this,
                           QStringLiteral("EntityMouseUp"));
    // Event 4 counts only in esMove, so a mouse move outside a drag changes nothing but m_offset.
    OnMouseMove = MouseMoveEvent(
        [this](Component*, ShiftState, int x, int y) {
            m_offset = QPoint(x, y) - m_downPoint;
            EntityEvent(4);
        },
        this, QStringLiteral("EntityMouseMove"));
    OnDblClick = NotifyEvent([this](Component*) { EntityEvent(1); }, this, QStringLiteral("EntityDblClick"));

    // One outline serves every later move and resize of this entity. The page must not be null
    // here.
    m_shadow = page->MakeOutline();
}

TMyEntity::~TMyEntity() {
    // The handles lie on the page and keep a plain pointer to this entity, so they are hidden and
    // released first.
    SetEntityState(esIdle);
    // The QPointer is null if the outline has already been destroyed, and deleting null does
    // nothing.
    delete m_shadow.data();
}

TMarkEditor* TMyEntity::Editor() const {
    return m_page->Editor();
}

void TMyEntity::mouseDown(MouseButton button, int x, int y) {
    m_downPoint = QPoint(x, y);
    m_offset = QPoint();
    // Event 2 must go first: event 3 ends a move only once StartMove has set esMove.
    EntityEvent(2);
    // Any other button selects the entity in place, for its menu.
    if (button != MouseButton::Left)
        EntityEvent(3);
}

void TMyEntity::HandleDown(TMyFocus* handle, int x, int y) {
    m_downPoint = QPoint(x, y);
    m_offset = QPoint();
    EntityEvent(5, handle);
}

void TMyEntity::HandleUp(TMyFocus* handle) {
    EntityEvent(6, handle);
}

// Resizing moves the handle itself, so each offset is added to where the handle stands now, not to
// where the drag began.
void TMyEntity::HandleMove(TMyFocus* handle, int x, int y) {
    m_offset = QPoint(x, y) - m_downPoint;
    EntityEvent(7, handle);
}

// A click takes an idle entity to esMove on event 2 and to esActiving on event 3. A resize can
// start only from esActiving. A release that comes after EditCaption has set esWaiting matches no
// case and is ignored.
void TMyEntity::EntityEvent(int event, TMyFocus* handle) {
    switch (m_state) {
    case esIdle:
    case esActiving:
        if (event == 1)
            EditCaption();
        else if (event == 2)
            StartMove();
        else if (event == 5 && handle && m_state == esActiving)
            StartResize(handle);
        break;
    case esMove:
        if (event == 3)
            EndMove();
        else if (event == 4)
            Moving();
        break;
    case esResizing:
        if (event == 6)
            EndResize();
        else if (event == 7 && handle)
            Resizing(handle);
        break;
    case esWaiting:
        // After caption editing, a press selects the entity in place and starts no drag: both
        // halves of the move run at once and end in esActiving.
        if (event == 2) {
            StartMove();
            EndMove();
        }
        break;
    }
}

// Setting esActiving here shows the styles but makes no handles; CreateHandles does that and then
// calls this. The move, resize and waiting states have no further effect here.
void TMyEntity::SetEntityState(TEntityState s) {
    m_state = s;
    if (s == esIdle) {
        FreeHandles();
    } else if (s == esActiving) {
        ShowShapeStyle();
        ShowFontStyle();
    }
}

TMyFocus* TMyEntity::focus(TFocusKind kind) const {
    return m_handles[kind];
}

void TMyEntity::FreeHandles() {
    // A handle may be freed from inside its own mouse event: it goes once that event is done.
    for (QPointer<TMyFocus>& h : m_handles) {
        if (h) {
            // Hidden at once, because deleteLater keeps the object alive until control is back in
            // the event loop. The pointer is cleared below for the same reason, so focus() no
            // longer returns it.
            h->setVisible(false);
            h->deleteLater();
        }
        h = nullptr;
    }
}

void TMyEntity::CreateHandles() {
    FreeHandles();
    for (int k = fkLeftTop; k <= fkCenterRight; ++k) {
        auto* h = new TMyFocus(m_page, this, TFocusKind(k));
        // The entity's bounds must be final by now: a handle is placed from them once and does not
        // follow later changes.
        h->place(left(), top(), width(), height());
        h->widget()->raise();
        m_handles[k] = h;
    }
    SetEntityState(esActiving);
}

void TMyEntity::UpdateCenterPoint() {
    // Halves are whole numbers: a width of 101 at left 10 gives 50 + 10 = 60.
    m_center = QPoint(width() / 2 + left(), height() / 2 + top());
}

// Call this once the new bounds are set. Comparing them with m_boundsBefore lets a plain click
// select an entity without marking the drawing as modified.
void TMyEntity::Activated() {
    m_page->SetCanvasState(TCanvasPanel::csEntityActive);
    Editor()->PressSelectTool();
    if (boundsRect() != m_boundsBefore)
        Editor()->MarkModified();
}

// The page's current entity is deselected first, and so is this one if it is active without being
// the current one. The shadow starts on the entity's own bounds, so a release without any movement
// leaves the entity where it was.
void TMyEntity::StartMove() {
    TMyEntity* current = m_page->CurrentEntity();
    if (current && current->IsActive())
        current->SetEntityState(esIdle);
    if (IsActive())
        SetEntityState(esIdle);
    m_boundsBefore = boundsRect();
    m_shadow->setBounds(left(), top(), width(), height());
    m_shadow->setVisible(true);
    m_shadow->widget()->raise();
    // Set after the calls above, which may have made this entity idle.
    m_state = esMove;
    m_page->SetCurrentEntity(this);
}

// The offset counts from the press point and is added to the entity's unchanged bounds, so steps
// do not pile up. With left 100 and a press at x 5, moves to x 25 and then 30 put the shadow at
// 120 and then 125.
void TMyEntity::Moving() {
    m_shadow->setBounds(left() + m_offset.x(), top() + m_offset.y(), m_shadow->width(), m_shadow->height());
    m_center = m_shadow->boundsRect().topLeft() + QPoint(m_shadow->width() / 2, m_shadow->height() / 2);
}

void TMyEntity::EndMove() {
    m_shadow->setVisible(false);
    // The new bounds come before CreateHandles, which places the handles by them, and before
    // Activated, which compares them with the old ones.
    setBounds(m_shadow->left(), m_shadow->top(), width(), height());
    UpdateCenterPoint();
    CreateHandles();
    Activated();
}

// The handles are concealed, not freed: one of them is being dragged, and Resizing reads the
// positions of the corner ones.
void TMyEntity::StartResize(TMyFocus*) {
    for (TMyFocus* h : m_handles)
        if (h)
            h->setConcealed(true);
    m_boundsBefore = boundsRect();
    m_shadow->setBounds(left(), top(), width(), height());
    m_shadow->setVisible(true);
    m_shadow->widget()->raise();
    m_state = esResizing;
}

// Works back from handle positions to entity bounds, undoing the offsets of TMyFocus::place. An
// entity at left 10, width 100 has handle columns 7 and 106, giving left 7 + 3 and width 99 + 1.
// Dragging the right side by 20 moves its column to 126 and the width to 120. The minimum and the
// absolute difference keep the size positive when a handle is dragged past the opposite side.
void TMyEntity::Resizing(TMyFocus* handle) {
    const int dx = handle->movesHorizontally() ? m_offset.x() : 0;
    const int dy = handle->movesVertically() ? m_offset.y() : 0;
    handle->setBounds(handle->left() + dx, handle->top() + dy, handle->width(), handle->height());
    const TFocusKind k = handle->kind();
    const bool leftSide = k == fkLeftTop || k == fkLeftBottom || k == fkCenterLeft;
    const bool rightSide = k == fkRightTop || k == fkRightBottom || k == fkCenterRight;
    const bool topSide = k == fkLeftTop || k == fkRightTop || k == fkCenterTop;
    const bool bottomSide = k == fkLeftBottom || k == fkRightBottom || k == fkCenterBottom;
    // The columns and rows of the handles; the dragged one replaces those of its sides.
    const int x1 = leftSide ? handle->left() : m_handles[fkLeftTop]->left();
    const int x2 = rightSide ? handle->left() : m_handles[fkRightTop]->left();
    const int y1 = topSide ? handle->top() : m_handles[fkLeftTop]->top();
    const int y2 = bottomSide ? handle->top() : m_handles[fkLeftBottom]->top();
    // Right handles stand one pixel inside the right edge, so the width is one more than their distance.
    m_shadow->setBounds(qMin(x1, x2) + 3, qMin(y1, y2) + 3, qAbs(x2 - x1) + 1, qMax(1, qAbs(y2 - y1)));
}

// Labels also call this to fit a new caption. Outside a resize or an active selection only the
// bounds and center change, since new handles would select the entity.
void TMyEntity::EndResize() {
    const TEntityState was = m_state;
    m_shadow->setVisible(false);
    setBounds(m_shadow->left(), m_shadow->top(), m_shadow->width(), m_shadow->height());
    UpdateCenterPoint();
    if (was == esResizing || was == esActiving) {
        CreateHandles();
        Activated();
    }
}

void TMyEntity::EditCaption() {
    QString answer;
    const QString before = caption();
    if (Editor()->AskText(caption(), answer)) {
        SetCaptionText(answer);
        Editor()->SetCaption(answer);
    }
    // Must follow SetCaptionText, which for an active label makes new handles and sets esActiving
    // again.
    FreeHandles();
    m_state = esWaiting;
    if (caption() != before)
        Editor()->MarkModified();
}

void TMyEntity::CreateAt(TCanvasPanel*, int width, int height, int left, int top) {
    setBounds(left, top, width, height);
    UpdateCenterPoint();
    ApplyShapeStyle();
    ApplyFontStyle();
    // Handles come last, because applying the font style can resize a label to its text.
    CreateHandles();
}

void TMyEntity::SetCaptionText(const QString& text) {
    if (text != caption())
        setCaption(text);
}

void TMyEntity::ApplyShapeStyle() {
    TMarkEditor* ed = Editor();
    setCenterCaption(true);
    setShapeType(ed->ShapeType());
    // Starting from the current pen keeps any attribute not set below.
    Pen p = pen();
    p.setStyle(ed->PenStyle());
    p.setWidth(ed->LineWidth());
    p.setColor(ed->LineColor());
    setPen(p);
    setGradientColor(ed->FillColor());
    setGradient(ed->Gradient());
    setFilled(ed->Filled());
    ed->MarkModified();
}

void TMyEntity::ApplyFontStyle() {
    TMarkEditor* ed = Editor();
    Font f = font();
    f.setName(ed->FontName());
    f.setSize(ed->FontSize());
    f.setStyle(ed->FontStyle());
    f.setColor(ed->FontColor());
    setFont(f);
    // The caption follows the font, because a label measures its text with the font it has at that
    // moment.
    SetCaptionText(ed->Caption());
    ed->MarkModified();
}

void TMyEntity::ShowShapeStyle() {
    TMarkEditor* ed = Editor();
    ed->SetShapeType(shapeType());
    ed->SetPenStyle(pen().style());
    ed->SetLineWidth(pen().width());
    ed->SetLineColor(pen().color());
    ed->SetFillColor(gradientColor());
    ed->SetGradient(gradient());
    ed->SetFilled(filled());
}

void TMyEntity::ShowFontStyle() {
    TMarkEditor* ed = Editor();
    ed->SetFontName(font().name());
    ed->SetFontSize(font().size());
    ed->SetFontStyle(font().style());
    ed->SetFontColor(font().color());
    ed->SetCaption(caption());
}

// The names must match entries of the property tables, such as the ObjCenterPoint ones added
// below. Their grouping and order are part of the stored format.
QList<QStringList> TMyEntity::StoredLists() const {
    return {
        {"Left", "Top", "Width", "Height", "ObjCenterPoint_X", "ObjCenterPoint_Y"},
        {"ShapeType", "CenterCaption", "Filled", "Gradient", "GradientColor"},
        {"Pen"},
        {"Brush"},
        {"Font"},
        {"Caption"},
    };
}

// An entity that has been read starts unselected, without handles.
void TMyEntity::AfterLoad() {
    SetEntityState(esIdle);
}

const PropertyTable& TMyEntity::staticProperties() {
    static const PropertyTable table = [] {
        PropertyTable t(QStringLiteral("TMyEntity"), &MarkShape::staticProperties());
        // Names stand in the order of TFocusKind, because the index is cast to that type to find
        // the handle.
        const char* const focusNames[8] = {"ltFocus", "lbFocus", "rtFocus", "rbFocus",
                                           "ctFocus", "cbFocus", "clFocus", "crFocus"};
        for (int k = 0; k < 8; ++k)
            t.addRaw(
                QString::fromLatin1(focusNames[k]), QStringLiteral("TMyFocus"),
                [k](const Component& c) {
                    return QVariant::fromValue(
                        static_cast<QObject*>(static_cast<const TMyEntity&>(c).focus(TFocusKind(k))));
                },
                nullptr);
        t.addRaw(
            QStringLiteral("Shadle"), QStringLiteral("TShape"),
            [](const Component& c) {
                return QVariant::fromValue(static_cast<QObject*>(static_cast<const TMyEntity&>(c).Shadle()));
            },
            nullptr);
        t.addRaw(
            QStringLiteral("ObjStyle"), QStringLiteral("TObjStyle"),
            [](const Component& c) { return QVariant(int(static_cast<const TMyEntity&>(c).ObjStyle())); },
            nullptr);
        t.add(QStringLiteral("IsActive"), QStringLiteral("Boolean"), &TMyEntity::IsActive);
        addEnum(t, QStringLiteral("EntityState"), QStringLiteral("TEntityState"), &TMyEntity::EntityState,
                &TMyEntity::SetEntityState, entityStateNames());
        t.add(QStringLiteral("ObjCenterPoint_X"), QStringLiteral("Integer"), &TMyEntity::ObjCenterPoint_X,
              &TMyEntity::SetObjCenterPoint_X);
        t.add(QStringLiteral("ObjCenterPoint_Y"), QStringLiteral("Integer"), &TMyEntity::ObjCenterPoint_Y,
              &TMyEntity::SetObjCenterPoint_Y);
        return t;
    }();
    return table;
}

} // namespace marks
