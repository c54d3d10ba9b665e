#pragma once
// Decoder of the 4-bit ADPCM-B (delta-T) codes of the YM2610's pitched
// sample channel: a saturating 16-bit accumulator with an adaptive step.
// Codes are stored two per byte, earlier code in the high nibble (see
// AdpcmNibbleAt in AdpcmA.h).
#include <cstdint>

#include "dsp/AdpcmA.h"

namespace oc {

class AdpcmBDecoder {
public:
    static constexpr int kMinStep = 127;
    static constexpr int kMaxStep = 24576;
    static constexpr float kScale = 1.0f / 32768.0f;

    // Back to the chip's reset state: accumulator 0, step 127.
    void Reset()
    {
        accumulator_ = 0;
        step_ = kMinStep;
    }
    // Applies one code (low 4 bits of `code`) and returns the new
    // accumulator, -32768..32767.
    int16_t Decode(uint8_t code);
    float DecodeFloat(uint8_t code) { return static_cast<float>(Decode(code)) * kScale; }

    int16_t Value() const { return static_cast<int16_t>(accumulator_); }
    int Step() const { return step_; }

private:
    int accumulator_ = 0;
    int step_ = kMinStep;
};

} // namespace oc
