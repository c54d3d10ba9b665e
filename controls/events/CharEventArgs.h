/*
 * Pairs a typed character with the modifier keys held, and lets a handler flag it as used through
 * MarkHandled.
 */
#pragma once
// One typed character (16 bits, as the window truncates code points).
#include <cstdint>

#include "platform/input/Keys.h"

namespace ostra {

class CharEventArgs {
public:
    // A code point above 0xFFFF does not survive the truncation: 0x1F600 would arrive here as
    // 0xF600.
    CharEventArgs(char16_t c, ModifierKeys mods) : chr(c), modifiers(mods) {}

    char16_t Char() const { return chr; }
    ModifierKeys Modifiers() const { return modifiers; }
    bool Handled() const { return handled; }
    bool Shift() const { return HasModifier(modifiers, ModifierKeys::Shift); }
    bool Control() const { return HasModifier(modifiers, ModifierKeys::Control); }
    bool Alt() const { return HasModifier(modifiers, ModifierKeys::Alt); }
    bool Super() const { return HasModifier(modifiers, ModifierKeys::Super); }
    void MarkHandled() { handled = true; }

    char16_t chr;
    bool handled = false;
    ModifierKeys modifiers;
};

} // namespace ostra
