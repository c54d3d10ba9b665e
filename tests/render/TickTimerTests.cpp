#include <limits>

#include <gtest/gtest.h>

#include "render/window/TickTimer.h"

namespace ostra {
namespace {

TEST(TickTimer, FirstTickIsSmallestPositiveFloatAndStallsAreClamped)
{
    struct Step {
        double now;
        float expected;
    };
    const Step steps[] = {
        {1000.0, std::numeric_limits<float>::denorm_min()}, // not the time since the clock started
        {1000.0, std::numeric_limits<float>::denorm_min()}, // no time passed: still never 0
        {1002.0, 0.25f},                                    // a 2 s stall
        {1002.016, float(1002.016 - 1002.0)},
        {1001.0, std::numeric_limits<float>::denorm_min()}, // a clock going backwards
    };
    TickTimer timer;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.now);
        EXPECT_EQ(timer.Next(step.now), step.expected);
    }
}

} // namespace
} // namespace ostra
