#pragma once

#include "platform/designer/DesignChoices.h"

#include <QDialog>

class QSpinBox;

namespace platform {

class RadioGroupBox;

// The size dialog: a rule for the width and one for the height (no change, shrink to the
// smallest, grow to the largest, or a value), OK or Cancel. The buttons are named "Width" and
// "Height" + the index of their rule, the value boxes "WidthValue" and "HeightValue".
class SizeDialog : public QDialog {
    Q_OBJECT
public:
    explicit SizeDialog(const SizeChoice& choice, QWidget* parent = nullptr);
    SizeChoice choice() const;

private:
    RadioGroupBox* m_width;
    RadioGroupBox* m_height;
    QSpinBox* m_widthValue;
    QSpinBox* m_heightValue;
};

} // namespace platform
