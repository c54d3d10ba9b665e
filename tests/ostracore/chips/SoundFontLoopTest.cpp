// The sound-font sub-voice against a plain frame-by-frame model of what it
// plays: cubic interpolation over the sample with reads past the loop end
// wrapped into the loop, silence outside the sample, the loop kept until
// release in mode 3, then the low-pass and the centred pan. Short loops and
// steps longer than the loop are where rendering in runs between loop
// boundaries can go wrong.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "ChipHarness.h"
#include "dsp/Biquad.h"

namespace oc::test {
namespace {

// Each test makes a noise sample, sets up the real voice through Voice and the reference in Model,
// and LargestDifference walks both in step, with one Frame call per rendered sample. Release has
// to reach both before the same block, because it changes how reads wrap and whether the sample
// can end. The voice is given a raw pointer and Model keeps a reference, so the Sample must live
// through the whole comparison.
struct Sample {
    std::vector<float> data;
    int64_t loopStart, loopEnd;
};

Sample Noise(int64_t loopStart, int64_t loopEnd)
{
    Sample s{std::vector<float>(200), loopStart, loopEnd};
    uint32_t seed = 12345;
    // The top 24 bits fit a float exactly, so v runs from -0.5 to just below 0.5, the same on
    // every run.
    for (float& v : s.data) {
        seed = seed * 1664525u + 1013904223u;
        v = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
    }
    return s;
}

class Model {
public:
    Model(const Sample& s, int mode, float cents) : s_(s), mode_(mode)
    {
        // 1200 cents double the step: -1700 gives about 0.37 frames, 3900 about 9.5, several times
        // round a two-frame loop.
        step_ = std::exp2(static_cast<double>(cents) / 1200.0);
        filter_.SetCoefficients(BiquadCoefficients::ForFilterType(1, 20000.0f, 1.0f, kRate));
    }
    void Release() { released_ = true; }
    float Frame()
    {
        if (ended_)
            return 0.0f;
        const int64_t i = static_cast<int64_t>(position_);
        const float t = static_cast<float>(position_ - static_cast<double>(i));
        // Only reads past the loop end wrap. At the loop start, y0 is still the frame before the
        // loop, on later passes too.
        const float y0 = At(i - 1), y1 = At(i), y2 = At(i + 1), y3 = At(i + 2);
        const float c1 = 0.5f * (y2 - y0);
        const float c2 = y0 - 2.5f * y1 + 2.0f * y2 - 0.5f * y3;
        const float c3 = 0.5f * (y3 - y0) + 1.5f * (y1 - y2);
        // The cubic gives y1 at t = 0 and would reach y2 at t = 1, so neighbouring segments join.
        const float x = ((c3 * t + c2) * t + c1) * t + y1;
        Advance();
        return filter_.Process(x) * std::cos(0.25f * static_cast<float>(M_PI));
    }

private:
    bool Looping() const { return mode_ == 1 || (mode_ == 3 && !released_); }
    int64_t Size() const { return static_cast<int64_t>(s_.data.size()); }
    float At(int64_t j) const
    {
        const int64_t length = s_.loopEnd - s_.loopStart;
        // The remainder handles reads more than one loop length ahead: with a loop from 60 to 62,
        // j = 63 becomes 60 + 3 % 2 = 61.
        if (Looping() && j >= s_.loopEnd)
            j = s_.loopStart + (j - s_.loopStart) % length;
        return j < 0 || j >= Size() ? 0.0f : s_.data[static_cast<size_t>(j)];
    }
    void Advance()
    {
        position_ += step_;
        const double start = static_cast<double>(s_.loopStart), end = static_cast<double>(s_.loopEnd);
        if (Looping() && position_ >= end)
            position_ -= (end - start) * std::floor((position_ - start) / (end - start));
        else if (!Looping() && position_ >= static_cast<double>(Size()))
            ended_ = true;
    }

    const Sample& s_;
    int mode_;
    double step_ = 1.0, position_ = 0.0;
    bool released_ = false, ended_ = false;
    Biquad filter_;
};

ChipHarness Voice(const Sample& s, int mode, float cents)
{
    ChipHarness h(id::TYPE_SOUNDFONT);
    h.Trigger()
        .Set(id::PARAM_SF2_VOICE_INDEX, 0)
        .Set(id::PARAM_SF2_SAMPLE_RATE, 48000.0f)
        .Set(id::PARAM_SF2_SAMPLE_START, 0.0f)
        .Set(id::PARAM_SF2_SAMPLE_END, static_cast<float>(s.data.size()))
        .Set(id::PARAM_SF2_SAMPLE_LOOP_START, static_cast<float>(s.loopStart))
        .Set(id::PARAM_SF2_SAMPLE_LOOP_END, static_cast<float>(s.loopEnd))
        .Set(id::PARAM_SF2_SAMPLE_LOOP_MODE, static_cast<float>(mode))
        .Set(id::PARAM_SF2_FILTER_INVQ_LINEAR, 1.0f)
        .Set(id::PARAM_SF2_GAIN, 1.0f)
        .Set(id::PARAM_SF2_DELTA_PITCH, cents)
        .Set(id::PARAM_SF2_FILTER_CUTOFF, 20000.0f)
        .SetPointer(id::PARAM_SF2_SAMPLE_DATA, s.data.data())
        .Set(id::PARAM_SF2_NUM_SUBVOICES, 1);
    return h;
}

// Renders 60 blocks, releasing after `releaseBlock` blocks (never when
// negative), and returns the largest difference from the model.
double LargestDifference(const Sample& s, int mode, float cents, int releaseBlock)
{
    ChipHarness h = Voice(s, mode, cents);
    Model model(s, mode, cents);
    double largest = 0.0;
    for (int block = 0; block < 60; ++block) {
        // Release comes before the block is rendered, so a value of 11 leaves blocks 0 to 10
        // looping.
        if (block == releaseBlock) {
            h.Release();
            model.Release();
        }
        for (float v : h.Render(kBlock))
            largest = std::max(largest, std::fabs(static_cast<double>(v - model.Frame())));
    }
    return largest;
}

TEST(SoundFontLoop, ShortAndLongLoopsAtSlowAndFastStepsPlayAsTheModel)
{
    for (int64_t length : {2, 3, 7, 100})
        for (float cents : {-1700.0f, 0.0f, 350.0f, 1850.0f, 3900.0f})
            EXPECT_LT(LargestDifference(Noise(60, 60 + length), 1, cents, -1), 1e-6) << length << " " << cents;
}

TEST(SoundFontLoop, NoLoopEndsAndLoopUntilReleasePlaysOnToTheEnd)
{
    for (float cents : {-700.0f, 0.0f, 1200.0f, 2900.0f}) {
        // Mode 0 still gets loop points, which must have no effect.
        EXPECT_LT(LargestDifference(Noise(60, 64), 0, cents, -1), 1e-6) << cents;
        EXPECT_LT(LargestDifference(Noise(60, 64), 3, cents, 11), 1e-6) << cents;
        // This loop stops five frames short of the 200-frame sample, so the end follows soon after
        // playback leaves the loop.
        EXPECT_LT(LargestDifference(Noise(60, 195), 3, cents, 3), 1e-6) << cents;
    }
}

} // namespace
} // namespace oc::test
