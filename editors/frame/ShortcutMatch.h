#pragma once
// Whether a key event is one of a shortcut's two bindings: the key, and the
// modifiers exactly (Ctrl, Shift and Alt; a shortcut that allows modifiers
// also matches with any held).
#include "controls/events/KeyEventArgs.h"
#include "platform/input/Shortcut.h"

namespace ostra {

inline bool ShortcutMatches(const Shortcut& shortcut, const KeyEventArgs& e)
{
    for (int i = 0; i < 2; ++i) {
        if (!shortcut.IsBound(i) || shortcut.KeyValues[size_t(i)] != e.Key())
            continue;
        if (shortcut.Modifiers[size_t(i)] == ModifierKeys::None && shortcut.AllowModifiers)
            return true;
        const auto relevant = [](ModifierKeys m) {
            return int(m) & (int(ModifierKeys::Control) | int(ModifierKeys::Shift) | int(ModifierKeys::Alt));
        };
        if (relevant(shortcut.Modifiers[size_t(i)]) == relevant(e.Modifiers()))
            return true;
    }
    return false;
}

} // namespace ostra
