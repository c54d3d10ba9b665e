// The reverb runs its combs in chunks, side by side in vectors; its samples
// must be those of the plain reverberator taken one sample at a time, comb by
// comb, in whole and odd blocks, long enough for every line to wrap.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "dsp/FeedbackSafety.h"
#include "system/Ids.h"
#include "tests/ostracore/effects/EffectHarness.h"

namespace oc {
namespace {

// Checks the reverb effect against a simple model that handles one sample at a time, and demands
// identical samples. Each side of the model sums eight damped feedback combs and sends the sum
// through four allpasses in series; both sides are fed the same mono input and are then blended by
// width and mix. The effect runs first and its block lengths are recorded, because the model must
// flush its filter states at the same block ends.
constexpr float kRate = test::kRate;
constexpr int kCombs[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr int kAllpasses[] = {556, 441, 341, 225};
constexpr int kSpread = 23;

struct Line {
    // Tunings count frames at 44100 Hz and are scaled to the test rate. At 48000 Hz, 1116 becomes
    // 1214.7 and rounds to 1215.
    explicit Line(int tuning) : data(static_cast<size_t>(std::lround(tuning * kRate / 44100.0f)), 0.0f) {}
    // Until it is overwritten, this is the sample written data.size() steps ago. Read it first,
    // then write, then Step; another order changes the delay.
    float& Current() { return data[position]; }
    void Step() { position = (position + 1) % data.size(); }
    std::vector<float> data;
    size_t position = 0;
};

struct Side {
    // The spread is added before the scaling to the sample rate, to combs and allpasses alike. It
    // is all that sets the two sides apart.
    explicit Side(int spread)
    {
        for (int t : kCombs)
            combs.emplace_back(t + spread);
        for (int t : kAllpasses)
            allpasses.emplace_back(t + spread);
    }
    float Run(float input, float feedback, float damp)
    {
        float sum = 0.0f;
        for (size_t k = 0; k < combs.size(); ++k) {
            const float out = combs[k].Current();
            // A one-pole low-pass inside the loop: a higher damp keeps more of the old state and
            // dulls each repeat.
            stores[k] = out * (1.0f - damp) + stores[k] * damp;
            combs[k].Current() = FlushDenormal(input + stores[k] * feedback);
            combs[k].Step();
            // Sums the sample read before the write, so the input reaches the output only after a
            // full trip through the line.
            sum += out;
        }
        for (Line& a : allpasses) {
            const float delayed = a.Current();
            a.Current() = FlushDenormal(sum + delayed * 0.5f);
            a.Step();
            // Uses the sum as it was before this stage, which is why the line is written first.
            sum = delayed - sum;
        }
        return sum;
    }
    std::vector<Line> combs, allpasses;
    float stores[8] = {};
};

TEST(FreeverbEffect, ChunkedCombsGiveTheSamplesOfThePlainReverberator)
{
    const float room = 0.9f, damp = 0.3f, width = 0.6f, mix = 0.4f;
    auto reverb = test::MakeEffect(id::TYPE_FREEVERB, {{id::PARAM_FREEVERB_ROOM_SIZE, room},
                                                       {id::PARAM_FREEVERB_DAMP, damp},
                                                       {id::PARAM_FREEVERB_WIDTH, width},
                                                       {id::PARAM_FREEVERB_MIX, mix}});
    constexpr int kFrames = 12000;
    std::vector<float> x(2 * kFrames);
    for (int i = 0; i < kFrames; ++i) {
        const float burst = i < 3000 ? 1.0f : 0.0f; // then the tail alone
        x[2 * i] = burst * std::sin(0.05f * i);
        x[2 * i + 1] = burst * ((i / 40) % 2 ? 0.5f : -0.25f);
    }
    std::vector<float> chunked = x, expected = x;
    std::vector<int> blocks;
    for (int done = 0, b = 0; done < kFrames; ++b) {
        // Blocks 4, 10, 16 and so on have 13 frames, the others 32, and the last is cut to fit.
        blocks.push_back(std::min(b % 6 == 4 ? 13 : 32, kFrames - done));
        reverb->Process(chunked.data() + 2 * done, blocks.back());
        done += blocks.back();
    }
    Side left(0), right(kSpread);
    // Room 0.9 gives a feedback of 0.952, and damp 0.3 gives 0.12.
    const float feedback = room * 0.28f + 0.7f, damping = damp * 0.4f;
    // Mix 0.4 gives wet 1.2, which width 0.6 splits into 0.96 for the own side and 0.24 for the
    // opposite one. The two shares add up to wet at any width.
    const float wet = mix * 3.0f, same = wet * (width * 0.5f + 0.5f), other = wet * ((1.0f - width) * 0.5f);
    size_t i = 0;
    for (int block : blocks) {
        for (int f = 0; f < block; ++f, i += 2) {
            // Both inputs are copied out first, because the results overwrite them in place.
            const float inL = expected[i], inR = expected[i + 1];
            const float input = (inL + inR) * 0.015f;
            const float wetL = left.Run(input, feedback, damping), wetR = right.Run(input, feedback, damping);
            expected[i] = wetL * same + wetR * other + inL * (1.0f - mix);
            expected[i + 1] = wetR * same + wetL * other + inR * (1.0f - mix);
        }
        // The filter states are flushed once a block.
        for (Side* side : {&left, &right})
            for (float& s : side->stores)
                s = FlushDenormal(s);
    }
    for (size_t s = 0; s < expected.size(); ++s)
        ASSERT_EQ(chunked[s], expected[s]) << "sample " << s;
}

} // namespace
} // namespace oc
