#include "platform/input/Shortcut.h"

namespace ostra {
namespace {

std::vector<std::string_view> SplitAtPlus(std::string_view text)
{
    std::vector<std::string_view> pieces;
    size_t start = 0;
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
    const std::optional<Keys> key = KeyFromName(pieces.back());
    if (!key)
        return false;
    ModifierKeys modifiers = ModifierKeys::None;
    for (size_t i = 0; i + 1 < pieces.size(); ++i)
        modifiers = modifiers | ModifierFromWord(pieces[i]);
    KeyValues[slot] = *key;
    Modifiers[slot] = modifiers;
    return true;
}

std::string Shortcut::ToConfigString(int index) const
{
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

std::vector<std::unique_ptr<Shortcut>> Shortcut::CloneList(const std::vector<Shortcut*>& shortcuts)
{
    std::vector<std::unique_ptr<Shortcut>> clones;
    clones.reserve(shortcuts.size());
    for (const Shortcut* shortcut : shortcuts)
        clones.push_back(std::make_unique<Shortcut>(*shortcut));
    return clones;
}

} // namespace ostra
