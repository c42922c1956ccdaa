/*
 * Declares the single-line text control, which keeps its limit, case mode and password character
 * itself and leaves text, selection, read-only and modified state to the wrapped QLineEdit.
 * Derived fields can supply their own QLineEdit and override textChanged() or keyPress() to join
 * in on edits.
 */
#pragma once

#include "platform/components/Control.h"
#include "platform/components/ControlTypes.h"

class QLineEdit;

namespace platform {

// A one-line text field. OnChange fires whenever the text really changes, by typing or by program.
class Edit : public Control {
    Q_OBJECT
public:
    explicit Edit(Component* owner);

    QString text() const override;
    void setText(const QString& text) override;

    int maxLength() const { return m_maxLength; }
    void setMaxLength(int n);
    bool readOnly() const;
    void setReadOnly(bool on);
    EditCharCase charCase() const { return m_charCase; }
    void setCharCase(EditCharCase c);
    QString passwordChar() const { return m_passwordChar; }
    void setPasswordChar(const QString& c); // empty or one character
    bool autoSelect() const { return m_autoSelect; }
    void setAutoSelect(bool on) { m_autoSelect = on; }
    bool modified() const;
    void setModified(bool on);

    void selectAll();
    // Goes through setText(), so OnChange fires if there was text and stays silent if the field
    // was already empty.
    void clear() { setText(QString()); }
    int selStart() const;
    void setSelStart(int pos);
    int selLength() const;
    void setSelLength(int n);
    QString selText() const;

    QLineEdit* lineEdit() const;

    static const PropertyTable& staticProperties();
    const PropertyTable& properties() const override { return staticProperties(); }

protected:
    // For subclasses that bring their own QLineEdit; the same init() runs on it as in the public
    // constructor.
    Edit(Component* owner, QLineEdit* edit);
    void keyPress(QChar& ch) override;
    // Runs on every real text change; fires OnChange.
    virtual void textChanged();
    QString applyCharCase(const QString& s) const;

private:
    void init();

    // 0 means unlimited; setMaxLength() clamps negative values to it.
    int m_maxLength = 0;
    EditCharCase m_charCase = ecNormal;
    QString m_passwordChar;
    bool m_autoSelect = true;
};

} // namespace platform
