#pragma once

#include "platform/components/Control.h"

class QSpinBox;
class QLineEdit;

namespace platform {

// A number field with up and down arrows. MinValue = MaxValue = 0 means no limits. Value reads
// the text (MinValue when it is no number) and keeps it within the limits; OnChange fires on
// every real change of the text, as for an edit.
class SpinEdit : public Control {
    Q_OBJECT
public:
    explicit SpinEdit(Component* owner);

    int value() const;
    void setValue(int v);
    int minValue() const { return m_min; }
    void setMinValue(int v);
    int maxValue() const { return m_max; }
    void setMaxValue(int v);
    int increment() const { return m_increment; }
    void setIncrement(int v);
    QString text() const override;
    void setText(const QString& text) override;
    bool readOnly() const;
    void setReadOnly(bool on);

    QSpinBox* spinBox() const;

    static const PropertyTable& staticProperties();
    const PropertyTable& properties() const override { return staticProperties(); }

protected:
    QLineEdit* lineEdit() const;
    // Runs on every real text change; fires OnChange.
    virtual void textChanged();
    int checkValue(int v) const;

private:
    void applyRange();

    int m_min = 0;
    int m_max = 0;
    int m_increment = 1;
};

} // namespace platform
