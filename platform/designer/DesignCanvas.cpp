/*
 * Draws the report being designed and turns mouse and keyboard input into selecting, moving,
 * resizing and caption editing. RuntimeDesigner holds the selection, the permissions and the grid
 * settings; m_geometry holds where things lie on the canvas and is refreshed by relayout. A left
 * press chooses the kind of drag, mouse moves carry it out once past a threshold, and the release
 * reports the change with edited(). Moves and resizes write to the objects at once, computed from
 * the places recorded at the press, so grid rounding does not add up.
 */
#include "platform/designer/DesignCanvas.h"

#include "platform/components/PopupMenu.h"
#include "platform/components/VirtualKeys.h"
#include "platform/designer/DesignPainter.h"
#include "platform/designer/DesignedProperties.h"
#include "platform/designer/RuntimeDesigner.h"
#include "platform/designer/SelectionEdits.h"
#include "platform/report/Report.h"
#include "platform/report/ReportBand.h"
#include "platform/report/ReportControl.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace platform {

namespace {

// Compared with the horizontal plus the vertical distance: 1 right and 1 down is still a click, 2
// right and 1 down starts a drag.
constexpr int kDragThreshold = 3;

// Which edges a handle moves: left, top, right, bottom.
struct Edges {
    bool left, top, right, bottom;
};
// Clockwise from the top left corner, with corners at even indexes. handleCursor and the
// rectangles of selectionHandles must follow the same numbering.
constexpr Edges kHandleEdges[8] = {
    {true, true, false, false},  {false, true, false, false}, {false, true, true, false},
    {false, false, true, false}, {false, false, true, true},  {false, false, false, true},
    {true, false, false, true},  {true, false, false, false},
};

Qt::CursorShape handleCursor(int handle) {
    switch (handle) {
    case 0:
    case 4:
        return Qt::SizeFDiagCursor;
    case 2:
    case 6:
        return Qt::SizeBDiagCursor;
    case 1:
    case 5:
        return Qt::SizeVerCursor;
    default:
        return Qt::SizeHorCursor;
    }
}

// The caption property a text object is edited by in place.
QString captionProperty(const Component* object) {
    const QList<DesignedProperty> props = designedProperties(object);
    // Caption is tried before Text. An empty answer tells editCaption that the object cannot be
    // edited in place.
    for (const char* name : {"Caption", "Text"}) {
        const DesignedProperty* p = findDesigned(props, QString::fromLatin1(name));
        if (p && p->kind == ValueKind::Text)
            return p->info->name;
    }
    return {};
}

} // namespace

DesignCanvas::DesignCanvas(RuntimeDesigner* designer, QWidget* parent)
    : QWidget(parent), m_designer(designer) {
    setObjectName(QStringLiteral("DesignCanvas"));
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, moves would arrive only while a button is down, and the cursor could not
    // change over a handle.
    setMouseTracking(true);
    // Qt no longer clears the background, so paintEvent has to cover the whole area, also when
    // there is no report.
    setAttribute(Qt::WA_OpaquePaintEvent);
    relayout();
}

void DesignCanvas::relayout() {
    m_geometry.layout(m_designer->report());
    // Resizing only on a real change avoids needless resize work, as this runs on each paint.
    if (size() != m_geometry.pageSize())
        resize(m_geometry.pageSize());
}

void DesignCanvas::paintEvent(QPaintEvent*) {
    // The report may have changed since the last layout, and painting must use current places.
    relayout();
    QPainter p(this);
    Report* report = m_designer->report();
    if (!report) {
        p.fillRect(rect(), palette().window());
        return;
    }
    DesignPaintOptions o;
    o.selection = m_designer->selection();
    o.showGrid = m_designer->snapToGrid();
    o.gridSize = m_designer->gridSize();
    o.showCaptions = m_designer->showComponentCaptions();
    o.rubberBand = m_drag == Drag::Rubber ? m_rubberBand : QRect();
    paintDesign(p, *report, m_geometry, o);
}

int DesignCanvas::handleAt(const QPoint& p) const {
    const QList<Component*> sel = m_designer->selection();
    // Handles exist for a single selected object only, and a band offers just the one that changes
    // its height.
    if (sel.size() != 1 || !m_designer->allows(daResize))
        return -1;
    const QList<QRect> handles = selectionHandles(m_geometry.objectRect(sel.first()));
    if (qobject_cast<ReportBand*>(sel.first()))
        return handles[kBandHandle].adjusted(-1, -1, 1, 1).contains(p) ? kBandHandle : -1;
    for (int i = 0; i < handles.size(); ++i) {
        // A handle can be caught one pixel beyond its edges.
        if (handles[i].adjusted(-1, -1, 1, 1).contains(p))
            return i;
    }
    return -1;
}

void DesignCanvas::mousePressEvent(QMouseEvent* e) {
    // Pending caption text is stored before the click can change the selection.
    closeCaptionEditor(true);
    relayout();
    if (!m_designer->allows(daSelect))
        return;
    const QPoint p = e->position().toPoint();
    const bool extend = e->modifiers() & Qt::ShiftModifier;
    m_pressPos = p;
    m_dragStarted = false;
    QList<Component*> sel = m_designer->selection();

    if (e->button() == Qt::RightButton) {
        Component* hit = m_geometry.controlAt(p);
        if (!hit)
            hit = m_geometry.bandAt(p);
        // A right click inside the selection keeps it, so the menu can apply to the whole group;
        // elsewhere it selects what is under the pointer.
        if (hit && !sel.contains(hit))
            m_designer->select({hit});
        return;
    }
    if (e->button() != Qt::LeftButton)
        return;

    // Tested before the controls, since handles lie on the edge of their object and would
    // otherwise start a move.
    if (const int handle = handleAt(p); handle >= 0) {
        m_drag = Drag::Resize;
        m_handle = handle;
        m_sized = sel.first();
        if (auto* c = qobject_cast<ReportControl*>(sel.first()))
            m_sizedStart = QRect(c->left(), c->top(), c->width(), c->height());
        else
            m_sizedStart = QRect(0, 0, 0, static_cast<ReportBand*>(sel.first())->height());
        return;
    }
    if (ReportControl* c = m_geometry.controlAt(p)) {
        // A Shift click adds or removes the control and starts no drag.
        if (extend) {
            if (sel.contains(c))
                sel.removeAll(c);
            else
                sel.append(c);
            m_designer->select(sel);
            return;
        }
        // Pressing a control that is already selected leaves the group intact, so it can be
        // dragged together.
        if (!sel.contains(c)) {
            sel = {c};
            m_designer->select(sel);
        }
        if (!m_designer->allows(daMove))
            return;
        m_drag = Drag::Move;
        // The pressed control must come first, because dragMove snaps that one and shifts the
        // others by the same amount. Selected bands are left out.
        m_starts = {{c, QPoint(c->left(), c->top())}};
        for (Component* s : sel) {
            auto* other = qobject_cast<ReportControl*>(s);
            if (other && other != c)
                m_starts << Start{other, QPoint(other->left(), other->top())};
        }
        return;
    }
    m_drag = Drag::Rubber;
    m_extend = extend;
    m_rubberBand = QRect(p, p);
}

void DesignCanvas::mouseMoveEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    if (m_drag == Drag::None) {
        const int handle = handleAt(p);
        handle >= 0 ? setCursor(handleCursor(handle)) : unsetCursor();
        return;
    }
    const QPoint delta = p - m_pressPos;
    // The threshold holds only until the drag has started; after that the object can be brought
    // back to its starting place.
    if (!m_dragStarted && delta.manhattanLength() < kDragThreshold)
        return;
    m_dragStarted = true;
    switch (m_drag) {
    case Drag::Move:
        dragMove(delta);
        break;
    case Drag::Resize:
        dragResize(delta);
        break;
    case Drag::Rubber:
        m_rubberBand = QRect(m_pressPos, p).normalized();
        break;
    case Drag::None:
        break;
    }
    update();
}

// Only the first control is fitted to the grid. If it goes from x 10 to 16, a control at 33 goes
// to 39, so distances within the group stay the same.
void DesignCanvas::dragMove(const QPoint& delta) {
    const QPoint first = m_starts.first().place;
    QPoint to = first + delta;
    if (m_designer->snapToGrid())
        to = QPoint(snapToGrid(to.x(), m_designer->gridSize()), snapToGrid(to.y(), m_designer->gridSize()));
    const QPoint shift = to - first;
    for (const Start& s : m_starts) {
        s.control->setLeft(s.place.x() + shift.x());
        s.control->setTop(s.place.y() + shift.y());
    }
}

void DesignCanvas::dragResize(const QPoint& delta) {
    if (!m_sized)
        return;
    const bool snap = m_designer->snapToGrid();
    const int grid = m_designer->gridSize();
    // Snaps the new position of the edge, not the distance moved, so an edge that began off the
    // grid can come onto it.
    auto edge = [&](int start, int d) { return snap ? snapToGrid(start + d, grid) : start + d; };
    if (auto* band = qobject_cast<ReportBand*>(m_sized.data())) {
        // The bottom edge cannot pass the top; the height stops at 0.
        band->setHeight(std::max(0, edge(m_sizedStart.height(), delta.y())));
        // A new band height changes the layout, so m_geometry is brought up to date at once.
        relayout();
        return;
    }
    auto* c = static_cast<ReportControl*>(m_sized.data());
    const Edges& moves = kHandleEdges[m_handle];
    int left = m_sizedStart.left(), top = m_sizedStart.top();
    // These are left plus width and top plus height, one more than QRect::right() and
    // QRect::bottom() would give.
    int right = left + m_sizedStart.width(), bottom = top + m_sizedStart.height();
    // A moving edge stops one unit short of the opposite one. With left 10 and width 20, a pull of
    // 50 to the right without snapping gives min(60, 29) = 29 and width 1.
    if (moves.left)
        left = std::min(edge(left, delta.x()), right - 1);
    if (moves.right)
        right = std::max(edge(right, delta.x()), left + 1);
    if (moves.top)
        top = std::min(edge(top, delta.y()), bottom - 1);
    if (moves.bottom)
        bottom = std::max(edge(bottom, delta.y()), top + 1);
    c->setBounds(left, top, right - left, bottom - top);
}

void DesignCanvas::mouseReleaseEvent(QMouseEvent* e) {
    // Cleared before edited() or select() run, so whatever they set off finds no drag in progress.
    const Drag drag = std::exchange(m_drag, Drag::None);
    if (e->button() != Qt::LeftButton)
        return;
    switch (drag) {
    case Drag::Move:
    case Drag::Resize:
        // A press and release without a real move is not reported as an edit.
        if (m_dragStarted)
            m_designer->edited();
        break;
    case Drag::Rubber:
        finishRubberBand(e->position().toPoint(), m_extend);
        break;
    case Drag::None:
        break;
    }
    m_starts.clear();
    m_sized = nullptr;
    update();
}

void DesignCanvas::finishRubberBand(const QPoint& end, bool extend) {
    QList<Component*> sel = extend ? m_designer->selection() : QList<Component*>();
    if (!m_dragStarted) {
        // A click on empty space: the band there, or nothing.
        if (!extend) {
            if (ReportBand* band = m_geometry.bandAt(end))
                sel = {band};
        }
        // With Shift held, sel is still the old selection, so a click on empty space changes
        // nothing.
        m_designer->select(sel);
        return;
    }
    // Bands kept from an extended selection are dropped, so a rubber band yields controls only.
    sel.removeIf([](Component* s) { return qobject_cast<ReportBand*>(s) != nullptr; });
    for (ReportControl* c : m_geometry.controlsTouching(QRect(m_pressPos, end).normalized())) {
        if (!sel.contains(c))
            sel << c;
    }
    m_designer->select(sel);
}

void DesignCanvas::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return;
    // With no drag set, the release that follows the double click neither selects nor reports an
    // edit.
    m_drag = Drag::None;
    if (ReportControl* c = m_geometry.controlAt(e->position().toPoint()))
        editCaption(c);
}

bool DesignCanvas::editCaption(ReportControl* control) {
    if (!m_designer->allows(daEdit))
        return false;
    const QString property = captionProperty(control);
    if (property.isEmpty())
        return false;
    // m_editor tracks one editor, so an open one is finished first. This also has to come before
    // the new editor takes the focus, because closing gives the focus to the canvas.
    closeCaptionEditor(true);
    m_designer->select({control});
    auto* editor = new QLineEdit(this);
    editor->setObjectName(QStringLiteral("CaptionEditor"));
    editor->setFrame(false);
    const QRect r = m_geometry.objectRect(control);
    // At least 60 wide and as high as the line edit asks for, so that a tiny control can still be
    // edited; the control keeps its own size.
    editor->setGeometry(r.x(), r.y(), std::max(r.width(), 60),
                        std::max(r.height(), editor->sizeHint().height()));
    editor->setText(control->propertyValue(property).toString());
    editor->selectAll();
    editor->installEventFilter(this);
    // Return stores the text here; Escape and loss of focus are handled in eventFilter.
    connect(editor, &QLineEdit::returnPressed, this, [this] { closeCaptionEditor(true); });
    m_editor = editor;
    m_edited = control;
    m_editedProperty = property;
    editor->show();
    editor->setFocus();
    return true;
}

void DesignCanvas::closeCaptionEditor(bool keep) {
    if (!m_editor)
        return;
    QLineEdit* editor = m_editor;
    // Must be cleared before hide(): hiding the focused editor sends a FocusOut, which leads back
    // here through eventFilter, and the null pointer makes that second call return at once.
    m_editor = nullptr;
    const QString text = editor->text();
    editor->hide();
    // This can run inside a signal or an event of the editor itself, so it must not be deleted
    // directly.
    editor->deleteLater();
    // Unchanged text is not written, so opening and leaving the editor does not count as an edit.
    if (keep && m_edited && m_edited->propertyValue(m_editedProperty).toString() != text) {
        m_edited->setPropertyValue(m_editedProperty, text);
        m_designer->edited();
    }
    m_edited = nullptr;
    setFocus();
}

bool DesignCanvas::eventFilter(QObject* watched, QEvent* e) {
    if (watched == m_editor) {
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
            // Escape drops the typed text; returning true keeps the key from the line edit.
            closeCaptionEditor(false);
            return true;
        }
        if (e->type() == QEvent::FocusOut)
            closeCaptionEditor(true);
    }
    return QWidget::eventFilter(watched, e);
}

void DesignCanvas::keyPressEvent(QKeyEvent* e) {
    // The designer sees the key first, translated to its virtual code; keys it does not take get
    // the usual QWidget handling.
    if (m_designer->surfaceKey(virtualKeyFromQt(e->key()), shiftFromQt(e->modifiers())))
        e->accept();
    else
        QWidget::keyPressEvent(e);
}

void DesignCanvas::contextMenuEvent(QContextMenuEvent* e) {
    PopupMenu* menu = m_designer->popupMenu();
    if (!menu)
        return;
    menu->setPopupComponent(m_designer);
    menu->popup(e->globalPos().x(), e->globalPos().y());
}

// For a control the second line reads like "10, 20  80 x 16", left and top and then width and
// height; for a band it gives the height alone. Controls are looked up first because they lie on
// top of bands.
QString DesignCanvas::hintAt(const QPoint& p) const {
    Component* hit = m_geometry.controlAt(p);
    if (!hit)
        hit = m_geometry.bandAt(p);
    if (!hit)
        return {};
    QString hint = hit->name() + QStringLiteral(": ") + hit->className();
    if (auto* c = qobject_cast<ReportControl*>(hit))
        hint +=
            QStringLiteral("\n%1, %2  %3 x %4").arg(c->left()).arg(c->top()).arg(c->width()).arg(c->height());
    else
        hint += QStringLiteral("\nHeight %1").arg(static_cast<ReportBand*>(hit)->height());
    if (auto* c = qobject_cast<ReportControl*>(hit); c && !c->enabled())
        hint += QStringLiteral("\nHidden");
    return hint;
}

bool DesignCanvas::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(e);
        const QString hint = m_designer->showHints() ? hintAt(help->pos()) : QString();
        // An empty hint, from hints being off or nothing under the pointer, also takes away a tip
        // that is still showing.
        hint.isEmpty() ? QToolTip::hideText() : QToolTip::showText(help->globalPos(), hint, this);
        return true;
    }
    return QWidget::event(e);
}

} // namespace platform
