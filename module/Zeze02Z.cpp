// The library's main block: runs after every unit initialisation of the module.
#include "module/ClassVariables.h"

namespace {
// The mold-order option form is assigned here once it is part of the module; until then the
// controller reports the unassigned class when asked to open a form.
const bool mainBlock = [] { return frmVRBaseOptClass == nullptr; }();
} // namespace
