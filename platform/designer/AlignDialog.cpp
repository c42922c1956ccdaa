#include "platform/designer/AlignDialog.h"

#include "platform/designer/RadioGroupBox.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace platform {

AlignDialog::AlignDialog(const AlignChoice& choice, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AlignDialog"));
    setWindowTitle(QStringLiteral("Alignment"));
    m_horizontal = new RadioGroupBox(QStringLiteral("Horizontal"), QStringLiteral("Horizontal"),
                                     {QStringLiteral("No change"), QStringLiteral("Left sides"),
                                      QStringLiteral("Centers"), QStringLiteral("Right sides"),
                                      QStringLiteral("Space equally"), QStringLiteral("Center in band")},
                                     int(choice.horizontal), this);
    m_vertical = new RadioGroupBox(QStringLiteral("Vertical"), QStringLiteral("Vertical"),
                                   {QStringLiteral("No change"), QStringLiteral("Tops"),
                                    QStringLiteral("Centers"), QStringLiteral("Bottoms"),
                                    QStringLiteral("Space equally"), QStringLiteral("Center in band")},
                                   int(choice.vertical), this);
    auto* row = new QHBoxLayout;
    row->addWidget(m_horizontal);
    row->addWidget(m_vertical);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
}

AlignChoice AlignDialog::choice() const {
    return AlignChoice{HorizontalAlign(m_horizontal->checkedIndex()),
                       VerticalAlign(m_vertical->checkedIndex())};
}

} // namespace platform
