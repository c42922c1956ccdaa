#pragma once

#include "conversion/KTForm.h"

namespace platform {
class Button;
class Label;
class ProgressBar;
} // namespace platform

// Progress of converting pages to pictures, with a Cancel button that asks the layout owning the
// window to stop after the page it is converting.
class TfrmVRConvPic : public conversion::TKTForm {
    Q_OBJECT
public:
    explicit TfrmVRConvPic(platform::Component* owner);

    platform::ProgressBar* ProgressBar;
    platform::Label* Label1;
    platform::Label* lblState;
    platform::Button* btnCancel;

    static const platform::PropertyTable& staticProperties();
    const platform::PropertyTable& properties() const override { return staticProperties(); }

protected:
    void btnCancelClick(platform::Component* sender);
};
