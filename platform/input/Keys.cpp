/*
 * Translates between key codes and their names with one table that serves both directions. Each
 * lookup is a linear search that stops at the first match, and reading a name has an extra step
 * for an older spelling of the keypad digits.
 */
#include "platform/input/Keys.h"

#include <array>
#include <utility>

namespace ostra {
namespace {

// A key needs a row here to be written and read back by name. Names are stored in settings files,
// so renaming one makes its saved entries unreadable unless KeyFromName also accepts the old
// spelling.
constexpr std::pair<Keys, std::string_view> kKeyNames[] = {
    {Keys::Unknown, "Unknown"},
    {Keys::Space, "Space"},
    {Keys::Apostrophe, "Apostrophe"},
    {Keys::Comma, "Comma"},
    {Keys::Minus, "Minus"},
    {Keys::Period, "Period"},
    {Keys::Slash, "Slash"},
    {Keys::D0, "D0"},
    {Keys::D1, "D1"},
    {Keys::D2, "D2"},
    {Keys::D3, "D3"},
    {Keys::D4, "D4"},
    {Keys::D5, "D5"},
    {Keys::D6, "D6"},
    {Keys::D7, "D7"},
    {Keys::D8, "D8"},
    {Keys::D9, "D9"},
    {Keys::SemiColon, "SemiColon"},
    {Keys::Equal, "Equal"},
    {Keys::A, "A"},
    {Keys::B, "B"},
    {Keys::C, "C"},
    {Keys::D, "D"},
    {Keys::E, "E"},
    {Keys::F, "F"},
    {Keys::G, "G"},
    {Keys::H, "H"},
    {Keys::I, "I"},
    {Keys::J, "J"},
    {Keys::K, "K"},
    {Keys::L, "L"},
    {Keys::M, "M"},
    {Keys::N, "N"},
    {Keys::O, "O"},
    {Keys::P, "P"},
    {Keys::Q, "Q"},
    {Keys::R, "R"},
    {Keys::S, "S"},
    {Keys::T, "T"},
    {Keys::U, "U"},
    {Keys::V, "V"},
    {Keys::W, "W"},
    {Keys::X, "X"},
    {Keys::Y, "Y"},
    {Keys::Z, "Z"},
    {Keys::LeftBracket, "LeftBracket"},
    {Keys::BackSlash, "BackSlash"},
    {Keys::RightBracket, "RightBracket"},
    {Keys::Escape, "Escape"},
    {Keys::Enter, "Enter"},
    {Keys::Tab, "Tab"},
    {Keys::Backspace, "Backspace"},
    {Keys::Insert, "Insert"},
    {Keys::Delete, "Delete"},
    {Keys::Right, "Right"},
    {Keys::Left, "Left"},
    {Keys::Down, "Down"},
    {Keys::Up, "Up"},
    {Keys::PageUp, "PageUp"},
    {Keys::PageDown, "PageDown"},
    {Keys::Home, "Home"},
    {Keys::End, "End"},
    {Keys::CapsLock, "CapsLock"},
    {Keys::ScrollLock, "ScrollLock"},
    {Keys::NumLock, "NumLock"},
    {Keys::PrintScreen, "PrintScreen"},
    {Keys::Pause, "Pause"},
    {Keys::F1, "F1"},
    {Keys::F2, "F2"},
    {Keys::F3, "F3"},
    {Keys::F4, "F4"},
    {Keys::F5, "F5"},
    {Keys::F6, "F6"},
    {Keys::F7, "F7"},
    {Keys::F8, "F8"},
    {Keys::F9, "F9"},
    {Keys::F10, "F10"},
    {Keys::F11, "F11"},
    {Keys::F12, "F12"},
    {Keys::F13, "F13"},
    {Keys::F14, "F14"},
    {Keys::F15, "F15"},
    {Keys::F16, "F16"},
    {Keys::F17, "F17"},
    {Keys::F18, "F18"},
    {Keys::F19, "F19"},
    {Keys::F20, "F20"},
    {Keys::F21, "F21"},
    {Keys::F22, "F22"},
    {Keys::F23, "F23"},
    {Keys::F24, "F24"},
    {Keys::F25, "F25"},
    {Keys::KeypadD0, "KeypadD0"},
    {Keys::KeypadD1, "KeypadD1"},
    {Keys::KeypadD2, "KeypadD2"},
    {Keys::KeypadD3, "KeypadD3"},
    {Keys::KeypadD4, "KeypadD4"},
    {Keys::KeypadD5, "KeypadD5"},
    {Keys::KeypadD6, "KeypadD6"},
    {Keys::KeypadD7, "KeypadD7"},
    {Keys::KeypadD8, "KeypadD8"},
    {Keys::KeypadD9, "KeypadD9"},
    {Keys::KeypadDecimal, "KeypadDecimal"},
    {Keys::KeypadDivide, "KeypadDivide"},
    {Keys::KeypadMultiply, "KeypadMultiply"},
    {Keys::KeypadSubtract, "KeypadSubtract"},
    {Keys::KeypadAdd, "KeypadAdd"},
    {Keys::KeypadEnter, "KeypadEnter"},
    {Keys::KeypadEqual, "KeypadEqual"},
    {Keys::LeftShift, "LeftShift"},
    {Keys::LeftControl, "LeftControl"},
    {Keys::LeftAlt, "LeftAlt"},
    {Keys::LeftSuper, "LeftSuper"},
    {Keys::RightShift, "RightShift"},
    {Keys::RightControl, "RightControl"},
    {Keys::RightAlt, "RightAlt"},
    {Keys::RightSuper, "RightSuper"},
    {Keys::Menu, "Menu"},
};

} // namespace

// The returned view points to a string literal, so it stays valid for the whole run and needs no
// copy.
std::string_view KeyName(Keys key)
{
    for (const auto& [code, name] : kKeyNames)
        if (code == key)
            return name;
    // A code without a row shares the name of Keys::Unknown, so passing the result to KeyFromName
    // gives Keys::Unknown, not the original code.
    return "Unknown";
}

// The match is exact, including case. The text "Unknown" gives a filled result holding
// Keys::Unknown, while an unmatched name gives an empty one, so callers can tell the two apart.
std::optional<Keys> KeyFromName(std::string_view name)
{
    for (const auto& [code, keyName] : kKeyNames)
        if (keyName == name)
            return code;
    // Settings files written before the keypad digits got their member names.
    constexpr std::string_view oldKeypadPrefix = "Keypad";
    // The length test comes first, so back() is not called on an empty name. "Keypad7" has the
    // required 7 characters and gives KeypadD0 + 7, which relies on the keypad digits having
    // consecutive codes in Keys. The newer "KeypadD7" has 8 characters and was already found in
    // the table.
    if (name.size() == oldKeypadPrefix.size() + 1 && name.starts_with(oldKeypadPrefix) && name.back() >= '0' &&
        name.back() <= '9')
        return static_cast<Keys>(static_cast<int>(Keys::KeypadD0) + (name.back() - '0'));
    return std::nullopt;
}

} // namespace ostra
