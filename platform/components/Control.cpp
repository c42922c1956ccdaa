/*
 * Ties a component to a Qt widget and turns the widget's events into the component's own. The
 * constructor marks the widget and filters its events and those of its inner widgets, so
 * eventFilter is where input arrives; it calls the On... handlers and the hooks that subclasses
 * fill in. Controls form a tree of their own through m_parent and m_children, beside Qt's widget
 * tree, and fonts, alignment and tab order follow it. Enter and exit are worked out together with
 * the form, which remembers the entered and the active control. The widget can be destroyed before
 * the component, so methods test m_widget before they use it.
 */
#include "platform/components/Control.h"

#include "platform/components/Form.h"
#include "platform/components/PopupMenu.h"
#include "platform/components/VirtualKeys.h"

#include <QApplication>
#include <QChildEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace platform {

namespace {
// Name of the dynamic property that marks a control's main widget; its value is the Control as a
// QObject pointer, which focused() compares with itself.
const char* const kControlMark = "platform.control";

bool isControlWidget(QObject* o) {
    return o->property(kControlMark).isValid();
}

MouseButton buttonOf(Qt::MouseButton b) {
    switch (b) {
    case Qt::RightButton:
        return MouseButton::Right;
    case Qt::MiddleButton:
        return MouseButton::Middle;
    default:
        return MouseButton::Left;
    }
}

// On a press, Qt's buttons() already includes the button that went down; on a release it no longer
// includes the one that came up.
ShiftState mouseShift(const QMouseEvent* e) {
    ShiftState s = shiftFromQt(e->modifiers());
    if (e->buttons() & Qt::LeftButton)
        s |= int(ShiftFlag::Left);
    if (e->buttons() & Qt::RightButton)
        s |= int(ShiftFlag::Right);
    if (e->buttons() & Qt::MiddleButton)
        s |= int(ShiftFlag::Middle);
    return s;
}

// Stops at widgets that belong to another control, together with everything below them, because
// that control filters its own. Without this a container would also report the input of the
// controls inside it.
void watchTree(QWidget* w, QObject* filter) {
    for (QObject* child : w->children()) {
        if (child->isWidgetType() && !isControlWidget(child)) {
            child->installEventFilter(filter);
            watchTree(static_cast<QWidget*>(child), filter);
        }
    }
}
} // namespace

Control::Control(Component* owner, QWidget* widget) : Component(owner), m_widget(widget) {
    Q_ASSERT(widget);
    widget->setProperty(kControlMark, QVariant::fromValue(static_cast<QObject*>(this)));
    widget->installEventFilter(this);
    // Covers the inner widgets that exist by now; those added later are picked up by the
    // ChildAdded case of eventFilter.
    watchTree(widget, this);
    connect(widget, &QObject::destroyed, this, [this] { widgetDestroyed(); });
    widget->setFocusPolicy(widget->focusPolicy());
}

// Detaches from both directions of the control tree before the widget goes, so that no parent or
// child keeps a pointer to this control.
Control::~Control() {
    markDestroying();
    if (m_parent) {
        m_parent->m_children.removeOne(this);
        // A parent that is itself being destroyed is not told, since its hook would run on an
        // object already partly taken down.
        if (!m_parent->isDestroying())
            m_parent->controlRemoved(this);
        m_parent = nullptr;
    }
    // The children may live on as components; with m_parent cleared, their own destructors do not
    // reach back here.
    for (Control* c : m_children)
        c->m_parent = nullptr;
    m_children.clear();
    if (m_widget) {
        // Deleting a widget can still send it events, and these must not reach a control that is
        // half destroyed.
        m_widget->removeEventFilter(this);
        delete m_widget.data();
    }
}

void Control::widgetDestroyed() {
    // The parent widget went first and took ours with it; only the component is left.
    m_widget = nullptr;
}

// Moves the control from one parent to another, in the control tree and in the widget tree. A null
// parent takes it out of both.
void Control::setParentControl(Control* parent) {
    if (parent == m_parent)
        return;
    if (m_parent) {
        m_parent->m_children.removeOne(this);
        m_parent->controlRemoved(this);
    }
    m_parent = parent;
    if (!m_widget)
        return;
    // Saved because Qt's setParent moves the widget to (0, 0) in its new parent.
    const QRect geometry = m_widget->geometry();
    if (parent) {
        parent->m_children.append(this);
        m_widget->setParent(parent->clientWidget());
        m_widget->setGeometry(geometry);
        if (m_parentFont)
            applyParentFont();
        // Qt hides a widget when its parent changes, so the wanted state has to be set again.
        m_widget->setVisible(m_visible);
        // Called when font, bounds and visibility are in place; the alignment that follows may
        // still change the bounds.
        parent->controlInserted(this);
        parent->realign();
    } else {
        // m_visible stays as it was, so the control shows up again when it gets a new parent.
        m_widget->hide();
        m_widget->setParent(nullptr);
    }
}

// The search starts at the control itself, so a form gives itself. The key handling relies on this
// when it compares form with this.
Form* Control::parentForm() const {
    for (const Control* c = this; c; c = c->m_parent) {
        if (auto f = qobject_cast<Form*>(const_cast<Control*>(c)))
            return f;
    }
    return nullptr;
}

int Control::left() const {
    return m_widget ? m_widget->x() : 0;
}
int Control::top() const {
    return m_widget ? m_widget->y() : 0;
}
int Control::width() const {
    return m_widget ? m_widget->width() : 0;
}
int Control::height() const {
    return m_widget ? m_widget->height() : 0;
}
int Control::clientWidth() const {
    return clientWidget() ? clientWidget()->width() : 0;
}
int Control::clientHeight() const {
    return clientWidget() ? clientWidget()->height() : 0;
}

void Control::setBounds(int left, int top, int width, int height) {
    if (!m_widget)
        return;
    // Negative sizes become 0.
    m_widget->setGeometry(left, top, qMax(0, width), qMax(0, height));
    // An aligned control keeps only part of the bounds just given: realign puts one at the top
    // back in its place at full width but takes over its new height.
    if (m_parent && m_align != Align::None)
        m_parent->realign();
}

// The base class keeps the text in the widget's window title, which needs no field of its own.
QString Control::text() const {
    return m_widget ? m_widget->windowTitle() : QString();
}

void Control::setText(const QString& text) {
    if (m_widget)
        m_widget->setWindowTitle(text);
}

void Control::setHint(const QString& hint) {
    if (hint == m_hint)
        return;
    m_hint = hint;
    // The hint is remembered even while hints are off, and setShowHint brings it back.
    if (m_widget)
        m_widget->setToolTip(m_showHint ? hint : QString());
}

void Control::setShowHint(bool on) {
    m_showHint = on;
    if (m_widget)
        m_widget->setToolTip(on ? m_hint : QString());
}

// Sets a font of the control's own and so ends following the parent. The font also goes to the
// children that follow this control, and through them further down.
void Control::setFont(const Font& font) {
    m_parentFont = false;
    const bool changed = !(font == m_font);
    m_font = font;
    if (m_widget) {
        m_widget->setFont(font.toQFont());
        QPalette pal = m_widget->palette();
        const QColor fg = toQColor(font.color());
        // Qt widgets draw their text with different palette roles, such as WindowText for labels,
        // Text for entry fields and ButtonText for buttons, so all three get the font's color.
        pal.setColor(QPalette::WindowText, fg);
        pal.setColor(QPalette::Text, fg);
        pal.setColor(QPalette::ButtonText, fg);
        m_widget->setPalette(pal);
    }
    for (Control* c : m_children) {
        if (c->m_parentFont)
            c->applyParentFont();
    }
    if (changed)
        fontChanged();
}

void Control::applyParentFont() {
    if (!m_parent)
        return;
    setFont(m_parent->m_font);
    // Must come after setFont, which clears the flag; otherwise the control would follow its
    // parent just once.
    m_parentFont = true;
}

// Turning it off keeps the current font. Turning it on without a parent only sets the flag, and
// setParentControl applies the font later.
void Control::setParentFont(bool on) {
    m_parentFont = on;
    if (on)
        applyParentFont();
}

// Called by setFont once the widget and the following children have the new font, and only when it
// differs from the old one.
void Control::fontChanged() {}

void Control::controlInserted(Control*) {}
void Control::controlRemoved(Control*) {}

PopupMenu* Control::popupMenu() const {
    return m_popupMenu;
}

void Control::setPopupMenu(PopupMenu* menu) {
    m_popupMenu = menu;
}

void Control::setColor(TColor c) {
    m_color = c;
    if (!m_widget)
        return;
    QPalette pal = m_widget->palette();
    // Window is the background of plain widgets, Base that of entry fields and lists.
    pal.setColor(QPalette::Window, toQColor(c));
    pal.setColor(QPalette::Base, toQColor(c));
    m_widget->setPalette(pal);
    // A child widget does not normally paint its own Window color; without this the parent's
    // background could show through.
    m_widget->setAutoFillBackground(true);
}

void Control::setEnabled(bool on) {
    // Kept apart from the widget's own state, which in Qt is also disabled whenever a parent
    // widget is.
    m_enabled = on;
    if (m_widget)
        m_widget->setEnabled(on);
}

void Control::setVisible(bool on) {
    m_visible = on;
    // A widget without a parent would become a window of its own.
    if (m_widget && m_widget->parentWidget())
        m_widget->setVisible(on);
    // Hidden controls are skipped by realign, so the others take over the room or give it back.
    if (m_parent && m_align != Align::None)
        m_parent->realign();
}

// The position in the parent's child list, or -1 without a parent.
int Control::tabOrder() const {
    return m_parent ? int(m_parent->m_children.indexOf(const_cast<Control*>(this))) : -1;
}

// Moves the control within the parent's child list. The same list gives realign its order, so this
// also changes how controls aligned to the same side are stacked.
void Control::setTabOrder(int order) {
    if (!m_parent)
        return;
    QList<Control*>& list = m_parent->m_children;
    list.removeOne(this);
    // Bounded by the size after the removal: with three siblings, order 9 becomes index 2, the
    // last place, and a negative order becomes 0.
    list.insert(qBound(0, order, int(list.size())), this);
    QWidget* previous = nullptr;
    for (Control* c : list) {
        if (!c->m_widget)
            continue;
        // Qt links tab order in pairs, so the whole chain is laid again in list order, passing
        // over controls whose widget is gone.
        if (previous)
            QWidget::setTabOrder(previous, c->m_widget);
        previous = c->m_widget;
    }
}

void Control::setTabStop(bool on) {
    m_tabStop = on;
    // Without a tab stop the control can still take the focus by a click, unless its widget took
    // none before.
    if (m_widget && !on)
        m_widget->setFocusPolicy(m_widget->focusPolicy() == Qt::NoFocus ? Qt::NoFocus : Qt::ClickFocus);
}

void Control::setAlign(Align a) {
    if (a == m_align)
        return;
    m_align = a;
    if (m_parent)
        m_parent->realign();
}

// Lays out the aligned children in the client area. Each placed control cuts its strip off r, and
// Client gets what is left. In an area of 200 by 100, a top control 20 high, a bottom one 10 high,
// a left one 30 wide and a right one 40 wide leave 130 by 70 at (30, 20).
void Control::realign() {
    QWidget* area = clientWidget();
    if (!area)
        return;
    QRect r = area->contentsRect();
    auto place = [&](Align which) {
        for (Control* c : m_children) {
            if (c->m_align != which || !c->m_visible || !c->m_widget)
                continue;
            QWidget* w = c->m_widget;
            switch (which) {
            case Align::Top:
                w->setGeometry(r.left(), r.top(), r.width(), w->height());
                r.setTop(r.top() + w->height());
                break;
            case Align::Bottom:
                // QRect's bottom() is the last row inside, hence the + 1: with rows 0 to 99 and a
                // height of 10, the control starts at row 90 and r then ends at 89.
                w->setGeometry(r.left(), r.bottom() - w->height() + 1, r.width(), w->height());
                r.setBottom(r.bottom() - w->height());
                break;
            case Align::Left:
                w->setGeometry(r.left(), r.top(), w->width(), r.height());
                r.setLeft(r.left() + w->width());
                break;
            case Align::Right:
                w->setGeometry(r.right() - w->width() + 1, r.top(), w->width(), r.height());
                r.setRight(r.right() - w->width());
                break;
            case Align::Client:
                w->setGeometry(r);
                break;
            case Align::None:
                break;
            }
        }
    };
    // The order of these calls decides the corners: top and bottom take the full width before left
    // and right share the height between them. Client has to come last.
    place(Align::Top);
    place(Align::Bottom);
    place(Align::Left);
    place(Align::Right);
    place(Align::Client);
}

// One disabled or hidden control further up is enough to rule out the focus.
bool Control::canFocus() const {
    for (const Control* c = this; c; c = c->m_parent) {
        if (!c->m_enabled || !c->m_visible)
            return false;
    }
    return m_widget && m_widget->focusPolicy() != Qt::NoFocus;
}

bool Control::focused() const {
    QWidget* f = QApplication::focusWidget();
    // The focus counts when it is on the control's widget or on one inside it, but not when it is
    // on the main widget of another control nested there.
    return m_widget && f && (f == m_widget || m_widget->isAncestorOf(f)) &&
           (f == m_widget || !isControlWidget(f) || f->property(kControlMark).value<QObject*>() == this);
}

void Control::setFocus() {
    if (!m_widget)
        return;
    m_widget->setFocus(Qt::OtherFocusReason);
    // Noted here as well as on FocusIn, because Qt holds back the focus event while the window is
    // inactive. Entering is left to that event.
    if (Form* f = parentForm())
        f->noteActiveControl(this);
}

void Control::click() {
    OnClick(this);
}

// The default leaves the key unhandled; a true result makes eventFilter stop it before the widget
// sees it.
bool Control::keyDown(int&, ShiftState) {
    return false;
}

// An override may replace the character or set it to null, which stops it.
void Control::keyPress(QChar&) {}

void Control::enter() {
    OnEnter(this);
}

void Control::exit() {
    OnExit(this);
}

// Sees the events of the control's widget and of its inner widgets before they do. Returning true
// keeps an event from the widget; a break passes it on to the base class.
bool Control::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ChildAdded: {
        QObject* child = static_cast<QChildEvent*>(event)->child();
        // A control placed in this one already carries its mark and looks after its own events.
        if (child->isWidgetType() && !isControlWidget(child)) {
            child->installEventFilter(this);
            watchTree(static_cast<QWidget*>(child), this);
        }
        break;
    }
    case QEvent::FocusIn: {
        // Focus moving between the inner widgets of one control is no enter, nor is the focus
        // coming back from a pop-up or to a window that was active before with the same control.
        // The focus a window gives a control when it is first activated is an enter.
        auto fe = static_cast<QFocusEvent*>(event);
        if (fe->reason() == Qt::PopupFocusReason)
            break;
        Form* f = parentForm();
        if (!f || f->enteredControlRaw() == this)
            break;
        // The focus moved while the window was inactive: the control that had it is left now (a
        // container, the form among them, is not left for a control inside it).
        Control* left = f->enteredControlRaw();
        if (left && !(left->widget() && m_widget && left->widget()->isAncestorOf(m_widget))) {
            // Cleared before exit() runs: if a handler moves the focus, the nested FocusIn then
            // finds no control left to exit a second time.
            f->noteEnteredControl(nullptr);
            left->exit();
            if (!focused())
                break; // its exit handler moved the focus on
        }
        f->noteActiveControl(this);
        // Set before enter(), so that focus changes made by an OnEnter handler already see this
        // control as the entered one.
        f->noteEnteredControl(this);
        enter();
        break;
    }
    case QEvent::FocusOut: {
        // Leaving the window for a while (another window, a pop-up) is no exit.
        auto fe = static_cast<QFocusEvent*>(event);
        if (fe->reason() == Qt::PopupFocusReason || fe->reason() == Qt::ActiveWindowFocusReason)
            break;
        // When Qt sends FocusOut, focusWidget() already names the widget that gets the focus next,
        // so a move within this control can be told from leaving it.
        QWidget* next = QApplication::focusWidget();
        if (next && m_widget && (next == m_widget || m_widget->isAncestorOf(next)))
            break;
        if (Form* f = parentForm()) {
            // Only the control noted as entered can exit, which keeps each exit paired with an
            // enter.
            if (f->enteredControlRaw() == this) {
                f->noteEnteredControl(nullptr);
                if (f->activeControlRaw() == this)
                    f->noteActiveControl(nullptr);
                exit();
            }
        }
        break;
    }
    case QEvent::KeyPress: {
        QWidget* focus = QApplication::focusWidget();
        auto* w = static_cast<QWidget*>(watched);
        // A key ignored by an inner widget travels on to us; it was handled when it arrived there.
        if (focus && focus != w && w->isAncestorOf(focus))
            break;
        // Set while a replaced character is being delivered below; the handlers have already seen
        // that key.
        if (m_inKeyHandling)
            break;
        auto* ke = static_cast<QKeyEvent*>(event);
        int key = virtualKeyFromQt(ke->key());
        const ShiftState shift = shiftFromQt(ke->modifiers());
        Form* form = parentForm();
        // A form with key preview sees the key before the control does. A form that has the focus
        // itself is left out here, as its own handler runs next and would be called twice.
        if (form && form != this && form->keyPreview()) {
            form->OnKeyDown(form, key, shift);
            if (key == 0)
                return true;
        }
        OnKeyDown(this, key, shift);
        // Handlers get key by reference and stop it by setting it to 0; keyDown is asked only if
        // they did not.
        if (key == 0 || keyDown(key, shift))
            return true;
        const QString original = ke->text();
        // Keys such as the arrows produce no text, so they end here without an OnKeyPress.
        if (original.isEmpty())
            break;
        QChar ch = original.at(0);
        if (form && form != this && form->keyPreview()) {
            form->OnKeyPress(form, ch);
            if (ch.isNull())
                return true;
        }
        OnKeyPress(this, ch);
        if (!ch.isNull())
            keyPress(ch);
        if (ch.isNull())
            return true;
        if (ch != original.at(0)) {
            // A handler changed the character: deliver the new one instead.
            QKeyEvent replaced(QEvent::KeyPress, ch.unicode(), ke->modifiers(), QString(ch));
            // sendEvent runs this filter again before it returns, and without the flag the new
            // character would go through the handlers a second time. If a handler turns "a" into
            // "A", the widget gets only "A".
            m_inKeyHandling = true;
            QApplication::sendEvent(watched, &replaced);
            m_inKeyHandling = false;
            return true;
        }
        break;
    }
    case QEvent::KeyRelease: {
        QWidget* focus = QApplication::focusWidget();
        auto* w = static_cast<QWidget*>(watched);
        if (focus && focus != w && w->isAncestorOf(focus))
            break;
        auto* ke = static_cast<QKeyEvent*>(event);
        int key = virtualKeyFromQt(ke->key());
        OnKeyUp(this, key, shiftFromQt(ke->modifiers()));
        if (key == 0)
            return true;
        break;
    }
    case QEvent::MouseButtonPress: {
        auto* me = static_cast<QMouseEvent*>(event);
        // The event may come from an inner widget, so the point goes through screen coordinates to
        // be relative to the control's main widget.
        const QPoint p = m_widget ? m_widget->mapFromGlobal(me->globalPosition().toPoint()) : QPoint();
        OnMouseDown(this, buttonOf(me->button()), mouseShift(me), p.x(), p.y());
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto* me = static_cast<QMouseEvent*>(event);
        const QPoint p = m_widget ? m_widget->mapFromGlobal(me->globalPosition().toPoint()) : QPoint();
        OnMouseUp(this, buttonOf(me->button()), mouseShift(me), p.x(), p.y());
        break;
    }
    case QEvent::MouseMove: {
        auto* me = static_cast<QMouseEvent*>(event);
        const QPoint p = m_widget ? m_widget->mapFromGlobal(me->globalPosition().toPoint()) : QPoint();
        OnMouseMove(this, mouseShift(me), p.x(), p.y());
        break;
    }
    case QEvent::MouseButtonDblClick:
        if (watched == m_widget)
            OnDblClick(this);
        break;
    case QEvent::Resize:
        // Only the client area matters for alignment. Since realign resizes children and not the
        // area itself, it does not set off another round.
        if (watched == clientWidget())
            realign();
        break;
    case QEvent::ContextMenu:
        if (m_popupMenu && m_popupMenu->autoPopup()) {
            auto* ce = static_cast<QContextMenuEvent*>(event);
            // Set before the menu opens, so that its handlers can tell which control it was opened
            // for.
            m_popupMenu->setPopupComponent(this);
            m_popupMenu->popup(ce->globalPos().x(), ce->globalPos().y());
            return true;
        }
        break;
    default:
        break;
    }
    return Component::eventFilter(watched, event);
}

// Built on the first call and then shared by all callers. It is linked to the table of Component,
// so the properties published there belong to a control too.
const PropertyTable& Control::staticProperties() {
    static const PropertyTable table = [] {
        PropertyTable t(QStringLiteral("TControl"), &Component::staticProperties());
        t.add(QStringLiteral("Left"), QStringLiteral("Integer"), &Control::left, &Control::setLeft);
        t.add(QStringLiteral("Top"), QStringLiteral("Integer"), &Control::top, &Control::setTop);
        t.add(QStringLiteral("Width"), QStringLiteral("Integer"), &Control::width, &Control::setWidth);
        t.add(QStringLiteral("Height"), QStringLiteral("Integer"), &Control::height, &Control::setHeight);
        t.add(QStringLiteral("Hint"), QStringLiteral("string"), &Control::hint, &Control::setHint);
        t.add(QStringLiteral("ShowHint"), QStringLiteral("Boolean"), &Control::showHint,
              &Control::setShowHint);
        t.add(QStringLiteral("Font"), QStringLiteral("TFont"), &Control::font, &Control::setFont);
        t.add(QStringLiteral("ParentFont"), QStringLiteral("Boolean"), &Control::parentFont,
              &Control::setParentFont);
        t.add(QStringLiteral("Color"), QStringLiteral("TColor"), &Control::color, &Control::setColor);
        t.add(QStringLiteral("Enabled"), QStringLiteral("Boolean"), &Control::enabled, &Control::setEnabled);
        t.add(QStringLiteral("Visible"), QStringLiteral("Boolean"), &Control::visible, &Control::setVisible);
        t.add(QStringLiteral("TabOrder"), QStringLiteral("TTabOrder"), &Control::tabOrder,
              &Control::setTabOrder);
        t.add(QStringLiteral("TabStop"), QStringLiteral("Boolean"), &Control::tabStop, &Control::setTabStop);
        // Registered as an object reference; such properties, like the events below, are not part
        // of a component stream.
        t.addObject(QStringLiteral("PopupMenu"), QStringLiteral("TPopupMenu"), &Control::popupMenu,
                    &Control::setPopupMenu);
        t.addEvent(QStringLiteral("OnClick"), QStringLiteral("TNotifyEvent"), &Control::OnClick);
        t.addEvent(QStringLiteral("OnDblClick"), QStringLiteral("TNotifyEvent"), &Control::OnDblClick);
        t.addEvent(QStringLiteral("OnEnter"), QStringLiteral("TNotifyEvent"), &Control::OnEnter);
        t.addEvent(QStringLiteral("OnExit"), QStringLiteral("TNotifyEvent"), &Control::OnExit);
        t.addEvent(QStringLiteral("OnKeyDown"), QStringLiteral("TKeyEvent"), &Control::OnKeyDown);
        t.addEvent(QStringLiteral("OnKeyUp"), QStringLiteral("TKeyEvent"), &Control::OnKeyUp);
        t.addEvent(QStringLiteral("OnKeyPress"), QStringLiteral("TKeyPressEvent"), &Control::OnKeyPress);
        t.addEvent(QStringLiteral("OnMouseDown"), QStringLiteral("TMouseEvent"), &Control::OnMouseDown);
        t.addEvent(QStringLiteral("OnMouseUp"), QStringLiteral("TMouseEvent"), &Control::OnMouseUp);
        t.addEvent(QStringLiteral("OnMouseMove"), QStringLiteral("TMouseMoveEvent"), &Control::OnMouseMove);
        return t;
    }();
    return table;
}

} // namespace platform
