/*
 * Describes a key event by key, modifiers and scancode, with a mark for handlers that used it. No
 * field tells a press from a release.
 */
#pragma once
// One key press, repeat or release.
#include "platform/input/Keys.h"

namespace ostra {

class KeyEventArgs {
public:
    // The repeat flag comes before the scancode. A bool and an int convert silently, so swapped
    // arguments would still compile.
    KeyEventArgs(Keys k, ModifierKeys mods, bool rep, int scan) : key(k), modifiers(mods), scancode(scan), repeat(rep) {}

    Keys Key() const { return key; }
    ModifierKeys Modifiers() const { return modifiers; }
    int Scancode() const { return scancode; }
    bool IsRepeat() const { return repeat; }
    bool Handled() const { return handled; }
    bool Shift() const { return HasModifier(modifiers, ModifierKeys::Shift); }
    bool Control() const { return HasModifier(modifiers, ModifierKeys::Control); }
    bool Alt() const { return HasModifier(modifiers, ModifierKeys::Alt); }
    bool Super() const { return HasModifier(modifiers, ModifierKeys::Super); }
    void MarkHandled() { handled = true; }

    Keys key;
    ModifierKeys modifiers;
    int scancode;
    bool repeat;
    bool handled = false;
};

} // namespace ostra
