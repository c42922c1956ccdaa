// The library's main block, run after every unit initialisation of the module: the controller
// opens the mold-order option form.
#include "module/ClassVariables.h"
#include "vouchers/zeze02/Zeze02OptF.h"

namespace {

TfrmVRBaseOpt* createMoldOrderForm(platform::Component* owner) {
    return new TfrmZeze02(owner);
}

const bool mainBlock = [] {
    frmVRBaseOptClass = &createMoldOrderForm;
    return true;
}();

} // namespace
