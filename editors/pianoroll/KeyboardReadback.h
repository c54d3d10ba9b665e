#pragma once
// What the keyboards read back from the application to draw themselves:
// the keys held from the user interface and the computer-key texts.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "render/types/Color.h"

namespace ostra {

class Instrument;

struct HeldKeys {
    std::array<int32_t, 12> notes{};
    int32_t count = 0;
    bool Contains(int32_t noteValue) const;
};

HeldKeys ReadHeldKeys();
// None while the computer-keyboard piano is off or the key has no text.
std::optional<std::string> ComputerKeyText(int32_t noteValue);
bool ComputerKeyTextsShown();
// One colour per note value; false when the instrument gives none.
bool ReadKeyColors(const Instrument* instrument, std::span<Color, 120> colors);

} // namespace ostra
