// Stepping the recursion four frames at a time must be the one-frame filter
// up to rounding in double: for sharp and gentle, low and high sections,
// each side its own, mixed with the dry signal, with coefficients changed
// between blocks of odd lengths and the states carried across.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "dsp/Biquad.h"
#include "dsp/StereoBiquad.h"
#include "dsp/StereoBiquadFourFrames.h"
#include "tests/ostracore/dsp/ExactBiquad.h"

namespace oc::test {
namespace {

constexpr float kRate = 48000.0f;
// Far below what a wrong term in any of the four frames gives, and below
// the products rounded to float of the plain one-frame form.
constexpr float kTolerance = 1e-6f;

std::vector<float> LoudNoise(int frames)
{
    std::vector<float> x(2 * static_cast<size_t>(frames));
    unsigned seed = 99;
    for (auto& v : x) {
        seed = seed * 1664525u + 1013904223u;
        v = 0.95f * (static_cast<float>(seed >> 8) / 8388608.0f - 1.0f);
    }
    return x;
}

TEST(StereoBiquadFourFrames, GivesTheOneFrameFilterUpToRounding)
{
    struct Case {
        BiquadCoefficients left, right;
        BiquadCoefficients changedLeft, changedRight; // from the middle on
    };
    const Case cases[] = {
        {BiquadCoefficients::Lowpass(20.0f, 8.0f, kRate), BiquadCoefficients::Highpass(20.0f, 0.25f, kRate),
         BiquadCoefficients::Lowpass(15000.0f, 8.0f, kRate), BiquadCoefficients::Highpass(9000.0f, 2.0f, kRate)},
        {BiquadCoefficients::Bandpass(300.0f, 8.0f, kRate), BiquadCoefficients::Notch(21000.0f, 0.7f, kRate),
         BiquadCoefficients::Bandpass(12000.0f, 0.25f, kRate), BiquadCoefficients::Notch(50.0f, 8.0f, kRate)},
        {BiquadCoefficients::PassThrough(), BiquadCoefficients::Peaking(1000.0f, 4.0f, 3.0f, kRate),
         BiquadCoefficients::LowShelf(100.0f, 1.0f, 0.2f, kRate), BiquadCoefficients::PassThrough()},
    };
    const int blockLengths[] = {32, 7, 1, 13, 4, 3, 64};
    constexpr int kFrames = 12000;
    const float dryGain = 0.3f, wetGain = 0.7f;
    const std::vector<float> input = LoudNoise(kFrames);
    for (size_t n = 0; n < std::size(cases); ++n) {
        const Case& c = cases[n];
        Biquad left, right;
        left.SetCoefficients(c.left);
        right.SetCoefficients(c.right);
        ExactBiquad exact[2];
        exact[0].SetCoefficients(c.left);
        exact[1].SetCoefficients(c.right);
        StereoBiquadFourFrames fours(c.left, c.right);
        std::vector<float> fast = input;
        float worst = 0.0f;
        bool changed = false;
        for (int done = 0, b = 0; done < kFrames; ++b) {
            if (!changed && done >= kFrames / 2) {
                changed = true;
                left.SetCoefficients(c.changedLeft);
                right.SetCoefficients(c.changedRight);
                exact[0].SetCoefficients(c.changedLeft);
                exact[1].SetCoefficients(c.changedRight);
                fours = StereoBiquadFourFrames(c.changedLeft, c.changedRight);
            }
            const int frames = std::min(blockLengths[b % 7], kFrames - done);
            StereoBiquad both(left, right);
            both.ProcessFramesMixedInFours(fours, fast.data() + 2 * done, frames, dryGain, wetGain);
            both.StoreInto(left, right);
            for (int i = 2 * done; i < 2 * (done + frames); ++i) {
                const float x = input[i];
                const float expected = dryGain * x + wetGain * exact[i % 2].Process(x);
                worst = std::max(worst, RelativeDifference(fast[i], expected));
            }
            done += frames;
        }
        EXPECT_LT(worst, kTolerance) << "case " << n;
    }
}

} // namespace
} // namespace oc::test
