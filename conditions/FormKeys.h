#pragma once

#include "platform/components/Event.h"

namespace conditions {

// What a key pressed anywhere on the condition form does.
enum class FormKeyAction {
    None,
    Close,        // Esc
    Help,         // F1
    Lookup,       // F2 on the active control
    Search,       // F3 on the active control
    PreviousPage, // Ctrl+Left
    NextPage,     // Ctrl+Right
    ShowDetails,  // Ctrl+Alt+I: the last calls made for the form
    ModuleFolder, // Ctrl+Alt+V: the module file's folder
};

FormKeyAction FormKeyActionOf(int virtualKey, platform::ShiftState shift);

} // namespace conditions
