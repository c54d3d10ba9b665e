#pragma once
// Decoder of the 4-bit ADPCM-A codes the YM2610 plays for its six sample
// channels: a 12-bit accumulator that wraps around, driven by the 49-step
// OKI step-size table. Codes are stored two per byte, earlier code in the
// high nibble.
#include <cstddef>
#include <cstdint>

namespace oc {

class AdpcmADecoder {
public:
    static constexpr float kScale = 1.0f / 2048.0f;

    // Back to the chip's reset state: accumulator 0, step index 0.
    void Reset()
    {
        accumulator_ = 0;
        stepIndex_ = 0;
    }
    // Applies one code (low 4 bits of `code`) and returns the new
    // accumulator, -2048..2047.
    int16_t Decode(uint8_t code);
    // The same, scaled to -1 .. 2047/2048.
    float DecodeFloat(uint8_t code) { return static_cast<float>(Decode(code)) * kScale; }

    int16_t Value() const { return accumulator_; }
    int StepIndex() const { return stepIndex_; }

private:
    int16_t accumulator_ = 0;
    int stepIndex_ = 0;
};

// The code at nibble `index` of packed data, high nibble first.
inline uint8_t AdpcmNibbleAt(const uint8_t* data, size_t index)
{
    uint8_t byte = data[index >> 1];
    return (index & 1) ? (byte & 0x0F) : (byte >> 4);
}

} // namespace oc
