// With its settings steady the chorus reads a whole block's echoes before
// writing any; its samples must be those of the loop that reads and writes
// one sample at a time, in whole and odd blocks, deep and shallow sweeps,
// with feedback bent above full scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "dsp/DelayLine.h"
#include "dsp/FeedbackSafety.h"
#include "system/Ids.h"
#include "tests/ostracore/effects/EffectHarness.h"

namespace oc {
namespace {

constexpr float kRate = test::kRate;
constexpr double kTwoPi = 6.283185307179586;

// The chorus written out one sample at a time, its sweep followed linearly
// across each block from the block's two ends.
struct OneSampleChorus {
    float mix, depth, feedback, rate;
    DelayLine lines[2] = {DelayLine(static_cast<int>(std::ceil(0.025f * kRate)) + 2),
                          DelayLine(static_cast<int>(std::ceil(0.025f * kRate)) + 2)};
    double phase = 0.0;

    static float Sweep(double phase, int side) { return static_cast<float>(std::sin(kTwoPi * (phase + 0.25 * side))); }

    void Process(float* stereo, int frames)
    {
        const double next = [&] {
            const double p = phase + frames * static_cast<double>(rate) / kRate;
            return p - std::floor(p);
        }();
        float start[2], step[2];
        for (int c = 0; c < 2; ++c) {
            start[c] = Sweep(phase, c);
            step[c] = (Sweep(next, c) - start[c]) / static_cast<float>(frames);
        }
        phase = next;
        const float base = 0.015f * kRate, sweep = 0.010f * kRate;
        for (int i = 0; i < frames; ++i)
            for (int c = 0; c < 2; ++c) {
                const float delay = base + depth * sweep * (start[c] + step[c] * static_cast<float>(i + 1));
                const float dry = stereo[2 * i + c];
                const float wet = lines[c].ReadFractional(delay - 1.0f);
                lines[c].Write(LimitFeedback(dry + feedback * wet));
                stereo[2 * i + c] = (1.0f - mix) * dry + mix * wet;
            }
    }
};

TEST(ChorusEffect, BlockPassesGiveTheSamplesOfTheOneSampleLoop)
{
    struct Case {
        float mix, depth, feedback, rate;
    };
    const Case cases[] = {{0.5f, 0.25f, 0.0f, 0.25f}, {0.7f, 1.0f, 0.5f, 2.0f}, {0.3f, 0.0f, 0.4f, 0.1f}};
    constexpr int kFrames = 20000;
    std::vector<float> input(2 * kFrames);
    for (int i = 0; i < kFrames; ++i) {
        const float loud = (i / 3000) % 2 ? 1.4f : 0.5f;
        input[2 * i] = loud * std::sin(0.031f * i);
        input[2 * i + 1] = loud * std::sin(0.0047f * i + 1.0f);
    }
    for (const Case& c : cases) {
        auto chorus = test::MakeEffect(id::TYPE_CHORUS, {{id::PARAM_CHO_MIX, c.mix},
                                                          {id::PARAM_CHO_DEPTH, c.depth},
                                                          {id::PARAM_CHO_FEEDBACK, c.feedback},
                                                          {id::PARAM_CHO_RATE, c.rate}});
        OneSampleChorus reference{c.mix, c.depth, c.feedback, c.rate};
        std::vector<float> blocks = input, expected = input;
        for (int done = 0, b = 0; done < kFrames; ++b) {
            const int frames = std::min(b % 4 == 1 ? 23 : 32, kFrames - done);
            chorus->Process(blocks.data() + 2 * done, frames);
            reference.Process(expected.data() + 2 * done, frames);
            done += frames;
        }
        for (size_t i = 0; i < expected.size(); ++i)
            ASSERT_EQ(blocks[i], expected[i]) << "depth " << c.depth << " feedback " << c.feedback << " sample " << i;
    }
}

} // namespace
} // namespace oc
