#include "module/ClassVariables.h"

#include <QtGlobal>

#include <exception>

// The module's C boundary: no exception crosses it. A failure answers no controller and says why
// on the process's log.
extern "C" __attribute__((visibility("default"))) TDLLBaseController* GetController() {
    if (!DLLControllerClass) {
        qCritical("%s", kNoControllerClassError);
        return nullptr;
    }
    try {
        return DLLControllerClass();
    } catch (const std::exception& e) {
        qCritical("NRV DLL Internal Error :\rGetController: %s", e.what());
        return nullptr;
    }
}
