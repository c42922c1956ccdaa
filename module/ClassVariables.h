#pragma once

#include "module/DLLBaseCtrller.h"

namespace platform {
class Component;
}
class TfrmVRBaseOpt;

// Module-wide class variables, set once at start-up and read-only afterwards.
using TDLLControllerClass = TDLLBaseController* (*)();
using TfrmVRBaseOptClass = TfrmVRBaseOpt* (*)(platform::Component* owner);

extern TDLLControllerClass DLLControllerClass;
extern TfrmVRBaseOptClass frmVRBaseOptClass;

// The failure texts of an unassigned class variable, as the host shows them.
extern const char* const kNoControllerClassError;
extern const char* const kNoOptionFormClassError;
