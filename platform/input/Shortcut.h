#pragma once
// One named keyboard shortcut with two bindings (key and modifiers); a key
// of Keys::Unknown leaves that binding unbound.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/Keys.h"

struct GLFWwindow;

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
    bool IsShortcutValid(int index) const { return IsBound(index); }
    void Clear(int index);

    // The exact combination: the key, and all four modifier bits.
    bool Matches(Keys key, ModifierKeys modifiers, int index) const;
    bool Matches(Keys key, ModifierKeys modifiers) const { return Matches(key, modifiers, 0) || Matches(key, modifiers, 1); }
    // Any key event with Key() and Modifiers().
    template <typename KeyEvent>
    bool Matches(const KeyEvent& e, int index) const { return Matches(e.Key(), e.Modifiers(), index); }
    template <typename KeyEvent>
    bool Matches(const KeyEvent& e) const { return Matches(e.Key(), e.Modifiers()); }
    // Whether the binding's key is held in the window now; modifiers are not looked at.
    bool IsKeyDown(GLFWwindow* window, int index) const;
    bool IsKeyDown(GLFWwindow* window) const { return IsKeyDown(window, 0) || IsKeyDown(window, 1); }

    // The key as the keyboard layout prints it, upper case, or its member name.
    std::string GetShortcutKeyString(int index) const;
    // "Ctrl+Shift+S"; empty when unbound.
    std::string ToDisplayString(int index) const;
    // The first binding as glyph names: "<Ctrl><S>"; empty when unbound.
    std::string TooltipString() const;
    std::string ToString() const;

    // What the keyboard layout prints for a key, or nothing for keys that
    // print nothing. The program asks GLFW; tests install a fixed layout.
    using KeyNameFunction = std::function<std::optional<std::string>(Keys)>;
    // An empty function restores GLFW's.
    static void SetKeyNameFunction(KeyNameFunction function);
    static std::optional<std::string> LayoutKeyName(Keys key);

    std::unique_ptr<Shortcut> Clone() const { return std::make_unique<Shortcut>(*this); }
    static std::vector<std::unique_ptr<Shortcut>> CloneList(const std::vector<Shortcut*>& shortcuts);

    std::string DisplayName;
    std::string ConfigName;
    bool AllowModifiers = true;
    std::array<Keys, 2> KeyValues{Keys::Unknown, Keys::Unknown};
    std::array<ModifierKeys, 2> Modifiers{ModifierKeys::None, ModifierKeys::None};
};

} // namespace ostra
