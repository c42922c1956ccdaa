#include "module/ClassVariables.h"

#include <stdexcept>

extern "C" __attribute__((visibility("default"))) TDLLBaseController* GetController() {
    if (!DLLControllerClass)
        throw std::runtime_error(kNoControllerClassError);
    return DLLControllerClass();
}
