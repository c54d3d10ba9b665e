/*
 * Converts float samples to packed 4-bit delta codes and back. Encode and Decode both run
 * DecodeNibble over an accumulator and step that start from the same values, so the encoder's
 * prediction follows what the decoder will produce. A code has meaning only after the ones before
 * it, so samples must be handled in order.
 */
#include "generators/codecs/AdpcmBCodec.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "generators/codecs/AdpcmBTables.h"
#include "generators/codecs/AdpcmNibbles.h"

namespace ostra {

void AdpcmBCodec::DecodeNibble(uint8_t code, int32_t& acc, int32_t& step)
{
    // The odd factor keeps the change above zero even for magnitude 0: step 127 gives 127 * 1 / 8
    // = 15, and magnitude 3 gives 127 * 7 / 8 = 111.
    const int32_t delta = step * (2 * AdpcmCodeMagnitude(code) + 1) / 8;
    acc = std::clamp(AdpcmCodeSubtracts(code) ? acc - delta : acc + delta,
                     AdpcmBAccumulatorMin, AdpcmBAccumulatorMax);
    // Scaled only after delta has used the old step. Magnitude 7 takes 127 to 303; magnitude 0
    // gives 113, which is raised back to 127.
    step = std::clamp(step * AdpcmBSteps[code] / 64, AdpcmBStepMin, AdpcmBStepMax);
}

uint8_t AdpcmBCodec::EncodeSample(int32_t value, int32_t predictor, int32_t step)
{
    const int32_t diff = value - predictor;
    // floor(4 |diff| / step) in exact integers; |diff| * 65536 needs 64 bits.
    const int64_t quotient = (int64_t(std::abs(diff)) * 65536) / (int64_t(step) * 16384);
    // With step 127, a difference of 100 gives 400 / 127 = 3.
    const auto magnitude = static_cast<uint8_t>(std::min<int64_t>(7, quotient));
    return diff >= 0 ? magnitude : static_cast<uint8_t>(magnitude | 8);
}

int32_t AdpcmBCodec::InputValue(float sample)
{
    // 32767.5 rather than 32768 so that +1 still reaches the top value.
    const float scaled = sample * 32767.5f;
    // std::clamp would let NaN through, and converting it to an integer is undefined.
    if (std::isnan(scaled))
        return 0;
    const float clamped = std::clamp(scaled, float(AdpcmBAccumulatorMin), float(AdpcmBAccumulatorMax));
    return static_cast<int32_t>(clamped); // toward zero
}

std::vector<uint8_t> AdpcmBCodec::Encode(std::span<const float> samples)
{
    const int32_t numBytes = AdpcmEncodedSizeBytes(samples.size(), MaxAdpcmBSampleSizeBytes);
    std::vector<uint8_t> data(static_cast<size_t>(numBytes));
    int32_t predictor = 0;
    int32_t step = AdpcmBStepMin;
    auto encodeNext = [&](float sample) {
        const uint8_t code = EncodeSample(InputValue(sample), predictor, step);
        DecodeNibble(code, predictor, step); // the predictor is the chip's accumulator
        return code;
    };
    for (int32_t i = 0; i < numBytes; i++) {
        // Separate statements fix the order; as two arguments of one call the samples could be
        // encoded in either order.
        const uint8_t first = encodeNext(samples[2 * i]);
        const uint8_t second = encodeNext(samples[2 * i + 1]);
        data[i] = AdpcmPackNibbles(first, second);
    }
    return data;
}

std::vector<float> AdpcmBCodec::Decode(std::span<const uint8_t> data)
{
    std::vector<float> samples;
    samples.reserve(data.size() * 2);
    int32_t acc = 0;
    int32_t step = AdpcmBStepMin;
    auto decodeNext = [&](uint8_t code) {
        DecodeNibble(code, acc, step);
        samples.push_back(static_cast<float>(acc) / 32768.0f);
    };
    for (const uint8_t byte : data) {
        decodeNext(AdpcmHighNibble(byte));
        decodeNext(AdpcmLowNibble(byte));
    }
    return samples;
}

} // namespace ostra
