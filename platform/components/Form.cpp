/*
 * Implements a top-level window as a component paired with a plain Qt window that forwards show,
 * hide, close, resize and key events to it. A close request, from the window or from WM_CLOSE,
 * goes through close(), where handlers may refuse it or choose its outcome. showModal() blocks in
 * a local event loop until a nonzero modal result is set. free() deletes the form at once, unless
 * a nested loop still works for it; then the form joins a waiting list that
 * freeFormsNoLongerHeld() goes through later. Messages reach one dispatcher, either through the
 * event queue or by a direct call.
 */
#include "platform/components/Form.h"

#include "platform/components/Button.h"
#include "platform/components/NestedLoop.h"
#include "platform/components/VirtualKeys.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>

namespace platform {

namespace {

const QEvent::Type kMessageEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

class MessageEvent : public QEvent {
public:
    explicit MessageEvent(const WindowMessage& m) : QEvent(kMessageEvent), message(m) {}
    WindowMessage message;
};

// The entries are QPointers, so a form deleted while it waits turns into null instead of dangling;
// freeFormsNoLongerHeld() drops the nulls before it looks at the rest.
QList<QPointer<Form>>& formsWaitingToBeFreed() {
    static QList<QPointer<Form>> forms;
    return forms;
}

} // namespace

// The form's top-level widget tells the form about show, hide and close requests.
class FormWidget : public QWidget {
public:
    explicit FormWidget(Form* form) : QWidget(nullptr, Qt::Window), m_form(form) {
        setAttribute(Qt::WA_DeleteOnClose, false);
    }
    // After this call the window may still get events, but every handler here tests m_form first
    // and so no longer reaches the form.
    void detach() { m_form = nullptr; }
    Form* form() const { return m_form; }

protected:
    void showEvent(QShowEvent* e) override {
        QWidget::showEvent(e);
        // Spontaneous events come from the window system, such as a minimise or restore by the
        // user. Skipping them keeps OnShow and OnHide for changes the program made.
        if (m_form && !e->spontaneous())
            m_form->widgetShown();
    }
    void hideEvent(QHideEvent* e) override {
        QWidget::hideEvent(e);
        if (m_form && !e->spontaneous())
            m_form->widgetHidden();
    }
    // Ignoring the event keeps Qt from hiding the window itself, so a handler that refuses the
    // close leaves it on screen.
    void closeEvent(QCloseEvent* e) override {
        // The form decides what closing means (hide, free, or nothing).
        e->ignore();
        if (m_form)
            m_form->widgetCloseRequested();
    }
    void keyPressEvent(QKeyEvent* e) override {
        // Return or Escape that no control took goes to the default or cancel button.
        if (m_form && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
            pressDialogKey(m_form, virtualKeyFromQt(e->key()))) {
            e->accept();
            return;
        }
        QWidget::keyPressEvent(e);
    }
    void resizeEvent(QResizeEvent* e) override {
        QWidget::resizeEvent(e);
        if (m_form)
            m_form->OnResize(m_form);
    }
    void changeEvent(QEvent* e) override {
        QWidget::changeEvent(e);
        if (m_form && e->type() == QEvent::ActivationChange)
            isActiveWindow() ? m_form->OnActivate(m_form) : m_form->OnDeactivate(m_form);
    }

private:
    Form* m_form;
};

// The window receives the form's pointer before the form is constructed, which works because its
// constructor only stores it.
Form::Form(Component* owner) : Control(owner, new FormWidget(this)), m_serial(nextCreationSerial()) {
    widget()->resize(320, 240);
    setColor(clBtnFace);
}

// A form deleted directly, without free(), is marked as being destroyed here but does not run
// OnDestroy. Ending the modal loop lets a showModal() still on the stack return; it notices
// through its guard that the form is gone.
Form::~Form() {
    if (!m_destroyFired) {
        m_destroyFired = true;
        markDestroying();
    }
    if (m_modalLoop)
        m_modalLoop->exit();
    if (auto w = static_cast<FormWidget*>(widget()))
        w->detach();
}

// The widget is held by a QPointer and can be null, so methods here check it first and fall back
// to a neutral value, here an empty string.
QString Form::text() const {
    return widget() ? widget()->windowTitle() : QString();
}

void Form::setText(const QString& text) {
    if (widget())
        widget()->setWindowTitle(text);
}

// Works on the first show only, so a window the user has moved stays there when it is hidden and
// shown again. On a 1920 by 1080 area at the origin, whose centre is (959, 539), a 320 by 240 form
// goes to (799, 419).
void Form::placeOnShow() {
    if (m_placed || !widget())
        return;
    m_placed = true;
    if (m_position == FormPosition::ScreenCenter || m_position == FormPosition::MainFormCenter ||
        m_position == FormPosition::OwnerFormCenter) {
        if (QScreen* s = QGuiApplication::primaryScreen()) {
            const QRect area = s->availableGeometry();
            widget()->move(area.center() - QPoint(width() / 2, height() / 2));
        }
    }
}

void Form::show() {
    if (!widget())
        return;
    placeOnShow();
    widget()->show();
}

void Form::hide() {
    if (widget())
        widget()->hide();
}

void Form::setVisible(bool on) {
    on ? show() : hide();
}

bool Form::isVisible() const {
    return widget() && widget()->isVisible();
}

void Form::widgetShown() {
    doShow();
}

void Form::widgetHidden() {
    if (!isDestroying())
        doHide();
}

void Form::doShow() {
    OnShow(this);
}

void Form::doHide() {
    OnHide(this);
}

void Form::doDestroy() {
    OnDestroy(this);
}

// Returns the result that ended the loop. A call while the form is already modal, or without a
// widget, returns mrCancel at once and shows nothing.
int Form::showModal() {
    if (m_modalLoop || !widget())
        return mrCancel;
    m_modalResult = mrNone;
    // Modality takes effect only on a hidden window.
    if (widget()->isVisible())
        widget()->hide();
    widget()->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    m_modalLoop = &loop;
    QPointer<Form> guard(this);
    // The callback sets a result instead of just leaving the loop, because the while below would
    // enter it again as long as the result is mrNone.
    const NestedLoopScope scope(this, [guard] {
        if (guard)
            guard->setModalResult(mrCancel);
    });
    show();
    // A click handler may put mrNone back after a button set a result: the form stays open then.
    while (guard && m_modalResult == mrNone)
        loop.exec(QEventLoop::DialogExec);
    // The form may have been deleted inside the loop; from here on no member may be touched unless
    // the guard still holds.
    if (!guard)
        return mrCancel;
    m_modalLoop = nullptr;
    const int result = m_modalResult;
    // Hidden while still modal, so the other windows are unblocked; modality changes only take
    // effect on a hidden window.
    hide();
    widget()->setWindowModality(Qt::NonModal);
    return result;
}

// Setting mrNone only stores it; any other value also ends a running modal loop. Outside
// showModal() the value is just kept until the next showModal() resets it.
void Form::setModalResult(int r) {
    m_modalResult = r;
    if (r != mrNone && m_modalLoop)
        m_modalLoop->exit(r);
}

bool Form::closeQuery() {
    bool canClose = true;
    OnCloseQuery(this, canClose);
    return canClose;
}

// Without handlers the query allows the close and the action stays Hide. A modal form is not
// hidden here: its loop is ended and showModal() hides it. A result already chosen, such as mrOk,
// is kept; mrNone becomes mrCancel.
void Form::close() {
    if (isDestroying())
        return;
    if (!closeQuery())
        return;
    CloseAction action = CloseAction::Hide;
    OnClose(this, action);
    switch (action) {
    case CloseAction::None:
        return;
    case CloseAction::Minimize:
        setWindowState(WindowState::Minimized);
        return;
    case CloseAction::Hide:
        if (m_modalLoop)
            setModalResult(m_modalResult == mrNone ? mrCancel : m_modalResult);
        else
            hide();
        return;
    case CloseAction::Free:
        if (m_modalLoop)
            setModalResult(m_modalResult == mrNone ? mrCancel : m_modalResult);
        release();
        return;
    }
}

void Form::widgetCloseRequested() {
    close();
}

// The zero timer lets the handler that is now running return before the form is deleted. With the
// form as its context, the timer is dropped if the form dies first.
void Form::release() {
    QPointer<Form> guard(this);
    QTimer::singleShot(0, this, [guard] {
        if (guard && !guard->isDestroying())
            guard->free();
    });
}

// Setting m_destroyFired before OnDestroy runs makes a second free() from that handler return at
// once. The caller must not use the form afterwards, as it may already be deleted.
void Form::free() {
    if (m_destroyFired)
        return;
    if (nestedLoopHolds(this, m_serial)) {
        // Repeated calls while a loop holds the form add it to the list once, yet each asks the
        // loops to end.
        if (!m_freePending) {
            m_freePending = true;
            formsWaitingToBeFreed().append(this);
        }
        endNestedLoopsHolding(this, m_serial);
        return;
    }
    m_freePending = false;
    m_destroyFired = true;
    markDestroying();
    doDestroy();
    if (m_modalLoop)
        m_modalLoop->exit(mrCancel);
    delete this;
}

void freeFormsNoLongerHeld() {
    QList<QPointer<Form>>& waiting = formsWaitingToBeFreed();
    waiting.removeAll(nullptr);
    for (const QPointer<Form>& f : std::as_const(waiting)) {
        if (nestedLoopHolds(f, f->m_serial))
            continue;
        // Once the caller of the loop that held it has returned to the event loop.
        QTimer::singleShot(0, f.data(), [f] {
            // Several timers may be queued for one form, or it may have been freed meanwhile, so
            // the state is checked again when the timer fires.
            if (f && f->m_freePending && !f->m_destroyFired)
                f->free();
        });
    }
}

Form* Form::ofWidget(const QWidget* w) {
    if (!w)
        return nullptr;
    // The cast fails for windows that are not a form's own, such as a plain Qt dialog, and the
    // result is then null.
    auto* top = dynamic_cast<const FormWidget*>(w->window());
    return top ? top->form() : nullptr;
}

WindowState Form::windowState() const {
    if (!widget())
        return WindowState::Normal;
    // Qt can report minimised and maximised together; testing minimised first makes such a window
    // count as Minimized.
    const Qt::WindowStates s = widget()->windowState();
    if (s & Qt::WindowMinimized)
        return WindowState::Minimized;
    if (s & Qt::WindowMaximized)
        return WindowState::Maximized;
    return WindowState::Normal;
}

void Form::setWindowState(WindowState s) {
    if (!widget())
        return;
    switch (s) {
    case WindowState::Normal:
        widget()->setWindowState(Qt::WindowNoState);
        break;
    case WindowState::Minimized:
        widget()->setWindowState(Qt::WindowMinimized);
        break;
    case WindowState::Maximized:
        widget()->setWindowState(Qt::WindowMaximized);
        break;
    }
}

void Form::setBorderStyle(BorderStyle b) {
    m_borderStyle = b;
    if (!widget())
        return;
    // Clearing the three style flags first makes a new style replace the old one, while other
    // flags such as stay-on-top survive. Sizeable adds none of them.
    Qt::WindowFlags f =
        widget()->windowFlags() & ~(Qt::FramelessWindowHint | Qt::Tool | Qt::MSWindowsFixedSizeDialogHint);
    if (b == BorderStyle::None)
        f |= Qt::FramelessWindowHint;
    else if (b == BorderStyle::ToolWindow || b == BorderStyle::SizeToolWin)
        f |= Qt::Tool;
    else if (b == BorderStyle::Dialog || b == BorderStyle::Single)
        f |= Qt::MSWindowsFixedSizeDialogHint;
    // Changing the window flags makes Qt hide the window, so one that was visible has to be shown
    // again.
    const bool wasVisible = widget()->isVisible();
    widget()->setWindowFlags(f);
    if (wasVisible)
        widget()->show();
}

void Form::setStayOnTop(bool on) {
    m_stayOnTop = on;
    if (widget())
        widget()->setWindowFlag(Qt::WindowStaysOnTopHint, on);
}

quintptr Form::handle() const {
    return widget() ? quintptr(widget()->winId()) : 0;
}

void Form::bringToFront() {
    if (!widget())
        return;
    widget()->raise();
    widget()->activateWindow();
}

bool Form::isForeground() const {
    return widget() && widget()->isActiveWindow();
}

void Form::setActiveControl(Control* c) {
    if (c && c->canFocus())
        c->setFocus();
    m_activeControl = c;
}

QList<Control*> Form::tabOrderedControls() const {
    QList<Control*> out;
    // Depth first, each parent before its children. A hidden or disabled control removes its whole
    // subtree, whereas one that merely takes no focus is left out but its children are still
    // visited.
    std::function<void(const Control*)> walk = [&](const Control* parent) {
        for (Control* c : parent->controls()) {
            if (!c->visible() || !c->enabled())
                continue;
            if (c->widget() && c->widget()->focusPolicy() != Qt::NoFocus)
                out.append(c);
            walk(c);
        }
    };
    walk(this);
    return out;
}

void Form::selectNext(Control* current, bool forward, bool checkTabStop) {
    QList<Control*> list = tabOrderedControls();
    // The current control stays in the list even if it is no tab stop, since its position is where
    // the search starts.
    if (checkTabStop)
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [current](Control* c) { return !c->tabStop() && c != current; }),
                   list.end());
    if (list.isEmpty())
        return;
    qsizetype i = list.indexOf(current);
    // With no current control in the list, the start is chosen so that the first step lands on the
    // first control going forward, or the last going back.
    if (i < 0)
        i = forward ? list.size() - 1 : 0;
    for (qsizetype step = 1; step <= list.size(); ++step) {
        // Adding twice the size keeps the dividend from going negative, since % keeps its sign in
        // C++. Going back from index 0 of 3 gives (0 - 1 + 6) % 3 = 2, the last control.
        const qsizetype j = (i + (forward ? step : -step) + list.size() * 2) % list.size();
        Control* c = list[j];
        if (c != current && c->canFocus()) {
            c->setFocus();
            return;
        }
    }
}

// Returns before the message is handled, so any result a handler sets is lost; sendMessage() runs
// the handler at once and returns its result, or 0 if none was set. Qt owns the posted event.
void Form::postMessage(int msg, qintptr wParam, qintptr lParam) {
    QCoreApplication::postEvent(this, new MessageEvent(WindowMessage{msg, wParam, lParam, 0}));
}

qintptr Form::sendMessage(int msg, qintptr wParam, qintptr lParam) {
    WindowMessage m{msg, wParam, lParam, 0};
    handleMessage(m);
    return m.result;
}

void Form::setMessageHandler(int msg, MessageHandler handler) {
    if (handler)
        m_handlers.insert(msg, std::move(handler));
    else
        m_handlers.remove(msg);
}

// A registered handler replaces the default action: with one set for WM_CLOSE, the form closes
// only if that handler does it.
void Form::handleMessage(WindowMessage& m) {
    auto it = m_handlers.constFind(m.msg);
    if (it != m_handlers.constEnd()) {
        (*it)(m);
        return;
    }
    if (m.msg == WM_CLOSE)
        close();
}

bool Form::event(QEvent* e) {
    if (e->type() == kMessageEvent) {
        handleMessage(static_cast<MessageEvent*>(e)->message);
        return true;
    }
    return Control::event(e);
}

const PropertyTable& Form::staticProperties() {
    static const PropertyTable table = [] {
        PropertyTable t(QStringLiteral("TForm"), &Control::staticProperties());
        t.add(QStringLiteral("Caption"), QStringLiteral("TCaption"), &Form::caption, &Form::setCaption);
        t.add(QStringLiteral("KeyPreview"), QStringLiteral("Boolean"), &Form::keyPreview,
              &Form::setKeyPreview);
        t.add(QStringLiteral("ModalResult"), QStringLiteral("TModalResult"), &Form::modalResult,
              &Form::setModalResult);
        t.addEvent(QStringLiteral("OnCreate"), QStringLiteral("TNotifyEvent"), &Form::OnCreate);
        t.addEvent(QStringLiteral("OnShow"), QStringLiteral("TNotifyEvent"), &Form::OnShow);
        t.addEvent(QStringLiteral("OnHide"), QStringLiteral("TNotifyEvent"), &Form::OnHide);
        t.addEvent(QStringLiteral("OnActivate"), QStringLiteral("TNotifyEvent"), &Form::OnActivate);
        t.addEvent(QStringLiteral("OnDeactivate"), QStringLiteral("TNotifyEvent"), &Form::OnDeactivate);
        t.addEvent(QStringLiteral("OnResize"), QStringLiteral("TNotifyEvent"), &Form::OnResize);
        t.addEvent(QStringLiteral("OnDestroy"), QStringLiteral("TNotifyEvent"), &Form::OnDestroy);
        t.addEvent(QStringLiteral("OnClose"), QStringLiteral("TCloseEvent"), &Form::OnClose);
        t.addEvent(QStringLiteral("OnCloseQuery"), QStringLiteral("TCloseQueryEvent"), &Form::OnCloseQuery);
        return t;
    }();
    return table;
}

} // namespace platform
