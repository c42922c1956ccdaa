#pragma once

#include "controls/GSpdBtn.h"

#include <QPointer>

namespace platform {
class Form;
}

namespace controls {

// The window message of a lookup request: the form opens the lookup window for the control in
// the message's long parameter, as for the F2 key on it.
constexpr int WM_LOOKUPREQUEST = 0x0400 + 10;

// Sends the lookup request for `target` to the form that owns it (or shows it). False when no
// form was found.
bool sendLookupRequest(platform::Control* target);
// The form a control belongs to: the first form among its owners, else the form it is drawn on.
platform::Form* ownerFormOf(platform::Control* c);

// A picture button bound to an edit: it sits right of the edit and asks the form for the edit's
// lookup window when pressed.
class TF2Button : public TGSpeedButton {
    Q_OBJECT
public:
    explicit TF2Button(platform::Component* owner);

    bool autoAlign() const { return m_autoAlign; }
    void setAutoAlign(bool on);
    platform::Control* f2Control() const { return m_f2Control; }
    void setF2Control(platform::Control* c);
    int gap() const { return m_gap; }
    void setGap(int pixels);

    // Puts the button next to its control (only with AutoAlign and a control).
    void align();

    static const platform::PropertyTable& staticProperties();
    const platform::PropertyTable& properties() const override { return staticProperties(); }

private:
    void clicked();

    bool m_autoAlign = true;
    QPointer<platform::Control> m_f2Control;
    quint8 m_gap = 2;
};

QString duplicateF2ButtonText();

} // namespace controls
