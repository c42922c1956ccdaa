/*
 * Shows an AlignChoice as two groups of radio buttons and reads it back from them, using the index
 * of a button as the enum value in both directions.
 */
#include "platform/designer/AlignDialog.h"

#include "platform/designer/RadioGroupBox.h"

namespace platform {

AlignDialog::AlignDialog(const AlignChoice& choice, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AlignDialog"));
    setWindowTitle(QStringLiteral("Alignment"));
    // The texts must stand in the order of the HorizontalAlign values, because the value is cast
    // to a button index here and back in choice(). A new alignment needs its text at the matching
    // place.
    m_horizontal = new RadioGroupBox(QStringLiteral("Horizontal"), QStringLiteral("Horizontal"),
                                     {QStringLiteral("No change"), QStringLiteral("Left sides"),
                                      QStringLiteral("Centers"), QStringLiteral("Right sides"),
                                      QStringLiteral("Space equally"), QStringLiteral("Center in band")},
                                     int(choice.horizontal), this);
    // The same holds for VerticalAlign.
    m_vertical = new RadioGroupBox(QStringLiteral("Vertical"), QStringLiteral("Vertical"),
                                   {QStringLiteral("No change"), QStringLiteral("Tops"),
                                    QStringLiteral("Centers"), QStringLiteral("Bottoms"),
                                    QStringLiteral("Space equally"), QStringLiteral("Center in band")},
                                   int(choice.vertical), this);
    arrangeChoiceDialog(this, m_horizontal, m_vertical);
}

// Reads the buttons at the time of the call, so it can be used after the dialog has closed, as
// long as the object exists.
AlignChoice AlignDialog::choice() const {
    return AlignChoice{HorizontalAlign(m_horizontal->checkedIndex()),
                       VerticalAlign(m_vertical->checkedIndex())};
}

} // namespace platform
