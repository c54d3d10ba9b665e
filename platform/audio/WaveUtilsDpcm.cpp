// The 1-bit delta code of the NES DMC channel.
#include <algorithm>
#include <cmath>

#include "platform/Utils.h"
#include "platform/audio/WaveUtils.h"
#include "platform/text/Rounding.h"

namespace ostra {
namespace {

// Converts a wave length into a number of delta bits by the ratio of the two rates. With equal
// rates and 1000 samples, r / 128 is 7.8125 and rounds to 8, so mode 1 gives 1024 bits, mode 2
// gives 1032 (129 bytes) and the default gives 1000. A very short wave can round to no bits in
// mode 1, while mode 2 still gives 8.
int DeltaBitCount(int waveLength, float waveSampleRate, float dpcmSampleRate, int roundMode)
{
    const float r = dpcmSampleRate / waveSampleRate * static_cast<float>(waveLength);
    const auto blocks = [r] { return text::SaturatingToInt32(text::RoundHalfEven(r / 128.0f)) * 128; };
    switch (roundMode) {
    case 1:
        return blocks(); // whole 16-byte blocks
    case 2:
        return blocks() + 8; // the DMC length rule: 16 L + 1 bytes
    default:
        return text::SaturatingToInt32(text::RoundHalfEven(r));
    }
}

// Bits fill each byte from the lowest up, the order DpcmToWave reads them in: index 10 sets mask
// 0x04 of byte 1. The index must lie inside the vector.
void SetBit(std::vector<uint8_t>& bytes, int index)
{
    bytes[static_cast<size_t>(index / 8)] |= static_cast<uint8_t>(1u << (index % 8));
}

} // namespace

// Maps 0..127 onto -1..1. No counter value gives exactly zero: 63 and 64 lie 1/127 below and above
// it.
float WaveUtils::DpcmCounterToWaveSample(int counter)
{
    return static_cast<float>(counter) / 127.0f * 2.0f - 1.0f;
}

// A step that would leave 0..127 is dropped, not shortened: 126 stays 126 going up and 1 stays 1
// going down. The counter therefore keeps the parity it started with.
int WaveUtils::IncrementDpcmCounter(int counter, bool up)
{
    if (up)
        return counter <= 125 ? counter + 2 : counter;
    return counter >= 2 ? counter - 2 : counter;
}

std::vector<uint8_t> WaveUtils::WaveToDpcm(std::span<const float> wave, float waveSampleRate, float dpcmSampleRate,
                                           int dpcmCounterStart, int maxBytes, int roundMode)
{
    const int n = static_cast<int>(wave.size());
    if (n == 0)
        return {};
    const int bitCount = std::max(0, DeltaBitCount(n, waveSampleRate, dpcmSampleRate, roundMode));
    std::vector<float> targets(static_cast<size_t>(bitCount));
    // The block modes pass the lengths in place of the rates, so the ratio follows the rounded bit
    // count and not the true rates.
    if (roundMode == 1 || roundMode == 2)
        ResampleLinear(wave, static_cast<float>(n), targets, static_cast<float>(bitCount));
    else
        ResampleLinear(wave, waveSampleRate, targets, dpcmSampleRate);

    const int byteCount = (bitCount + 7) / 8;
    const int maxBits = std::max(0, maxBytes) * 8;
    std::vector<uint8_t> dpcm(static_cast<size_t>(std::min(byteCount, std::max(0, maxBytes))), 0);

    // Follows the counter the decoder will have, so each bit is chosen from the level really
    // reached and errors do not add up.
    int counter = dpcmCounterStart;
    int index = 0;
    bool lastBit = false;
    for (; index < bitCount && index < maxBits; ++index) {
        const int up = IncrementDpcmCounter(counter, true);
        const int down = IncrementDpcmCounter(counter, false);
        bool bit;
        // The last bit has no next target, so it compares its own target with the current level.
        if (index == bitCount - 1) {
            bit = targets[static_cast<size_t>(index)] > DpcmCounterToWaveSample(counter);
        } else {
            // Aim the counter at the next target sample, which is where the
            // decoder shows the level after this step.
            const float next = targets[static_cast<size_t>(index + 1)];
            bit = std::fabs(DpcmCounterToWaveSample(down) - next) > std::fabs(DpcmCounterToWaveSample(up) - next);
        }
        if (bit)
            SetBit(dpcm, index);
        counter = bit ? up : down;
        lastBit = bit;
    }
    // Alternating bits hold the counter still to the end of the last byte.
    bool padBit = index == 0 ? true : !lastBit;
    // Runs only when the bit count is not a multiple of 8, which the block modes never produce.
    // With 12 bits ending in a 1, the padding is 0, 1, 0, 1.
    for (; index < byteCount * 8 && index < maxBits; ++index, padBit = !padBit) {
        if (padBit)
            SetBit(dpcm, index);
    }
    return dpcm;
}

std::vector<float> WaveUtils::DpcmToWave(std::span<const uint8_t> dpcm, int dpcmCounterStart)
{
    std::vector<float> wave;
    wave.reserve(dpcm.size() * 8);
    int counter = dpcmCounterStart;
    for (uint8_t byte : dpcm) {
        for (int bit = 0; bit < 8; ++bit) {
            // The level is stored before the step, so the first sample is the start counter and
            // the last bit's step is not in the result.
            wave.push_back(DpcmCounterToWaveSample(counter));
            counter = IncrementDpcmCounter(counter, (byte >> bit) & 1);
        }
    }
    return wave;
}

void WaveUtils::ReverseDpcmBits(std::span<uint8_t> dpcm)
{
    for (uint8_t& byte : dpcm)
        byte = Utils::ReverseBits(byte);
}

IndexRange WaveUtils::GetDmcNonZeroVolumeRange(std::span<const uint8_t> dpcm)
{
    // 0x55 and 0xAA alternate the counter up and down, holding it still.
    auto isSilent = [](uint8_t b) { return b == 0x55 || b == 0xAA; };
    const auto first = std::find_if_not(dpcm.begin(), dpcm.end(), isSilent);
    // All-silent or empty data yields the whole range.
    if (first == dpcm.end())
        return {0, static_cast<int>(dpcm.size())};
    const auto last = std::find_if_not(dpcm.rbegin(), dpcm.rend(), isSilent);
    // The second value is one past the last non-silent byte: 55 55 12 34 AA gives {2, 4}.
    return {static_cast<int>(first - dpcm.begin()), static_cast<int>(dpcm.rend() - last)};
}

bool WaveUtils::TrimDmc(std::vector<uint8_t>& dpcm, int firstBit, int lastBit)
{
    const int size = static_cast<int>(dpcm.size());
    // Cuts whole bytes, with lastBit inclusive: bits 16 to 31 erase bytes 2 and 3.
    const int begin = std::clamp(firstBit / 8, 0, size);
    const int end = std::clamp((lastBit + 1) / 8, 0, size);
    if (end <= begin)
        return false;
    dpcm.erase(dpcm.begin() + begin, dpcm.begin() + end);
    return true;
}

} // namespace ostra
