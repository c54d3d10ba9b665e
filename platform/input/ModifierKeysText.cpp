/*
 * Turns a set of modifier bits into text and back. The three writers share one composer and differ
 * only in the words they pass, so Ctrl, Shift, Alt come out in the same order everywhere. The
 * reader ORs the words together, so their order and repeats do not matter.
 */
#include "platform/input/ModifierKeysText.h"

namespace ostra {

namespace {

// Control and Alt together with "Ctrl+", "Shift+", "Alt+" give "Ctrl+Alt+"; None gives an empty
// string.
std::string Compose(ModifierKeys mods, const char* ctrl, const char* shift, const char* alt)
{
    std::string text;
    if (HasModifier(mods, ModifierKeys::Control))
        text += ctrl;
    if (HasModifier(mods, ModifierKeys::Shift))
        text += shift;
    if (HasModifier(mods, ModifierKeys::Alt))
        text += alt;
    return text;
}

} // namespace

std::string ModifierKeysToTooltipString(ModifierKeys mods) { return Compose(mods, "<Ctrl>", "<Shift>", "<Alt>"); }
std::string ModifierKeysToDisplayString(ModifierKeys mods) { return Compose(mods, "Ctrl+", "Shift+", "Alt+"); }
std::string ModifierKeysToConfigString(ModifierKeys mods) { return Compose(mods, "Ctrl+", "Shift+", "Alt+"); }

ModifierKeys ModifierKeysFromConfigString(std::span<const std::string_view> parts)
{
    ModifierKeys mods = ModifierKeys::None;
    for (std::string_view part : parts) {
        if (part == "Ctrl")
            mods = mods | ModifierKeys::Control;
        else if (part == "Shift")
            mods = mods | ModifierKeys::Shift;
        else if (part == "Alt")
            mods = mods | ModifierKeys::Alt;
    }
    return mods;
}

} // namespace ostra
