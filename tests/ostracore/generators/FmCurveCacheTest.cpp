// Custom FM curves are decoded once per audio system and shared: a curve that
// comes again must give the same table as decoding it afresh, a buffer reused
// for a different curve must never be mistaken for the one it held before,
// and a table someone holds never changes, however many curves arrive.
#include <gtest/gtest.h>

#include <vector>

#include "PackedCurve.h"
#include "generators/FmCurveCache.h"
#include "system/AudioSystem.h"

namespace oc {
namespace {

using testing::PackCurve;

std::vector<float> Ramp(float from, float to)
{
    return PackCurve({{0.0f, from}, {1.0f, to}}, {0.0f});
}

float End(const FmCurveCache::Handle& h)
{
    return h.Wave()[kOperatorWaveSize];
}

TEST(FmCurveCache, GivesExactlyTheDecodedTable)
{
    FmCurveCache cache;
    const auto packed = PackCurve({{0.0f, 0.0f}, {0.3f, 1.0f}, {1.0f, -1.0f}}, {1.0f, -2.0f}, true);
    OperatorWave direct{};
    DecodeCustomCurve(packed.data(), direct);
    const auto cached = cache.Acquire(packed.data());
    EXPECT_EQ(cached.Wave(), direct);
    // Asked again, it is the same table, shared.
    const auto again = cache.Acquire(packed.data());
    EXPECT_EQ(&again.Wave(), &cached.Wave());
    EXPECT_EQ(cache.Kept(), 1);
}

TEST(FmCurveCache, SameBufferWithNewContentGivesTheNewCurve)
{
    FmCurveCache cache;
    auto buffer = Ramp(-1.0f, 1.0f);
    const auto rising = cache.Acquire(buffer.data());
    buffer = Ramp(1.0f, -1.0f);
    const auto falling = cache.Acquire(buffer.data());
    EXPECT_GT(End(rising), 0.9f);
    EXPECT_LT(End(falling), -0.9f);
    // The first table is untouched by the second curve.
    EXPECT_LT(rising.Wave()[0], -0.9f);
}

TEST(FmCurveCache, StaysCorrectWhenMoreCurvesArriveThanItKeeps)
{
    FmCurveCache cache(8);
    const auto first = Ramp(-1.0f, 0.5f);
    const auto held = cache.Acquire(first.data());
    const float firstEnd = End(held);
    for (int i = 0; i < 200; ++i) {
        const float end = -1.0f + static_cast<float>(i) / 100.0f;
        const auto curve = Ramp(0.0f, end);
        EXPECT_NEAR(End(cache.Acquire(curve.data())), end, 1e-6) << i;
    }
    // Tables nobody held made room for the next curves; the held one stayed.
    EXPECT_EQ(cache.Kept(), 8);
    EXPECT_EQ(cache.Overflowed(), 0);
    EXPECT_EQ(End(held), firstEnd);
    EXPECT_EQ(End(cache.Acquire(first.data())), firstEnd);
}

TEST(FmCurveCache, EveryHeldTableStaysWhenMoreAreHeldThanItKeeps)
{
    FmCurveCache cache(2);
    std::vector<FmCurveCache::Handle> handles;
    for (int i = 0; i < 5; ++i) {
        const auto curve = Ramp(0.0f, 0.1f * static_cast<float>(i + 1));
        handles.push_back(cache.Acquire(curve.data()));
    }
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(End(handles[static_cast<size_t>(i)]), 0.1f * static_cast<float>(i + 1), 1e-6) << i;
    EXPECT_EQ(cache.Kept(), 2);
    EXPECT_EQ(cache.Overflowed(), 3);
    handles.clear();
    EXPECT_EQ(cache.Overflowed(), 0);
}

TEST(FmCurveCache, NoCurveIsSilent)
{
    FmCurveCache cache;
    const auto silent = cache.Acquire(nullptr);
    for (float v : silent.Wave())
        ASSERT_EQ(v, 0.0f);
    EXPECT_EQ(&silent.Wave(), &SilentOperatorWave());
    EXPECT_EQ(cache.Kept(), 0);
}

TEST(FmCurveCache, EachAudioSystemKeepsItsOwnCurves)
{
    AudioSystem a(48000.0f), b(48000.0f);
    EXPECT_NE(&a.Curves(), &b.Curves());
    const auto curve = Ramp(-1.0f, 1.0f);
    const auto inA = a.Curves().Acquire(curve.data());
    EXPECT_EQ(a.Curves().Kept(), 1);
    EXPECT_EQ(b.Curves().Kept(), 0);
}

} // namespace
} // namespace oc
