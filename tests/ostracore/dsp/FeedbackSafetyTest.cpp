// The run form of the feedback guard must treat every value as the one-value
// form does, and its quick test must find any value beyond full scale, a
// signed infinity or a NaN of either sign wherever it sits in the run.
#include <gtest/gtest.h>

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

} // namespace
} // namespace oc
