/*
 * Turns 4-bit ADPCM codes into signed 12-bit samples. Each result depends on the accumulator and
 * step index left by earlier codes, so a stream must be decoded in order.
 */
#include "dsp/AdpcmA.h"

#include <algorithm>
#include <array>

namespace oc {

namespace {

constexpr std::array<int, 49> AdpcmASteps = {
    16, 17, 19, 21, 23, 25, 28, 31, 34, 37, 41, 45, 50, 55, 60, 66, 73,
    80, 88, 97, 107, 118, 130, 143, 157, 173, 190, 209, 230, 253, 279, 307, 337,
    371, 408, 449, 494, 544, 598, 658, 724, 796, 876, 963, 1060, 1166, 1282, 1411, 1552};

constexpr std::array<int, 8> AdpcmAStepInc = {-1, -1, -1, -1, 2, 5, 7, 9};

// The accumulator is 12 bits wide on the chip and wraps instead of saturating.
int16_t WrapTo12Bits(int value)
{
    // Bit 11 is the sign: 2047 + 30 = 2077 wraps to -2019.
    int low = value & 0x0FFF;
    return static_cast<int16_t>(low >= 0x800 ? low - 0x1000 : low);
}

} // namespace

int16_t AdpcmADecoder::Decode(uint8_t code)
{
    const int magnitude = code & 7;
    // Code 7 at index 0 gives 15 * 16 >> 3 = 30, then moves the index to 9, where the step is 37.
    const int delta = ((2 * magnitude + 1) * AdpcmASteps[static_cast<size_t>(stepIndex_)]) >> 3;
    accumulator_ = WrapTo12Bits((code & 8) ? accumulator_ - delta : accumulator_ + delta);
    // Clamping keeps the index inside the 49-entry step table.
    stepIndex_ = std::clamp(stepIndex_ + AdpcmAStepInc[static_cast<size_t>(magnitude)], 0, 48);
    return accumulator_;
}

} // namespace oc
