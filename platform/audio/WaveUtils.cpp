/*
 * Converts float samples between rates, scales them and packs them into small integer codes. The
 * two whole-buffer resamplers work out each output position from its index and limit reads to the
 * source, while the stream resampler carries its position and last stereo frame between blocks
 * through the caller's references. Quantize and Unquantize map -1 to 1 onto codes from 0 up to the
 * largest that fits, and back.
 */
#include "platform/audio/WaveUtils.h"

#include <algorithm>
#include <cmath>

#include "platform/text/Rounding.h"

namespace ostra {

namespace {

// A step that is not a finite positive number would turn positions into
// NaN or infinity, and those into indices far outside the source.
bool IsWalkableStep(float step)
{
    return std::isfinite(step) && step > 0.0f;
}

// Positions past the end read the last sample; limiting before the
// conversion keeps a far position from overflowing the index. (Compared in
// double, where every index is exact.)
int IndexAtMost(float position, int last)
{
    return static_cast<double>(position) >= static_cast<double>(last) ? last : static_cast<int>(position);
}

} // namespace

void WaveUtils::ResampleLinear(std::span<const float> source, float sourceRate, std::span<float> dest, float destRate)
{
    const float step = sourceRate / destRate;
    if (source.empty() || !IsWalkableStep(step))
        return;
    const int last = static_cast<int>(source.size()) - 1;
    for (size_t i = 0; i < dest.size(); ++i) {
        // With step 0.5, output 3 sits at 1.5 and mixes half of source[1] with half of source[2].
        // Past the end both indices are last, and as the weights add up to 1 the result is that
        // sample.
        const float pos = static_cast<float>(i) * step;
        const int i0 = IndexAtMost(std::floor(pos), last);
        const int i1 = IndexAtMost(std::ceil(pos), last);
        const float frac = pos - std::trunc(pos);
        dest[i] = source[static_cast<size_t>(i0)] * (1.0f - frac) + source[static_cast<size_t>(i1)] * frac;
    }
}

// Catmull-Rom cubic in Horner form, running from y1 at t = 0 to y2 at t = 1. It can overshoot its
// inputs: 0, 1, 1, 0 at t = 0.5 gives 1.125.
float WaveUtils::CubicInterpolate(float y0, float y1, float y2, float y3, float t)
{
    return (((-0.5f * y0 + 1.5f * y1 - 1.5f * y2 + 0.5f * y3) * t + (y0 - 2.5f * y1 + 2.0f * y2 - 0.5f * y3)) * t +
            (-0.5f * y0 + 0.5f * y2)) * t + y1;
}

void WaveUtils::ResampleCubic(std::span<const float> source, float sourceRate, std::span<float> dest, float destRate)
{
    const float step = sourceRate / destRate;
    if (source.empty() || !IsWalkableStep(step))
        return;
    const int last = static_cast<int>(source.size()) - 1;
    auto at = [&](int index) { return source[static_cast<size_t>(std::clamp(index, 0, last))]; };
    for (size_t i = 0; i < dest.size(); ++i) {
        const float pos = step * static_cast<float>(i);
        const float whole = std::floor(pos);
        // The limit lies beyond last so that far past the end all four taps clamp to the last
        // sample; a limit of last would keep the sample before it in the mix. It also keeps i1 + 2
        // from overflowing.
        const int i1 = IndexAtMost(whole, last + 2);
        const float frac = pos - whole;
        dest[i] = CubicInterpolate(at(i1 - 1), at(i1), at(i1 + 1), at(i1 + 2), frac);
    }
}

// Positions count from the start of this block, and index -1 stands for the last frame of the
// previous one. At step 0.75 a 4-frame block stops at position 3.75, which becomes -0.25; the next
// block then mixes a quarter of the saved frame with three quarters of its own first frame.
int WaveUtils::ResampleStreamLinear(std::span<const float> input, std::span<float> output, int rateA, int rateB,
                                    float& lastLeft, float& lastRight, float& position)
{
    const int inputFrames = static_cast<int>(input.size() / 2);
    const int outputCapacity = static_cast<int>(output.size() / 2);
    const float step = static_cast<float>(rateA) / static_cast<float>(rateB);
    auto frame = [&](int index, int channel) {
        if (index < 0)
            return channel == 0 ? lastLeft : lastRight;
        return input[static_cast<size_t>(index * 2 + channel)];
    };
    int written = 0;
    while (written < outputCapacity && static_cast<int>(std::ceil(position)) < inputFrames) {
        const int i0 = static_cast<int>(std::floor(position));
        const int i1 = static_cast<int>(std::ceil(position));
        // Measured from the floor, not by truncation, so a negative position still gives a weight
        // from 0 up to 1.
        const float frac = position - static_cast<float>(i0);
        for (int channel = 0; channel < 2; ++channel)
            output[static_cast<size_t>(written * 2 + channel)] =
                frame(i0, channel) * (1.0f - frac) + frame(i1, channel) * frac;
        ++written;
        position += step;
    }
    if (inputFrames > 0) {
        lastLeft = input[static_cast<size_t>((inputFrames - 1) * 2)];
        lastRight = input[static_cast<size_t>((inputFrames - 1) * 2 + 1)];
    }
    // The whole block counts as consumed, so the output must have room for every frame the block
    // yields.
    position -= static_cast<float>(inputFrames);
    return written;
}

std::vector<float> WaveUtils::AdjustVolumeCopy(std::span<const float> samples, float volume)
{
    std::vector<float> result(samples.begin(), samples.end());
    for (float& sample : result)
        sample *= volume;
    return result;
}

// With 4 bits, a sample of 0 becomes 0.5 * 15 + 0.49 = 7.99 and is stored as code 8.
std::vector<uint8_t> WaveUtils::Quantize(std::span<const float> samples, int numBits)
{
    const float maxCode = static_cast<float>((1 << numBits) - 1);
    std::vector<uint8_t> codes(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        float u = 0.5f * samples[i] + 0.5f;
        // Written as comparisons so that a NaN passes through unchanged.
        if (u < 0.0f)
            u = 0.0f;
        if (u > 1.0f)
            u = 1.0f;
        // The +0.49 makes any fraction above about 0.01 round up.
        const float v = u * maxCode + 0.49f;
        codes[i] = static_cast<uint8_t>(std::clamp(text::RoundHalfAwayToInt(v), 0, 255));
    }
    return codes;
}

// With 4 bits, code 0 gives -1, code 15 gives 1 and code 8 about 0.067, so a quantized zero does
// not come back as exactly zero.
std::vector<float> WaveUtils::Unquantize(std::span<const uint8_t> codes, int numBits)
{
    const float step = 1.0f / static_cast<float>((1 << numBits) - 1);
    std::vector<float> samples(codes.size());
    for (size_t i = 0; i < codes.size(); ++i)
        samples[i] = static_cast<float>(codes[i]) * step * 2.0f - 1.0f;
    return samples;
}

} // namespace ostra
