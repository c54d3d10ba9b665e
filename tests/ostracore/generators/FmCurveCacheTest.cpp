// Custom FM curves are decoded once and shared: a curve that comes again
// must give the same table as decoding it afresh, and a buffer reused for a
// different curve must never be mistaken for the one it held before.
#include <gtest/gtest.h>

#include <vector>

#include "PackedCurve.h"
#include "generators/FmCurveCache.h"

namespace oc {
namespace {

using testing::PackCurve;

std::vector<float> Ramp(float from, float to)
{
    return PackCurve({{0.0f, from}, {1.0f, to}}, {0.0f});
}

TEST(FmCurveCache, GivesExactlyTheDecodedTable)
{
    const auto packed = PackCurve({{0.0f, 0.0f}, {0.3f, 1.0f}, {1.0f, -1.0f}}, {1.0f, -2.0f}, true);
    OperatorWave direct{};
    DecodeCustomCurve(packed.data(), direct);
    const auto cached = DecodedCustomCurve(packed.data());
    EXPECT_EQ(*cached, direct);
    // Asked again, it is the same table, shared.
    EXPECT_EQ(DecodedCustomCurve(packed.data()).get(), cached.get());
}

TEST(FmCurveCache, SameBufferWithNewContentGivesTheNewCurve)
{
    auto buffer = Ramp(-1.0f, 1.0f);
    const auto rising = DecodedCustomCurve(buffer.data());
    buffer = Ramp(1.0f, -1.0f);
    const auto falling = DecodedCustomCurve(buffer.data());
    EXPECT_GT((*rising)[kOperatorWaveSize], 0.9f);
    EXPECT_LT((*falling)[kOperatorWaveSize], -0.9f);
    // The first table is untouched by the second curve.
    EXPECT_LT((*rising)[0], -0.9f);
}

TEST(FmCurveCache, StaysCorrectWhenMoreCurvesArriveThanItKeeps)
{
    const auto first = Ramp(-1.0f, 0.5f);
    const float firstEnd = (*DecodedCustomCurve(first.data()))[kOperatorWaveSize];
    for (int i = 0; i < 200; ++i) {
        const float end = -1.0f + static_cast<float>(i) / 100.0f;
        const auto curve = Ramp(0.0f, end);
        EXPECT_NEAR((*DecodedCustomCurve(curve.data()))[kOperatorWaveSize], end, 1e-6) << i;
    }
    EXPECT_EQ((*DecodedCustomCurve(first.data()))[kOperatorWaveSize], firstEnd);
}

TEST(FmCurveCache, NoCurveIsSilent)
{
    const auto silent = DecodedCustomCurve(nullptr);
    for (float v : *silent)
        ASSERT_EQ(v, 0.0f);
}

} // namespace
} // namespace oc
