// The run form of the feedback guard must treat every value as the one-value
// form does, and its quick test must find any value beyond full scale, a
// signed infinity or a NaN of either sign wherever it sits in the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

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
// group, comes out as the one-value form gives it, and the rest untouched.
TEST(FeedbackSafety, BentRunMatchesOneValueAtATimeWhereverTheOddValuesSit)
{
    const float odd[] = {1.5f, -3.0f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()};
    for (int length : {3, 8, 20})
        for (int at = 0; at < length; ++at)
            for (int other : {-1, 1, 8}) {
                std::vector<float> run(static_cast<size_t>(length));
                for (int i = 0; i < length; ++i)
                    run[static_cast<size_t>(i)] = 0.9f - 0.1f * static_cast<float>(i % 19);
                run[static_cast<size_t>(at)] = odd[static_cast<size_t>(at) % 4];
                if (other > 0 && at + other < length)
                    run[static_cast<size_t>(at + other)] = -odd[static_cast<size_t>(at + 1) % 4];
                std::vector<float> bent = run;
                BendFlushedRun(bent.data(), length);
                for (int i = 0; i < length; ++i) {
                    const float expected = LimitFeedback(run[static_cast<size_t>(i)]);
                    const float got = bent[static_cast<size_t>(i)];
                    EXPECT_TRUE(got == expected || (std::isnan(got) && std::isnan(expected)))
                        << "length " << length << ", odd value at " << at << ", value " << i;
                }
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
