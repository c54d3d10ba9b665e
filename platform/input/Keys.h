#pragma once
// Key codes (the GLFW numbering) and modifier bits. The member names are the
// spelling of keys in the settings file.
#include <optional>
#include <string>
#include <string_view>

namespace ostra {

enum class Keys : int {
    Unknown = -1,
    Space = 32,
    Apostrophe = 39,
    Comma = 44,
    Minus = 45,
    Period = 46,
    Slash = 47,
    D0 = 48, D1, D2, D3, D4, D5, D6, D7, D8, D9,
    SemiColon = 59,
    Equal = 61,
    A = 65, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    LeftBracket = 91,
    BackSlash = 92,
    RightBracket = 93,
    Escape = 256,
    Enter = 257,
    Tab = 258,
    Backspace = 259,
    Insert = 260,
    Delete = 261,
    Right = 262,
    Left = 263,
    Down = 264,
    Up = 265,
    PageUp = 266,
    PageDown = 267,
    Home = 268,
    End = 269,
    CapsLock = 280,
    ScrollLock = 281,
    NumLock = 282,
    PrintScreen = 283,
    Pause = 284,
    F1 = 290, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, F13, F14, F15, F16, F17, F18, F19, F20, F21, F22,
    F23, F24, F25,
    KeypadD0 = 320, KeypadD1, KeypadD2, KeypadD3, KeypadD4, KeypadD5, KeypadD6, KeypadD7, KeypadD8, KeypadD9,
    KeypadDecimal = 330,
    KeypadDivide = 331,
    KeypadMultiply = 332,
    KeypadSubtract = 333,
    KeypadAdd = 334,
    KeypadEnter = 335,
    KeypadEqual = 336,
    LeftShift = 340,
    LeftControl = 341,
    LeftAlt = 342,
    LeftSuper = 343,
    RightShift = 344,
    RightControl = 345,
    RightAlt = 346,
    RightSuper = 347,
    Menu = 348,
};

enum class ModifierKeys : int { None = 0, Shift = 1, Control = 2, Alt = 4, Super = 8 };

constexpr ModifierKeys operator|(ModifierKeys a, ModifierKeys b)
{
    return static_cast<ModifierKeys>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasModifier(ModifierKeys set, ModifierKeys bit)
{
    return (static_cast<int>(set) & static_cast<int>(bit)) != 0;
}

// The member name of a key ("Unknown" for codes that are no member).
std::string_view KeyName(Keys key);
// The key a member name stands for (exact spelling), or nothing. The keypad
// digits are also read under their older names "Keypad0".."Keypad9".
std::optional<Keys> KeyFromName(std::string_view name);

} // namespace ostra
