#pragma once
// One preset or instrument header of a bank, and one generator record.
#include <cstddef>
#include <cstdint>
#include <string>

namespace ostra {

struct SoundFontRegionInfo {
    std::string Name;
    int32_t Preset = 0; // preset headers only
    int32_t Bank = 0;   // preset headers only
    int64_t Offset = 0;
    int32_t FirstZoneIndex = 0;
    int32_t OriginalIndex = 0;

    std::string ToString() const { return std::to_string(Bank) + ":" + std::to_string(Preset) + " " + Name; }
};

struct SoundFontParameterInfo {
    int32_t Type = 0;
    int32_t Amount = 0;
};

} // namespace ostra
