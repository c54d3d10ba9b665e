#pragma once
// Encoder and decoder of the YM2610 ADPCM-B (delta-T) format. Every call
// starts from the chip's reset state (accumulator 0, step 127), so each stored
// sample decodes on its own.
#include <cstdint>
#include <span>
#include <vector>

namespace ostra {

class AdpcmBCodec {
public:
    // Applies one code to the decoder state; the accumulator saturates at
    // 16 bits and the step stays within 127..24576.
    static void DecodeNibble(uint8_t code, int32_t& acc, int32_t& step);

    // The code for an input value given the encoder's predictor and step.
    // The state is not changed: applying DecodeNibble with the code moves the
    // predictor exactly as the chip moves its accumulator.
    static uint8_t EncodeSample(int32_t value, int32_t predictor, int32_t step);

    // An input sample as a 16-bit value, truncated toward zero.
    static int32_t InputValue(float sample);

    // Codes of the samples, two per byte; an odd last sample and anything
    // beyond MaxAdpcmBSampleSizeBytes are dropped.
    static std::vector<uint8_t> Encode(std::span<const float> samples);

    // Two samples per byte, high nibble first, each accumulator / 32768.
    static std::vector<float> Decode(std::span<const uint8_t> data);
};

} // namespace ostra
