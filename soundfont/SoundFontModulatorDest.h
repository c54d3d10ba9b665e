#pragma once
// Where a modulator's output goes: a generator operator, or (bit 15) the
// input of another modulator of the same list.
#include <cstddef>
#include <cstdint>
#include <string>

namespace ostra {

struct SoundFontModulatorDest {
    int32_t packed = 0;

    bool IsModulator() const { return (packed & 0x8000) != 0; }
    int32_t ModulatorIndex() const { return packed & 0x7FFF; }
    int32_t Parameter() const { return packed; }
    std::string ToString() const
    {
        return IsModulator() ? "Mod:" + std::to_string(ModulatorIndex()) : "Gen:" + std::to_string(Parameter());
    }

    friend bool operator==(SoundFontModulatorDest a, SoundFontModulatorDest b) { return a.packed == b.packed; }
};

} // namespace ostra
