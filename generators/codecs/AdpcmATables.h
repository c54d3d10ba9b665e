#pragma once
// Constants of the YM2610 ADPCM-A unit: the 4-bit OKI-style ADPCM with a
// 12-bit accumulator that wraps around instead of saturating.
#include <array>
#include <cstdint>

namespace ostra {

// Step size by step index.
inline constexpr std::array<int16_t, 49> AdpcmASteps{
    16,  17,  19,  21,  23,  25,  28,  31,  34,  37,  41,  45,   50,   55,   60,   66,   73,
    80,  88,  97,  107, 118, 130, 143, 157, 173, 190, 209, 230,  253,  279,  307,  337,  371,
    408, 449, 494, 544, 598, 658, 724, 796, 876, 963, 1060, 1166, 1282, 1411, 1552};

// Step index change by code magnitude (code & 7).
inline constexpr std::array<int8_t, 8> AdpcmAStepInc{-1, -1, -1, -1, 2, 5, 7, 9};

inline constexpr int32_t AdpcmAMaxStepIndex = static_cast<int32_t>(AdpcmASteps.size()) - 1;
inline constexpr int32_t AdpcmAAccumulatorMin = -2048;
inline constexpr int32_t AdpcmAAccumulatorMax = 2047;

// The chip plays ADPCM-A at one fixed rate.
inline constexpr float AdpcmASampleRate = 18518.52f;

// Largest block the sample memory of one voice can hold (1048560 samples).
inline constexpr int32_t MaxAdpcmASampleSizeBytes = 524280;

} // namespace ostra
