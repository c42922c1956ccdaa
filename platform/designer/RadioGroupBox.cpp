#include "platform/designer/RadioGroupBox.h"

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

int RadioGroupBox::checkedIndex() const {
    for (int i = 0; i < m_buttons.size(); ++i) {
        if (m_buttons[i]->isChecked())
            return i;
    }
    return 0;
}

} // namespace platform
