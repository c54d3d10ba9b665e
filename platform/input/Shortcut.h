#pragma once
// One named keyboard shortcut with two bindings (key and modifiers); a key
// of Keys::Unknown leaves that binding unbound.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/Keys.h"

namespace ostra {

class Shortcut {
public:
    // Binding 1 = the key alone, binding 2 unbound.
    Shortcut(std::string displayName, std::string configName, Keys key, bool allowModifiers = true);
    // Binding 1 = the key with the modifiers, binding 2 unbound.
    Shortcut(std::string displayName, std::string configName, Keys key, ModifierKeys modifiers);
    // Two bindings without modifiers.
    Shortcut(std::string displayName, std::string configName, Keys key1, Keys key2);
    Shortcut(std::string displayName, std::string configName, Keys key1, ModifierKeys modifiers1, Keys key2,
             ModifierKeys modifiers2);

    // Applies one binding as the settings file writes it ("Ctrl+Shift+S").
    // A missing text changes nothing; a text with no pieces unbinds. A key
    // name that is no member of Keys leaves the binding as it was and gives
    // false, so a hand-edited file cannot stop the program.
    bool FromConfigString(std::optional<std::string_view> text, int index);
    // "Ctrl+", "Shift+", "Alt+" as set, then the key name ("Unknown" when unbound).
    std::string ToConfigString(int index) const;

    bool IsBound(int index) const { return KeyValues[static_cast<size_t>(index)] != Keys::Unknown; }

    static std::vector<std::unique_ptr<Shortcut>> CloneList(const std::vector<Shortcut*>& shortcuts);

    std::string DisplayName;
    std::string ConfigName;
    bool AllowModifiers = true;
    std::array<Keys, 2> KeyValues{Keys::Unknown, Keys::Unknown};
    std::array<ModifierKeys, 2> Modifiers{ModifierKeys::None, ModifierKeys::None};
};

} // namespace ostra
