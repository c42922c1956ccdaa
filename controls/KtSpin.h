#pragma once

#include "platform/components/SpinEdit.h"

namespace controls {

// A spin edit that drops a sign typed after the first character and reports no change for an
// empty text.
class TKtSpinEdit : public platform::SpinEdit {
    Q_OBJECT
public:
    explicit TKtSpinEdit(platform::Component* owner);

    static const platform::PropertyTable& staticProperties();
    const platform::PropertyTable& properties() const override { return staticProperties(); }

protected:
    void textChanged() override;
};

} // namespace controls
