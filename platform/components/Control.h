#pragma once

#include "platform/components/Colors.h"
#include "platform/components/Component.h"
#include "platform/components/Font.h"

#include <QPointer>
#include <QRect>
#include <QWidget>

namespace platform {

class Form;
class PopupMenu;

enum class Align { None, Top, Bottom, Left, Right, Client };

// A component that is drawn: it wraps one Qt widget. The parent decides where it is drawn
// (and is separate from the owner, which decides its lifetime).
class Control : public Component {
    Q_OBJECT
public:
    ~Control() override;

    QWidget* widget() const { return m_widget; }
    // The widget children are placed in (a group box's inside, a tab sheet's page).
    virtual QWidget* clientWidget() const { return m_widget; }

    Control* parentControl() const { return m_parent; }
    void setParentControl(Control* parent);
    QList<Control*> controls() const { return m_children; } // children in tab order
    Form* parentForm() const;                               // the form this control is drawn on

    int left() const;
    int top() const;
    int width() const;
    int height() const;
    void setLeft(int v) { setBounds(v, top(), width(), height()); }
    void setTop(int v) { setBounds(left(), v, width(), height()); }
    void setWidth(int v) { setBounds(left(), top(), v, height()); }
    void setHeight(int v) { setBounds(left(), top(), width(), v); }
    virtual void setBounds(int left, int top, int width, int height);
    QRect boundsRect() const { return QRect(left(), top(), width(), height()); }
    int clientWidth() const;
    int clientHeight() const;

    // The control's caption or text; which of the two names it is published under depends on the class.
    virtual QString text() const;
    virtual void setText(const QString& text);

    QString hint() const { return m_hint; }
    void setHint(const QString& hint);
    bool showHint() const { return m_showHint; }
    void setShowHint(bool on);

    Font font() const { return m_font; }
    void setFont(const Font& font);
    bool parentFont() const { return m_parentFont; }
    void setParentFont(bool on);

    TColor color() const { return m_color; }
    virtual void setColor(TColor c);

    bool enabled() const { return m_enabled; }
    virtual void setEnabled(bool on);
    bool visible() const { return m_visible; }
    virtual void setVisible(bool on);
    bool showing() const { return m_widget && m_widget->isVisible(); }

    int tabOrder() const;
    void setTabOrder(int order);
    bool tabStop() const { return m_tabStop; }
    void setTabStop(bool on);
    Align align() const { return m_align; }
    void setAlign(Align a);

    // The menu shown on a right click (or the menu key) over the control; not owned.
    PopupMenu* popupMenu() const;
    void setPopupMenu(PopupMenu* menu);

    bool canFocus() const;
    bool focused() const;
    virtual void setFocus();

    // Event handlers; public so a form can keep and replace them.
    NotifyEvent OnClick;
    NotifyEvent OnDblClick;
    NotifyEvent OnEnter;
    NotifyEvent OnExit;
    NotifyEvent OnChange;
    KeyEvent OnKeyDown;
    KeyEvent OnKeyUp;
    KeyPressEvent OnKeyPress;
    MouseEvent OnMouseDown;
    MouseEvent OnMouseUp;
    MouseMoveEvent OnMouseMove;

    static const PropertyTable& staticProperties();
    const PropertyTable& properties() const override { return staticProperties(); }

    // Fires the click event as a user click would.
    virtual void click();

protected:
    Control(Component* owner, QWidget* widget);

    // Called when the key event reached the control and no handler consumed it. Return true to consume.
    virtual bool keyDown(int& key, ShiftState shift);
    virtual void keyPress(QChar& ch);
    virtual void enter();
    virtual void exit();
    virtual void fontChanged();
    // A child control was placed on (or taken off) this one; containers such as page controls react.
    virtual void controlInserted(Control* child);
    virtual void controlRemoved(Control* child);
    // Lay out children with an Align other than None inside the client area.
    void realign();
    void notifyChange() { OnChange(this); }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class Form;
    void applyParentFont();
    void widgetDestroyed();

    QPointer<QWidget> m_widget;
    Control* m_parent = nullptr;
    QList<Control*> m_children;
    QString m_hint;
    bool m_showHint = false;
    Font m_font;
    bool m_parentFont = true;
    TColor m_color = clBtnFace;
    bool m_enabled = true;
    bool m_visible = true;
    bool m_tabStop = true;
    Align m_align = Align::None;
    bool m_inKeyHandling = false;
    QPointer<PopupMenu> m_popupMenu;
};

} // namespace platform

Q_DECLARE_METATYPE(platform::Align)
