/*
 * Converts between float samples and 4-bit codes by stepping an accumulator and a step index.
 * Encoder and decoder share DecodeNibble, so both follow the same state from code to code.
 */
#include "generators/codecs/AdpcmACodec.h"

#include <algorithm>
#include <cmath>

#include "generators/codecs/AdpcmATables.h"
#include "generators/codecs/AdpcmNibbles.h"

namespace ostra {

namespace {

// The hardware accumulator is 12 bits wide: overflow wraps around.
int32_t WrapTo12Bits(int32_t value)
{
    // Keeps the low 12 bits and extends their sign: 2048 becomes -2048, and -2049 becomes 2047.
    return ((value & 0xfff) ^ 0x800) - 0x800;
}

int32_t StepDelta(uint8_t code, int32_t step)
{
    // At step index 0 (size 16), magnitude 0 gives 16 >> 3 = 2 and magnitude 7 gives 240 >> 3 =
    // 30.
    return ((2 * AdpcmCodeMagnitude(code) + 1) * AdpcmASteps[step]) >> 3;
}

int32_t DecodedValue(uint8_t code, int32_t acc, int32_t step)
{
    const int32_t delta = StepDelta(code, step);
    return WrapTo12Bits(AdpcmCodeSubtracts(code) ? acc - delta : acc + delta);
}

} // namespace

void AdpcmACodec::DecodeNibble(uint8_t code, int32_t& acc, int32_t& step)
{
    // The accumulator comes first because it needs the step index from before this code. A
    // magnitude of 7 from reset moves the index from 0 to 9.
    acc = DecodedValue(code, acc, step);
    step = std::clamp(step + AdpcmAStepInc[AdpcmCodeMagnitude(code)], 0, AdpcmAMaxStepIndex);
}

uint8_t AdpcmACodec::EncodeSample(int32_t target, int32_t acc, int32_t step)
{
    uint8_t best = 0;
    int32_t bestDistance = INT32_MAX;
    // Trying all codes takes the wrap into account. For target 0 from reset, none comes closer
    // than 2, so code 0 wins.
    for (uint8_t code = 0; code < 16; code++) {
        const int32_t distance = std::abs(DecodedValue(code, acc, step) - target);
        if (distance < bestDistance) {
            best = code;
            bestDistance = distance;
        }
    }
    return best;
}

int32_t AdpcmACodec::TargetValue(float sample)
{
    const double scaled = static_cast<double>(sample) * 2048.0;
    // NaN would pass through the clamp, and converting it to an integer is undefined.
    if (std::isnan(scaled))
        return 0;
    // Clamping before rounding is the same as saturating the integer first.
    const double clamped = std::clamp(scaled, double(AdpcmAAccumulatorMin), double(AdpcmAAccumulatorMax));
    return static_cast<int32_t>(std::round(clamped)); // halves away from zero
}

std::vector<uint8_t> AdpcmACodec::Encode(std::span<const float> samples)
{
    const int32_t numBytes = AdpcmEncodedSizeBytes(samples.size(), MaxAdpcmASampleSizeBytes);
    std::vector<uint8_t> data(static_cast<size_t>(numBytes));
    int32_t acc = 0;
    int32_t step = 0;
    auto encodeNext = [&](float sample) {
        const uint8_t code = EncodeSample(TargetValue(sample), acc, step);
        DecodeNibble(code, acc, step); // keeps the encoder in step with the chip
        return code;
    };
    for (int32_t i = 0; i < numBytes; i++) {
        // The order of the two calls matters, as each one advances the shared state.
        const uint8_t first = encodeNext(samples[2 * i]);
        const uint8_t second = encodeNext(samples[2 * i + 1]);
        data[i] = AdpcmPackNibbles(first, second);
    }
    return data;
}

std::vector<float> AdpcmACodec::Decode(std::span<const uint8_t> data)
{
    std::vector<float> samples;
    samples.reserve(data.size() * 2);
    int32_t acc = 0;
    int32_t step = 0;
    auto decodeNext = [&](uint8_t code) {
        DecodeNibble(code, acc, step);
        samples.push_back(static_cast<float>(acc) / 2048.0f);
    };
    for (const uint8_t byte : data) {
        decodeNext(AdpcmHighNibble(byte));
        decodeNext(AdpcmLowNibble(byte));
    }
    return samples;
}

} // namespace ostra
