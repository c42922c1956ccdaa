/*
 * Maps a virtual key and its modifiers to a form action without carrying it out, so the caller
 * decides what happens next.
 */
#include "conditions/FormKeys.h"

#include "platform/components/VirtualKeys.h"

namespace conditions {

FormKeyAction FormKeyActionOf(int key, platform::ShiftState shift) {
    using namespace platform;
    // Shift itself is not examined, so Ctrl+Shift+Left still turns the page.
    const bool ctrl = shift & int(ShiftFlag::Ctrl);
    const bool alt = shift & int(ShiftFlag::Alt);
    switch (key) {
    // Esc and the function keys match whatever modifiers are held.
    case VK_ESCAPE:
        return FormKeyAction::Close;
    case VK_F1:
        return FormKeyAction::Help;
    case VK_F2:
        return FormKeyAction::Lookup;
    case VK_F3:
        return FormKeyAction::Search;
    case VK_LEFT:
        return ctrl && !alt ? FormKeyAction::PreviousPage : FormKeyAction::None;
    case VK_RIGHT:
        return ctrl && !alt ? FormKeyAction::NextPage : FormKeyAction::None;
    // Virtual key codes of letters are the upper-case characters, with or without Shift.
    case 'I':
        return ctrl && alt ? FormKeyAction::ShowDetails : FormKeyAction::None;
    case 'V':
        return ctrl && alt ? FormKeyAction::ModuleFolder : FormKeyAction::None;
    default:
        return FormKeyAction::None;
    }
}

} // namespace conditions
