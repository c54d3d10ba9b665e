#pragma once
// The text forms of a set of modifier keys: tooltip glyph names, the form
// shown to the user and the settings-file form. Super has no text form.
#include <span>
#include <string>
#include <string_view>

#include "platform/input/Keys.h"

namespace ostra {

// "<Ctrl>", "<Shift>", "<Alt>", no separators.
std::string ModifierKeysToTooltipString(ModifierKeys mods);
// "Ctrl+", "Shift+", "Alt+".
std::string ModifierKeysToDisplayString(ModifierKeys mods);
std::string ModifierKeysToConfigString(ModifierKeys mods);
// Exact, case-sensitive "Ctrl", "Shift" and "Alt"; anything else is ignored.
ModifierKeys ModifierKeysFromConfigString(std::span<const std::string_view> parts);

} // namespace ostra
