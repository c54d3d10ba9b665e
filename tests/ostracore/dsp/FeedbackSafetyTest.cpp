// The run form of the feedback guard must treat every value as the one-value
// form does, and its quick test must find any value beyond full scale, a
// signed infinity or a NaN of either sign wherever it sits in the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include <xmmintrin.h>

#include "dsp/FeedbackBendInVectors.h"
#include "dsp/FeedbackSafety.h"

namespace oc {
namespace {

TEST(FeedbackSafety, QuickTestFindsEveryValueBeyondFullScale)
{
    const float beyond[] = {std::nextafter(1.0f, 2.0f), -std::nextafter(1.0f, 2.0f), 3.0f, -1e30f,
                            std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN()};
    for (float odd : beyond)
        for (int at : {0, 5, 30}) {
            std::vector<float> run(31, 0.25f);
            run[static_cast<size_t>(at)] = odd;
            EXPECT_TRUE(AnyBeyondFullScale(run.data(), 31)) << odd << " at " << at;
        }
    const std::vector<float> within = {1.0f, -1.0f, 0.0f, -0.0f, 1e-30f, -0.999f, 0.5f};
    EXPECT_FALSE(AnyBeyondFullScale(within.data(), static_cast<int>(within.size())));
}

TEST(FeedbackSafety, RunMatchesOneValueAtATime)
{
    std::vector<float> run = {0.5f, -1.0f, 1e-20f, -1e-17f, 1.5f, -2.5f, 1.0f, 0.999f,
                              std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()};
    for (size_t length : {size_t(4), run.size()}) {
        std::vector<float> together(run.begin(), run.begin() + static_cast<long>(length));
        LimitFeedbackRun(together.data(), static_cast<int>(length));
        for (size_t i = 0; i < length; ++i)
            EXPECT_EQ(together[i], LimitFeedback(run[i])) << "value " << i << " of " << length;
    }
}

// The bend of a flushed run skips groups of values within full scale: a
// value to bend at any place of runs as long as one group, two and a half,
// or shorter than a group, alone or beside another in the same or the next
// group, comes out as the one-value form gives it, and the rest untouched;
// by each form of the run's bend this processor has.
TEST(FeedbackSafety, BentRunMatchesOneValueAtATimeWhereverTheOddValuesSit)
{
    using Bend = void (*)(float*, int);
    std::vector<std::pair<const char*, Bend>> forms = {{"one by one", BendFlushedRunOneByOne}};
    if (BendsInVectors())
        forms.emplace_back("in vectors", BendFlushedRunInVectors);
    const float odd[] = {1.5f, -3.0f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(),
                         -std::numeric_limits<float>::infinity(), 20.0f};
    for (const auto& [name, bendRun] : forms)
        for (int length : {3, 8, 20})
            for (int at = 0; at < length; ++at)
                for (int other : {-1, 1, 8}) {
                    std::vector<float> run(static_cast<size_t>(length));
                    for (int i = 0; i < length; ++i)
                        run[static_cast<size_t>(i)] = 0.9f - 0.1f * static_cast<float>(i % 19);
                    run[static_cast<size_t>(at)] = odd[static_cast<size_t>(at) % 6];
                    if (other > 0 && at + other < length)
                        run[static_cast<size_t>(at + other)] = -odd[static_cast<size_t>(at + 1) % 6];
                    std::vector<float> bent = run;
                    bendRun(bent.data(), length);
                    for (int i = 0; i < length; ++i) {
                        const float expected = LimitFeedback(run[static_cast<size_t>(i)]);
                        const float got = bent[static_cast<size_t>(i)];
                        EXPECT_EQ(std::bit_cast<uint32_t>(got), std::bit_cast<uint32_t>(expected))
                            << name << ": length " << length << ", odd value at " << at << ", value " << i;
                    }
                }
}

// The exponential of the vector bend must be the C library's float
// exponential to the bit for every input the bend can give it: -2 (a - 1)
// for each float magnitude a above 1 up to 16, where larger ones are taken.
TEST(FeedbackSafety, VectorExponentialIsTheLibrarysForEveryInputTheBendGives)
{
    if (!BendsInVectors())
        GTEST_SKIP() << "no AVX2 and fused multiply-add on this processor";
    const uint32_t first = std::bit_cast<uint32_t>(1.0f) + 1, sixteen = std::bit_cast<uint32_t>(16.0f);
    std::vector<float> x, e(4096);
    size_t compared = 0, differ = 0;
    for (uint32_t bits = first; bits <= sixteen; ++bits) {
        x.push_back(-2.0f * (std::bit_cast<float>(bits) - 1.0f));
        if (x.size() == e.size() || bits == sixteen) {
            while (x.size() % 4 != 0)
                x.push_back(x.back());
            ExpInVectors(x.data(), e.data(), static_cast<int>(x.size()));
            for (size_t i = 0; i < x.size(); ++i)
                differ += std::bit_cast<uint32_t>(e[i]) != std::bit_cast<uint32_t>(std::exp(x[i]));
            compared += x.size();
            x.clear();
        }
    }
    EXPECT_EQ(differ, 0u) << "of " << compared;
}

// The vector bend's exponential must give the C library's results to the
// bit, so it is held to the one-value form for every float magnitude where
// the bend is below 2 (beyond 16 the bend is 2: the test below), of both
// signs, and for magnitudes beyond it at every 997th float, the infinities
// and NaNs; both with the rendering thread's flush of denormals and without.
// (Every one of the 2^32 floats, flushed, was also compared once.)
TEST(FeedbackSafety, VectorBendMatchesOneValueAtATimeForEveryMagnitude)
{
    if (!BendsInVectors())
        GTEST_SKIP() << "no AVX2 and fused multiply-add on this processor";
    const uint32_t first = std::bit_cast<uint32_t>(1.0f) + 1, sixteen = std::bit_cast<uint32_t>(16.0f);
    const uint32_t infinity = std::bit_cast<uint32_t>(std::numeric_limits<float>::infinity());
    std::vector<uint32_t> beyondSixteen;
    for (uint32_t bits = sixteen + 1; bits < infinity; bits += 997)
        beyondSixteen.push_back(bits);
    for (uint32_t bits : {infinity - 1, infinity, infinity + 1, 0x7FC00000u, 0x7FFFFFFFu})
        beyondSixteen.push_back(bits);
    // Both signs of each magnitude, a piece at a time.
    std::vector<float> run, bent;
    size_t compared = 0, differ = 0;
    const auto compare = [&] {
        bent = run;
        BendFlushedRunInVectors(bent.data(), static_cast<int>(bent.size()));
        for (size_t i = 0; i < run.size(); ++i)
            differ += std::bit_cast<uint32_t>(bent[i]) != std::bit_cast<uint32_t>(LimitFeedback(run[i]));
        compared += run.size();
        run.clear();
    };
    const auto add = [&](uint32_t magnitude) {
        run.push_back(std::bit_cast<float>(magnitude));
        run.push_back(std::bit_cast<float>(magnitude | 0x80000000u));
        if (run.size() == 8192)
            compare();
    };
    const unsigned plainMode = _mm_getcsr();
    for (unsigned mode : {plainMode, plainMode | 0x8040u}) {
        _mm_setcsr(mode);
        compared = differ = 0;
        for (uint32_t bits = first; bits <= sixteen; ++bits)
            add(bits);
        for (uint32_t bits : beyondSixteen)
            add(bits);
        compare();
        _mm_setcsr(plainMode);
        EXPECT_EQ(differ, 0u) << "of " << compared << ", MXCSR " << std::hex << mode;
    }
}

// Every float magnitude from just above full scale to where the bend has
// reached 2: within 1e-6 of 1 + tanh(a - 1), never falling as the magnitude
// grows, and inside [1, 2]; and 2 beyond.
TEST(FeedbackSafety, BendIsCloseToTanhMonotoneAndBoundedForEveryFloat)
{
    float previous = 1.0f;
    float worst = 0.0f;
    int falls = 0, outside = 0;
    for (float a = std::nextafter(1.0f, 2.0f); a <= 16.0f; a = std::nextafter(a, 32.0f)) {
        const float bent = BentAboveFullScale(a);
        worst = std::max(worst, static_cast<float>(std::fabs(bent - (1.0 + std::tanh(static_cast<double>(a) - 1.0)))));
        falls += bent < previous;
        outside += bent < 1.0f || bent > 2.0f;
        previous = bent;
    }
    EXPECT_LT(worst, 1e-6f);
    EXPECT_EQ(falls, 0);
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(previous, 2.0f);
    for (float a : {17.0f, 1e6f, 1e30f, std::numeric_limits<float>::max()})
        EXPECT_EQ(LimitFeedback(a), 2.0f) << a;
    EXPECT_EQ(LimitFeedback(-3.0f), -BentAboveFullScale(3.0f));
}

} // namespace
} // namespace oc
