#pragma once

#include "conversion/KTForm.h"

namespace platform {
class Button;
class Label;
class Panel;
class ProgressBar;
} // namespace platform

// Progress of a fax run: the receiver, which of the receivers it is, and the pages handed to the
// fax server so far. Cancel asks the layout owning the window to stop after the page it is at, and
// stops a hand-over that is under way.
class TfrmVRSendOut : public conversion::TKTForm {
    Q_OBJECT
public:
    explicit TfrmVRSendOut(platform::Component* owner);

    platform::ProgressBar* ProgressBar1;
    platform::Label* Label2;
    platform::Panel* txtReceiver;
    platform::Panel* txtReceiveCnt;
    platform::Label* Label1;
    platform::Panel* txtPageCnt;
    platform::Button* btnCancel;

    static const platform::PropertyTable& staticProperties();
    const platform::PropertyTable& properties() const override { return staticProperties(); }

protected:
    void btnCancelClick(platform::Component* sender);
};
