// With its settings steady the delay processes whole runs at a time; its
// samples must be those of the loop taken one sample at a time, in every
// mode, with and without the loop filter, with feedback bent above full
// scale, and across the wrap of its circular lines (a low rate keeps the
// lines short, so a few seconds wrap them many times).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "dsp/Biquad.h"
#include "dsp/DelayLine.h"
#include "dsp/FeedbackSafety.h"
#include "effects/EffectCoefficients.h"
#include "system/EffectUnit.h"
#include "system/Ids.h"

namespace oc {
namespace {

constexpr float kLowRate = 1000.0f;
constexpr float kMix = 0.5f, kFeedback = 0.9f;
constexpr float kFilterHz = 200.0f, kFilterQ = 0.5f; // a Q without a peak: no loop gain correction

// Loud enough that the feedback is often bent, with odd sums on each side.
std::vector<float> LoudSignal(int frames)
{
    std::vector<float> x(2 * static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        x[2 * static_cast<size_t>(i)] = 1.3f * std::sin(0.37f * i) * ((i / 50) % 3 == 0 ? 1.0f : 0.2f);
        x[2 * static_cast<size_t>(i) + 1] = ((i / 7) % 2 ? 0.8f : -0.6f) + 0.1f * std::cos(0.05f * i);
    }
    return x;
}

// The delay's loop written out one sample at a time.
std::vector<float> OneSampleAtATime(std::vector<float> x, int mode, int delay, bool filtered)
{
    DelayLine lines[2] = {DelayLine(static_cast<int>(std::ceil(kLowRate)) + 2),
                          DelayLine(static_cast<int>(std::ceil(kLowRate)) + 2)};
    Biquad filters[2];
    const auto c = FilterCoefficients({static_cast<int>(FilterKind::Lowpass), kFilterHz, kFilterQ}, kLowRate);
    filters[0].SetCoefficients(c);
    filters[1].SetCoefficients(c);
    const float dry = std::sqrt(1.0f - kMix), wet = std::sqrt(kMix);
    for (size_t i = 0; i < x.size(); i += 2) {
        float echo[2];
        for (int side = 0; side < 2; ++side) {
            echo[side] = lines[side].Read(delay - 1);
            if (filtered)
                echo[side] = filters[side].Process(echo[side]);
        }
        const float inL = x[i], inR = x[i + 1];
        float feedL = inL + kFeedback * echo[0], feedR = inR + kFeedback * echo[1];
        if (mode == 2) {
            feedL = 0.5f * (inL + inR) + kFeedback * echo[1];
            feedR = kFeedback * echo[0];
        }
        lines[0].Write(LimitFeedback(feedL));
        lines[1].Write(LimitFeedback(feedR));
        const bool cross = mode == 1;
        x[i] = dry * inL + wet * (cross ? echo[1] : echo[0]);
        x[i + 1] = dry * inR + wet * (cross ? echo[0] : echo[1]);
    }
    return x;
}

TEST(DelayEffect, BlockLoopGivesTheSamplesOfTheOneSampleLoop)
{
    struct Case {
        int mode;
        int delay;
        bool filtered;
    };
    // Delays shorter than, equal to and longer than a block, and long.
    const Case cases[] = {{0, 5, false},  {0, 32, true},  {0, 613, false}, {1, 13, false},
                          {1, 401, true}, {2, 1, false},  {2, 77, true},   {2, 1000, false}};
    constexpr int kFrames = 6000;
    const std::vector<float> input = LoudSignal(kFrames);
    for (const Case& c : cases) {
        auto delay = CreateEffectUnit(id::TYPE_DELAY, kLowRate);
        delay->SetParameter(id::PARAM_DEL_MODE, static_cast<float>(c.mode));
        delay->SetParameter(id::PARAM_DEL_MIX, kMix);
        delay->SetParameter(id::PARAM_DEL_FEEDBACK, kFeedback);
        delay->SetParameter(id::PARAM_DEL_DELAY, static_cast<float>(c.delay) / kLowRate);
        delay->SetParameter(id::PARAM_DEL_FILTER_FREQ, kFilterHz);
        delay->SetParameter(id::PARAM_DEL_FILTER_Q, kFilterQ);
        delay->SetParameter(id::PARAM_DEL_FILTER_ON, c.filtered ? 1.0f : 0.0f);
        std::vector<float> blocks = input;
        // Whole blocks and odd ones.
        for (int done = 0, b = 0; done < kFrames; ++b) {
            const int frames = std::min(b % 5 == 2 ? 19 : 32, kFrames - done);
            delay->Process(blocks.data() + 2 * done, frames);
            done += frames;
        }
        const std::vector<float> expected = OneSampleAtATime(input, c.mode, c.delay, c.filtered);
        for (size_t i = 0; i < expected.size(); ++i)
            ASSERT_EQ(blocks[i], expected[i]) << "mode " << c.mode << " delay " << c.delay << " filtered "
                                              << c.filtered << " sample " << i;
    }
}

} // namespace
} // namespace oc
