#pragma once

#include "platform/designer/DesignChoices.h"

#include <QDialog>

namespace platform {

class RadioGroupBox;

// The alignment dialog: one choice for each direction, OK or Cancel. The buttons are named
// "Horizontal" and "Vertical" + the index of their choice.
class AlignDialog : public QDialog {
    Q_OBJECT
public:
    explicit AlignDialog(const AlignChoice& choice, QWidget* parent = nullptr);
    AlignChoice choice() const;

private:
    RadioGroupBox* m_horizontal;
    RadioGroupBox* m_vertical;
};

} // namespace platform
