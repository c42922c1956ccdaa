#pragma once

#include "platform/components/Event.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

namespace platform {

class Form;

// The desktop as the forms see it: the fonts it offers, its resolution and the form that is active.
class Screen : public QObject {
    Q_OBJECT
public:
    static Screen& instance();

    // Installed font families, sorted without regard to case.
    QStringList fonts() const;
    // Logical pixels per inch of the primary screen (96 when there is none).
    int pixelsPerInch() const;

    // The form whose window is active, or null.
    Form* activeForm() const { return m_activeForm; }
    // Runs whenever another form (or none) becomes active; the sender is the new active form.
    // A form that hooks it keeps the previous handler and puts it back when it goes.
    NotifyEvent OnActiveFormChange;

private:
    Screen();
    void activeWindowChanged();

    QPointer<Form> m_activeForm;
};

} // namespace platform
