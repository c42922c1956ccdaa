#pragma once

#include <QGroupBox>
#include <QList>
#include <QStringList>

class QDialog;
class QRadioButton;

namespace platform {

// A titled column of radio buttons, named prefix + index, one of them checked.
class RadioGroupBox : public QGroupBox {
    Q_OBJECT
public:
    RadioGroupBox(const QString& title, const QString& prefix, const QStringList& captions, int checked,
                  QWidget* parent);
    int checkedIndex() const;
    QRadioButton* button(int index) const { return m_buttons.value(index); }

private:
    QList<QRadioButton*> m_buttons;
};

// Lays a choice dialog out: the two groups side by side over OK and Cancel.
void arrangeChoiceDialog(QDialog* dialog, QWidget* first, QWidget* second);

} // namespace platform
