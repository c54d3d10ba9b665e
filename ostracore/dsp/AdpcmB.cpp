/*
 * Each code moves the accumulator by a fraction of the current step, then rescales that step for
 * the next code.
 */
#include "dsp/AdpcmB.h"

#include <algorithm>
#include <array>

namespace oc {

namespace {

constexpr std::array<int, 16> AdpcmBSteps = {
    57, 57, 57, 57, 77, 102, 128, 153, 57, 57, 57, 57, 77, 102, 128, 153};

} // namespace

int16_t AdpcmBDecoder::Decode(uint8_t code)
{
    code &= 0x0F;
    const int magnitude = code & 7;
    const int delta = step_ * (2 * magnitude + 1) / 8;
    accumulator_ = std::clamp((code & 8) ? accumulator_ - delta : accumulator_ + delta, -32768, 32767);
    // Done last because delta needs the old step: code 7 at step 127 adds 238, then leaves 303.
    step_ = std::clamp(step_ * AdpcmBSteps[code] / 64, kMinStep, kMaxStep);
    return static_cast<int16_t>(accumulator_);
}

} // namespace oc
