/*
 * Builds a titled column of radio buttons and arranges two such groups in a dialog. The caption
 * order fixes each button's index, which also ends its object name and is the answer read back.
 */
#include "platform/designer/RadioGroupBox.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

namespace platform {

RadioGroupBox::RadioGroupBox(const QString& title, const QString& prefix, const QStringList& captions,
                             int checked, QWidget* parent)
    : QGroupBox(title, parent) {
    auto* layout = new QVBoxLayout(this);
    for (int i = 0; i < captions.size(); ++i) {
        auto* b = new QRadioButton(captions[i], this);
        b->setObjectName(prefix + QString::number(i));
        b->setChecked(i == checked);
        layout->addWidget(b);
        m_buttons << b;
    }
}

// Gives 0 when no button is checked, so an empty group, or one built with checked at -1, reads as
// its first choice.
int RadioGroupBox::checkedIndex() const {
    for (int i = 0; i < m_buttons.size(); ++i) {
        if (m_buttons[i]->isChecked())
            return i;
    }
    return 0;
}

// The dialog must have no layout yet; the new one makes both groups the dialog's children.
void arrangeChoiceDialog(QDialog* dialog, QWidget* first, QWidget* second) {
    auto* row = new QHBoxLayout;
    row->addWidget(first);
    row->addWidget(second);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(dialog);
    layout->addLayout(row);
    layout->addWidget(buttons);
}

} // namespace platform
