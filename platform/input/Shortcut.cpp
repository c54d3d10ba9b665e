/*
 * Keeps two key bindings per shortcut, tests them against key events and turns them into settings,
 * display and tooltip text. The same index in KeyValues and Modifiers makes up one binding, so
 * both are written together. Settings text is split at the plus signs: the last piece is the key,
 * those before it are modifiers. It uses the fixed member names, while display text prefers what
 * the keyboard layout prints, so a saved binding does not depend on the layout.
 */
#include "platform/input/Shortcut.h"

#include <GLFW/glfw3.h>

#include <cctype>

#include "platform/input/ModifierKeysText.h"

namespace ostra {
namespace {

// Empty pieces are dropped: "Ctrl++S" gives "Ctrl" and "S", and "+" gives no pieces. The views
// point into the text, so its characters must outlive them.
std::vector<std::string_view> SplitAtPlus(std::string_view text)
{
    std::vector<std::string_view> pieces;
    size_t start = 0;
    // For "Ctrl+S" start goes 0, 5, 7 and the loop ends at 7 > 6. Setting plus to the size at the
    // last piece is what carries start past the end.
    while (start <= text.size()) {
        size_t plus = text.find('+', start);
        if (plus == std::string_view::npos)
            plus = text.size();
        if (plus > start)
            pieces.push_back(text.substr(start, plus - start));
        start = plus + 1;
    }
    return pieces;
}

ModifierKeys ModifierFromWord(std::string_view word)
{
    if (word == "Ctrl")
        return ModifierKeys::Control;
    if (word == "Shift")
        return ModifierKeys::Shift;
    if (word == "Alt")
        return ModifierKeys::Alt;
    // None adds no bit when the caller ORs it in, so an unknown word has no effect on the binding.
    return ModifierKeys::None;
}

} // namespace

Shortcut::Shortcut(std::string displayName, std::string configName, Keys key, bool allowModifiers)
    : DisplayName(std::move(displayName)), ConfigName(std::move(configName)), AllowModifiers(allowModifiers),
      KeyValues{key, Keys::Unknown}
{
}

Shortcut::Shortcut(std::string displayName, std::string configName, Keys key, ModifierKeys modifiers)
    : DisplayName(std::move(displayName)), ConfigName(std::move(configName)), KeyValues{key, Keys::Unknown},
      Modifiers{modifiers, ModifierKeys::None}
{
}

Shortcut::Shortcut(std::string displayName, std::string configName, Keys key1, Keys key2)
    : DisplayName(std::move(displayName)), ConfigName(std::move(configName)), KeyValues{key1, key2}
{
}

Shortcut::Shortcut(std::string displayName, std::string configName, Keys key1, ModifierKeys modifiers1, Keys key2,
                   ModifierKeys modifiers2)
    : DisplayName(std::move(displayName)), ConfigName(std::move(configName)), KeyValues{key1, key2},
      Modifiers{modifiers1, modifiers2}
{
}

bool Shortcut::FromConfigString(std::optional<std::string_view> text, int index)
{
    // Tested before the index, so a missing text succeeds whatever the index is.
    if (!text)
        return true;
    if (index < 0 || index > 1)
        return false;
    const size_t slot = static_cast<size_t>(index);
    const std::vector<std::string_view> pieces = SplitAtPlus(*text);
    if (pieces.empty()) {
        KeyValues[slot] = Keys::Unknown;
        Modifiers[slot] = ModifierKeys::None;
        return true;
    }
    // Looked up before anything is stored, which is what keeps the old binding on failure. "Ctrl+"
    // leaves the single piece "Ctrl", which is then taken as a key name and refused.
    const std::optional<Keys> key = KeyFromName(pieces.back());
    if (!key)
        return false;
    ModifierKeys modifiers = ModifierKeys::None;
    // Stops before the last piece, which is the key: "Ctrl+Shift+S" reads pieces 0 and 1 here.
    for (size_t i = 0; i + 1 < pieces.size(); ++i)
        modifiers = modifiers | ModifierFromWord(pieces[i]);
    KeyValues[slot] = *key;
    Modifiers[slot] = modifiers;
    return true;
}

std::string Shortcut::ToConfigString(int index) const
{
    // The index is not checked here or in the methods below; it must be 0 or 1.
    const size_t slot = static_cast<size_t>(index);
    std::string text;
    if (HasModifier(Modifiers[slot], ModifierKeys::Control))
        text += "Ctrl+";
    if (HasModifier(Modifiers[slot], ModifierKeys::Shift))
        text += "Shift+";
    if (HasModifier(Modifiers[slot], ModifierKeys::Alt))
        text += "Alt+";
    return text + std::string(KeyName(KeyValues[slot]));
}

void Shortcut::Clear(int index)
{
    KeyValues[static_cast<size_t>(index)] = Keys::Unknown;
    Modifiers[static_cast<size_t>(index)] = ModifierKeys::None;
}

bool Shortcut::Matches(Keys key, ModifierKeys modifiers, int index) const
{
    const size_t slot = static_cast<size_t>(index);
    // Without the Unknown test, an event for an unrecognised key would match an unbound binding.
    // Comparing modifiers for equality keeps Ctrl+S from firing on Ctrl+Shift+S.
    return KeyValues[slot] != Keys::Unknown && KeyValues[slot] == key && Modifiers[slot] == modifiers;
}

bool Shortcut::IsKeyDown(GLFWwindow* window, int index) const
{
    const Keys key = KeyValues[static_cast<size_t>(index)];
    // The tests run left to right, so GLFW is not asked about a null window or about Unknown,
    // which is no valid key for it.
    return window && key != Keys::Unknown && glfwGetKey(window, static_cast<int>(key)) == GLFW_PRESS;
}

std::string Shortcut::GetShortcutKeyString(int index) const
{
    const Keys key = KeyValues[static_cast<size_t>(index)];
    std::string text;
    if (const std::optional<std::string> printed = LayoutKeyName(key); printed && !printed->empty()) {
        text = *printed;
        // The cast matters because toupper is undefined for negative values, which bytes of a
        // non-ASCII name can be where char is signed.
        for (char& c : text)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    } else {
        text = std::string(KeyName(key));
    }
    // A layout may print these keys as control characters, which would be invisible in a menu.
    if (text == "\t")
        return "Tab";
    if (text == "\r")
        return "Enter";
    return text;
}

std::string Shortcut::ToDisplayString(int index) const
{
    // Without this an unbound binding would be shown by the member name "Unknown".
    if (!IsBound(index))
        return {};
    return ModifierKeysToDisplayString(Modifiers[static_cast<size_t>(index)]) + GetShortcutKeyString(index);
}

std::string Shortcut::TooltipString() const
{
    if (!IsBound(0))
        return {};
    return ModifierKeysToTooltipString(Modifiers[0]) + "<" + GetShortcutKeyString(0) + ">";
}

std::string Shortcut::ToString() const { return DisplayName + " " + ToDisplayString(0) + " " + ToDisplayString(1); }

// Makes independent copies in the same order, owned by the caller. The pointers are dereferenced,
// so none may be null.
std::vector<std::unique_ptr<Shortcut>> Shortcut::CloneList(const std::vector<Shortcut*>& shortcuts)
{
    std::vector<std::unique_ptr<Shortcut>> clones;
    clones.reserve(shortcuts.size());
    for (const Shortcut* shortcut : shortcuts)
        clones.push_back(std::make_unique<Shortcut>(*shortcut));
    return clones;
}

} // namespace ostra
