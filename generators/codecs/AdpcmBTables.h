#pragma once
// Constants of the YM2610 ADPCM-B unit: Yamaha's delta-T ADPCM with an
// adaptive step and a saturating 16-bit accumulator.
#include <array>
#include <cstdint>

namespace ostra {

// Step scale (in 64ths) by the whole 4-bit code; the sign bit does not matter.
inline constexpr std::array<int16_t, 16> AdpcmBSteps{
    57, 57, 57, 57, 77, 102, 128, 153,
    57, 57, 57, 57, 77, 102, 128, 153};

inline constexpr int32_t AdpcmBStepMin = 127;
inline constexpr int32_t AdpcmBStepMax = 24576;
inline constexpr int32_t AdpcmBAccumulatorMin = -32768;
inline constexpr int32_t AdpcmBAccumulatorMax = 32767;

// Largest block the sample memory can hold (1048560 samples).
inline constexpr int32_t MaxAdpcmBSampleSizeBytes = 524280;

} // namespace ostra
