/*
 * Checks the conversion of logical sizes to whole pixels, where window and font factors are kept
 * apart and both default to 1. Integer results round halves to even; the float versions do not
 * round.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "render/DpiScaling.h"

namespace ostra {
namespace {

TEST(DpiScaling, ScaledSizesRoundHalvesToEvenAndSaturate)
{
    struct Case {
        float value, factor;
        int expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // 6 * 1.25 = 7.5 goes up to 8, but 6 * 1.75 = 10.5 goes down to 10. NaN gives 0, and products
    // beyond the int range stop at its ends.
    const Case cases[] = {
        {2.5f, 1.0f, 2},   {3.5f, 1.0f, 4},    {7.0f, 1.25f, 9},   {-2.5f, 1.0f, -2},
        {6.0f, 1.25f, 8},  {6.0f, 1.75f, 10},  {nan, 1.0f, 0},     {1.0f, nan, 0},
        {3e9f, 1.0f, std::numeric_limits<int>::max()}, {-3e9f, 1.0f, std::numeric_limits<int>::min()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " x " + std::to_string(c.factor));
        EXPECT_EQ(DpiScaling::ScaleCustom(c.value, c.factor), c.expected);
    }
    const DpiScaling dpi(1.5f, 2.0f);
    EXPECT_EQ(dpi.ScaleForWindow(5.0f), 8); // 7.5
    EXPECT_EQ(dpi.ScaleForFont(5.25f), 10); // 10.5
    EXPECT_FLOAT_EQ(dpi.ScaleForWindowFloat(5.0f), 7.5f);
    EXPECT_FLOAT_EQ(dpi.ScaleForFontFloat(5.25f), 10.5f);
    EXPECT_EQ(DpiScaling().Window(), 1.0f);
    EXPECT_EQ(DpiScaling().Font(), 1.0f);
}

} // namespace
} // namespace ostra
