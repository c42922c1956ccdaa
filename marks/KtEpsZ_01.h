#pragma once

#include "platform/components/Button.h"
#include "platform/components/ComboBox.h"
#include "platform/components/Form.h"
#include "platform/components/Label.h"

namespace marks {

// The data-source dialog: the lead texts of the data fields; picking one closes it with OK.
class TfrmKTEpsZ_01 : public platform::Form {
    Q_OBJECT
public:
    explicit TfrmKTEpsZ_01(platform::Component* owner);

    platform::Label* lblDataField;
    platform::ComboBox* cboDataField;
    platform::Button* btnOk;
    platform::Button* btnCancel;
};

} // namespace marks
