/*
 * Declares a label whose properties live in its own fields, with the QLabel holding only what is
 * displayed. The getters therefore answer from the fields even without a widget, and the setters
 * pass changes on when there is one.
 */
#pragma once

#include "platform/components/Control.h"
#include "platform/components/ControlTypes.h"

class QLabel;

namespace platform {

// A caption on a form. With AutoSize it takes the size of its text; its accelerator key focuses
// FocusControl.
class Label : public Control {
    Q_OBJECT
public:
    explicit Label(Component* owner);

    QString caption() const { return m_caption; }
    void setCaption(const QString& c);
    QString text() const override { return m_caption; }
    void setText(const QString& t) override { setCaption(t); }

    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool on);
    Alignment alignment() const { return m_alignment; }
    void setAlignment(Alignment a);
    bool wordWrap() const { return m_wordWrap; }
    void setWordWrap(bool on);
    bool transparent() const { return m_transparent; }
    void setTransparent(bool on);
    void setColor(TColor c) override;
    Control* focusControl() const { return m_focusControl; }
    void setFocusControl(Control* c);

    static const PropertyTable& staticProperties();
    const PropertyTable& properties() const override { return staticProperties(); }

protected:
    void fontChanged() override;

private:
    QLabel* label() const;
    void adjustSize();

    // The text as set, accelerator marks included; it is needed to restore them when a focus
    // control is assigned later.
    QString m_caption;
    bool m_autoSize = true;
    Alignment m_alignment = taLeftJustify;
    bool m_wordWrap = false;
    bool m_transparent = false;
    // Not owned. The pointer turns null by itself when that control is deleted.
    QPointer<Control> m_focusControl;
};

} // namespace platform
