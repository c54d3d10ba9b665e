#pragma once
// Encoder and decoder of the YM2610 ADPCM-A format. Every call starts from the
// chip's reset state (accumulator 0, step index 0), so each stored sample
// decodes on its own.
#include <cstdint>
#include <span>
#include <vector>

namespace ostra {

class AdpcmACodec {
public:
    // Applies one code to the decoder state; the accumulator wraps to 12 bits.
    static void DecodeNibble(uint8_t code, int32_t& acc, int32_t& step);

    // The code whose decoded value (after the wrap) lies nearest the target;
    // ties go to the lower code. The state is not changed.
    static uint8_t EncodeSample(int32_t target, int32_t acc, int32_t step);

    // An input sample as the accumulator value the encoder aims for.
    static int32_t TargetValue(float sample);

    // Codes of the samples, two per byte; an odd last sample and anything
    // beyond MaxAdpcmASampleSizeBytes are dropped.
    static std::vector<uint8_t> Encode(std::span<const float> samples);

    // Two samples per byte, high nibble first, each accumulator / 2048.
    static std::vector<float> Decode(std::span<const uint8_t> data);
};

} // namespace ostra
