/*
 * Translates key codes and modifier flags between Qt and the VK_ and ShiftState forms. Both key
 * functions search the kKeys table first, then shift the function keys by their offset, and let
 * other codes through with little or no change.
 */
#include "platform/components/VirtualKeys.h"

namespace platform {

namespace {
struct KeyPair {
    int qt;
    int vk;
};
// The order matters for qtKeyFromVirtual, which takes the first match: VK_TAB becomes Key_Tab
// rather than Key_Backtab, and VK_RETURN becomes Key_Return rather than Key_Enter.
constexpr KeyPair kKeys[] = {
    {Qt::Key_Backspace, VK_BACK},  {Qt::Key_Tab, VK_TAB},       {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Return, VK_RETURN},   {Qt::Key_Enter, VK_RETURN},  {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU},      {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, VK_SPACE},     {Qt::Key_PageUp, VK_PRIOR},  {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},         {Qt::Key_Home, VK_HOME},     {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},           {Qt::Key_Right, VK_RIGHT},   {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Insert, VK_INSERT},   {Qt::Key_Delete, VK_DELETE},
};
} // namespace

int virtualKeyFromQt(int qtKey) {
    for (const KeyPair& k : kKeys)
        if (k.qt == qtKey)
            return k.vk;
    // Function keys are numbered in sequence on both sides, so Key_F5 becomes VK_F1 + 4.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return VK_F1 + (qtKey - Qt::Key_F1);
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
        return qtKey; // same codes as ASCII digits and capitals
    // Drops the high bits, among them the one Qt sets for keys that have no character.
    return qtKey & 0xFFFF;
}

int qtKeyFromVirtual(int vk) {
    for (const KeyPair& k : kKeys)
        if (k.vk == vk)
            return k.qt;
    if (vk >= VK_F1 && vk <= VK_F12)
        return Qt::Key_F1 + (vk - VK_F1);
    // Digits and capital letters have the same code on both sides.
    return vk;
}

// Other modifiers, such as the keypad flag, are dropped, so qtFromShift cannot bring them back.
ShiftState shiftFromQt(Qt::KeyboardModifiers mods) {
    ShiftState s = 0;
    if (mods & Qt::ShiftModifier)
        s |= int(ShiftFlag::Shift);
    if (mods & Qt::AltModifier)
        s |= int(ShiftFlag::Alt);
    if (mods & Qt::ControlModifier)
        s |= int(ShiftFlag::Ctrl);
    return s;
}

Qt::KeyboardModifiers qtFromShift(ShiftState shift) {
    Qt::KeyboardModifiers m;
    if (shift & int(ShiftFlag::Shift))
        m |= Qt::ShiftModifier;
    if (shift & int(ShiftFlag::Alt))
        m |= Qt::AltModifier;
    if (shift & int(ShiftFlag::Ctrl))
        m |= Qt::ControlModifier;
    return m;
}

} // namespace platform
