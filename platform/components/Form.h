#pragma once

#include "platform/components/Control.h"

#include <QHash>
#include <QPointer>

#include <functional>

class QEventLoop;

namespace platform {

enum class WindowState { Normal, Minimized, Maximized };
enum class FormPosition { Designed, ScreenCenter, OwnerFormCenter, MainFormCenter, DefaultPosOnly };
enum class BorderStyle { None, Single, Sizeable, Dialog, ToolWindow, SizeToolWin };

// Modal results, as buttons and dialogs answer them.
enum ModalResult {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrAll = 8,
    mrNoToAll = 9,
    mrYesToAll = 10
};

// A window message: a number and two arguments, delivered through the event loop when posted.
struct WindowMessage {
    int msg = 0;
    qintptr wParam = 0;
    qintptr lParam = 0;
    qintptr result = 0;
};

constexpr int WM_CLOSE = 0x0010;
constexpr int WM_USER = 0x0400;

// A top-level window. Forms are created hidden; they are shown, shown modally, hidden, closed
// and freed. Freeing runs the destroy event first, so a handler sees the form still whole.
class Form : public Control {
    Q_OBJECT
public:
    explicit Form(Component* owner = nullptr);
    ~Form() override;

    QString caption() const { return text(); }
    void setCaption(const QString& c) { setText(c); }
    QString text() const override;
    void setText(const QString& text) override;

    void show();
    void hide();
    void setVisible(bool on) override;
    bool isVisible() const;
    int showModal();
    bool isModal() const { return m_modalLoop != nullptr; }
    void close();
    void release(); // frees the form once the current event is done
    // Runs the destroy event, then deletes the form. While a nested loop that works for the form
    // runs (its own modal loop, its message, a modal form it owns), the loop is ended and the form
    // is freed once it has returned.
    void free();
    bool isFreePending() const { return m_freePending; }
    // The form whose window holds the widget, if any.
    static Form* ofWidget(const QWidget* w);

    WindowState windowState() const;
    void setWindowState(WindowState s);
    FormPosition position() const { return m_position; }
    void setPosition(FormPosition p) { m_position = p; }
    BorderStyle borderStyle() const { return m_borderStyle; }
    void setBorderStyle(BorderStyle b);
    bool stayOnTop() const { return m_stayOnTop; }
    void setStayOnTop(bool on);

    quintptr handle() const;
    void bringToFront(); // makes the form the foreground window
    bool isForeground() const;

    int modalResult() const { return m_modalResult; }
    void setModalResult(int r);

    bool keyPreview() const { return m_keyPreview; }
    void setKeyPreview(bool on) { m_keyPreview = on; }

    Control* activeControl() const { return m_activeControl; }
    void setActiveControl(Control* c);
    // Moves the focus to the next (or previous) control in tab order, as Tab does.
    void selectNext(Control* current, bool forward, bool checkTabStop);
    QList<Control*> tabOrderedControls() const; // every focusable control, in tab order

    void postMessage(int msg, qintptr wParam = 0, qintptr lParam = 0);
    qintptr sendMessage(int msg, qintptr wParam = 0, qintptr lParam = 0);
    using MessageHandler = std::function<void(WindowMessage&)>;
    void setMessageHandler(int msg, MessageHandler handler);

    NotifyEvent OnCreate;
    NotifyEvent OnShow;
    NotifyEvent OnHide;
    NotifyEvent OnActivate;
    NotifyEvent OnDeactivate;
    NotifyEvent OnResize;
    NotifyEvent OnDestroy;
    CloseEvent OnClose;
    CloseQueryEvent OnCloseQuery;

    static const PropertyTable& staticProperties();
    const PropertyTable& properties() const override { return staticProperties(); }

protected:
    // Runs for each delivered message; the default calls the handler registered for it.
    virtual void handleMessage(WindowMessage& m);
    virtual bool closeQuery();
    virtual void doShow();
    virtual void doHide();
    virtual void doDestroy();
    bool event(QEvent* e) override;

private:
    friend class Control;
    friend class FormWidget;
    friend void freeFormsNoLongerHeld();
    Control* activeControlRaw() const { return m_activeControl; }
    void noteActiveControl(Control* c) { m_activeControl = c; }
    // The control whose OnEnter ran last and whose OnExit is still to come.
    Control* enteredControlRaw() const { return m_enteredControl; }
    void noteEnteredControl(Control* c) { m_enteredControl = c; }
    void widgetShown();
    void widgetHidden();
    void widgetCloseRequested();
    void placeOnShow();

    int m_modalResult = mrNone;
    QEventLoop* m_modalLoop = nullptr;
    bool m_keyPreview = false;
    bool m_destroyFired = false;
    bool m_freePending = false;
    quint64 m_serial = 0;
    bool m_placed = false;
    bool m_stayOnTop = false;
    FormPosition m_position = FormPosition::Designed;
    BorderStyle m_borderStyle = BorderStyle::Sizeable;
    QPointer<Control> m_activeControl;
    QPointer<Control> m_enteredControl;
    QHash<int, MessageHandler> m_handlers;
};

} // namespace platform
