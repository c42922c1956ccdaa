#pragma once

#include "platform/components/Button.h"
#include "platform/components/ComboBox.h"
#include "platform/components/Form.h"
#include "platform/components/Label.h"

namespace marks {

// The text dialog: a sorted list of fixed texts to pick from or a text to type.
class TfrmKTEpsX_01 : public platform::Form {
    Q_OBJECT
public:
    explicit TfrmKTEpsX_01(platform::Component* owner);

    platform::Label* lblPrompt;
    platform::ComboBox* cboInputCaption;
    platform::Button* btnOk;
    platform::Button* btnCancel;
};

} // namespace marks
