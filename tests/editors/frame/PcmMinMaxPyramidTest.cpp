/*
 * Compares PcmMinMaxPyramid with a plain linear scan: for the same range both must give the same
 * extremes and the same first index of each. Ranges include both ends. The data is chosen to be
 * awkward, with many ties, signed zeros, infinities and NaN, and with lengths around the block
 * sizes. The last tests cover SamplePcmDataCache, which decodes a sample, builds a pyramid over it
 * and counts its builds, so that needless work shows up as a number.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <utility>

#include "editors/frame/PcmMinMaxPyramid.h"
#include "editors/frame/SamplePcmDataCache.h"
#include "model/project/Project.h"
#include "model/samples/PcmFloatSampleData.h"
#include "model/samples/Sample.h"
#include "model/samples/SampleFormat.h"

namespace ostra {
namespace {

// The reference answer. It needs first <= last with both inside the data, since it starts from
// pcm[first] without a check.
PcmExtremes Scan(const std::vector<float>& pcm, int32_t first, int32_t last)
{
    PcmExtremes e{pcm[size_t(first)], pcm[size_t(first)], first, first};
    for (int32_t i = first + 1; i <= last; ++i) {
        // The strict comparison keeps the first of equal values: 0.5, -1, -1 gives minIndex 1.
        // Zeros of either sign count as equal, and a NaN compares false, so it is passed over
        // unless it is the very first value, in which case it stays as both extremes.
        if (pcm[size_t(i)] < e.minValue) {
            e.minValue = pcm[size_t(i)];
            e.minIndex = i;
        }
        if (pcm[size_t(i)] > e.maxValue) {
            e.maxValue = pcm[size_t(i)];
            e.maxIndex = i;
        }
    }
    return e;
}

// Values from a few levels only, so ties are everywhere and the first index matters.
std::vector<float> CoarseNoise(size_t count, uint32_t seed)
{
    std::mt19937 random(seed);
    // Seventeen levels from -1 to 1 in steps of an eighth, which floats hold exactly, so equal
    // levels are truly equal values.
    std::uniform_int_distribution<int> level(-8, 8);
    std::vector<float> pcm(count);
    for (float& v : pcm)
        v = float(level(random)) / 8.0f;
    return pcm;
}

TEST(PcmMinMaxPyramidTest, AnswersExactlyWhatAScanFindsOverRandomRanges)
{
    // Lengths below one block, at block and level edges, and with ragged tails.
    for (size_t count : {1u, 15u, 16u, 17u, 255u, 256u, 4096u, 4097u, 70001u}) {
        const std::vector<float> pcm = CoarseNoise(count, uint32_t(count));
        const PcmMinMaxPyramid pyramid(pcm);
        std::mt19937 random(7);
        std::uniform_int_distribution<int32_t> index(0, int32_t(count) - 1);
        for (int trial = 0; trial < 2000; ++trial) {
            // The two draws come in either order and are swapped if needed, because both searches
            // expect the lower index first.
            int32_t a = index(random), b = index(random);
            if (a > b)
                std::swap(a, b);
            const PcmExtremes got = pyramid.MinMax(a, b), want = Scan(pcm, a, b);
            ASSERT_EQ(got.minIndex, want.minIndex) << count << " [" << a << ", " << b << "]";
            ASSERT_EQ(got.maxIndex, want.maxIndex) << count << " [" << a << ", " << b << "]";
            ASSERT_EQ(got.minValue, want.minValue);
            ASSERT_EQ(got.maxValue, want.maxValue);
        }
        // Random pairs seldom span all of a long array, so the full range is checked on its own.
        const PcmExtremes whole = pyramid.MinMax(0, int32_t(count) - 1), scan = Scan(pcm, 0, int32_t(count) - 1);
        EXPECT_EQ(whole.minIndex, scan.minIndex);
        EXPECT_EQ(whole.maxIndex, scan.maxIndex);
    }
}

TEST(PcmMinMaxPyramidTest, HasOneLevelPerPowerOfSixteenAndClampsRangesToTheData)
{
    const std::vector<float> pcm = CoarseNoise(70001, 3);
    const PcmMinMaxPyramid pyramid(pcm);
    EXPECT_EQ(pyramid.NumLevels(), 4); // 16, 256, 4096 and 65536 samples per block
    // Both ends lie outside the data and are pulled in to 0 and 70000, so the answer must match a
    // scan of everything.
    const PcmExtremes clamped = pyramid.MinMax(-5, 1 << 30), scan = Scan(pcm, 0, int32_t(pcm.size()) - 1);
    EXPECT_EQ(clamped.minIndex, scan.minIndex);
    EXPECT_EQ(clamped.maxIndex, scan.maxIndex);

    // With no samples there is nothing to point at, which an index of -1 reports.
    const std::vector<float> empty;
    EXPECT_EQ(PcmMinMaxPyramid(empty).MinMax(0, 10).minIndex, -1);
}

// A failed ASSERT returns from this helper only; the calling loop goes on with its next range.
void ExpectScanResult(const std::vector<float>& pcm, const PcmMinMaxPyramid& pyramid, int32_t a, int32_t b)
{
    const PcmExtremes got = pyramid.MinMax(a, b), want = Scan(pcm, a, b);
    ASSERT_EQ(got.minIndex, want.minIndex) << pcm.size() << " [" << a << ", " << b << "]";
    ASSERT_EQ(got.maxIndex, want.maxIndex) << pcm.size() << " [" << a << ", " << b << "]";
    // -0.0f == 0.0f holds, so comparing values alone would miss a zero of the wrong sign.
    ASSERT_EQ(std::signbit(got.minValue), std::signbit(want.minValue));
    ASSERT_EQ(std::signbit(got.maxValue), std::signbit(want.maxValue));
    ASSERT_EQ(got.minValue, want.minValue);
    ASSERT_EQ(got.maxValue, want.maxValue);
}

TEST(PcmMinMaxPyramidTest, AnswersShortRangesAndTheBandsOfAWaveformLikeAScan)
{
    // Five levels, so a band crosses group edges at every one of them.
    const std::vector<float> pcm = CoarseNoise((1 << 20) + 4099, 11);
    const PcmMinMaxPyramid pyramid(pcm);
    // The data is 16^5 = 1048576 samples plus 4099, enough for one full block at the fifth level
    // and a ragged tail.
    EXPECT_EQ(pyramid.NumLevels(), 5);
    std::mt19937 random(5);
    std::uniform_int_distribution<int32_t> index(0, int32_t(pcm.size()) - 1), length(0, 300);
    for (int trial = 0; trial < 5000; ++trial) {
        const int32_t a = index(random);
        // Lengths of 0 to 300 give ranges of 1 to 301 samples, cut off at the last sample.
        ExpectScanResult(pcm, pyramid, a, std::min(a + length(random), int32_t(pcm.size()) - 1));
    }
    for (int32_t columns : {7, 1920, 4000}) {
        // Gives about 150382, 548 and 263 samples per column. Each band ends one sample before the
        // next begins, so the bands neither overlap nor leave gaps.
        const double perColumn = double(pcm.size()) / columns;
        for (int32_t x = 0; x < columns; ++x)
            ExpectScanResult(pcm, pyramid, int32_t(x * perColumn), int32_t((x + 1) * perColumn) - 1);
    }
}

TEST(PcmMinMaxPyramidTest, KeepsTheFirstOfEqualZerosAndInfinitiesAndScansDataHoldingNaN)
{
    const float infinity = std::numeric_limits<float>::infinity();
    std::vector<float> zeros(5000);
    // Mixes both zeros with an infinity at 97, 388 and so on. In a range of zeros alone the first
    // sample is both extremes: [1, 3] holds 0, 0, -0 and must answer index 1 twice, with a
    // positive sign.
    for (size_t i = 0; i < zeros.size(); ++i)
        zeros[i] = (i * 7919) % 3 == 0 ? -0.0f : ((i * 7919) % 3 == 1 ? 0.0f : (i % 97 == 0 ? infinity : 0.0f));
    zeros[4321] = -infinity;
    const PcmMinMaxPyramid zeroPyramid(zeros);
    std::mt19937 random(9);
    std::uniform_int_distribution<int32_t> index(0, int32_t(zeros.size()) - 1);
    for (int trial = 0; trial < 2000; ++trial) {
        int32_t a = index(random), b = index(random);
        ExpectScanResult(zeros, zeroPyramid, std::min(a, b), std::max(a, b));
    }

    std::vector<float> withNaN = CoarseNoise(5000, 13);
    withNaN[100] = std::numeric_limits<float>::quiet_NaN();
    withNaN[4999] = std::numeric_limits<float>::quiet_NaN();
    const PcmMinMaxPyramid nanPyramid(withNaN);
    // The ranges hold NaN inside and at the end, at the start, only at the end, and not at all.
    // Starting at 100, each comparison is false and both indices stay 100.
    for (const auto& [a, b] : {std::pair{0, 4999}, std::pair{100, 3000}, std::pair{101, 4999}, std::pair{17, 99}}) {
        const PcmExtremes got = nanPyramid.MinMax(a, b);
        const PcmExtremes want = Scan(withNaN, a, b);
        // Only indices are compared, because a NaN value never equals itself.
        EXPECT_EQ(got.minIndex, want.minIndex) << a << " " << b;
        EXPECT_EQ(got.maxIndex, want.maxIndex) << a << " " << b;
    }
}

// The sample is stereo with constant channels, 0.5 left and -0.25 right, so one value tells
// whether the cache holds the left channel, the right one or their mix.
class SamplePcmDataCacheKeyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::vector<float> left(1000, 0.5f), right(1000, -0.25f);
        sample = project.CreateSample(
            "Stereo", std::make_unique<PcmFloatSampleData>(true, 48000, std::move(left), std::move(right)), "", "");
    }
    void SetTarget(HashName format)
    {
        sample->SetTargetFormat(format);
        // Setting the format alone is not enough here: the target data is brought up to date
        // before a cache reads it.
        sample->ConditionUpdateTargetData();
    }

    Project project{true};
    Sample* sample = nullptr;
};

TEST_F(SamplePcmDataCacheKeyTest, AStereoTargetReplacesTheMonoMixOfTheSource)
{
    SetTarget(SampleFormat::Pcm7Bit);
    ASSERT_EQ(sample->TargetData()->NumChannels(), 1);
    SamplePcmDataCache upper;
    upper.ConditionalUpdate(*sample, 0);
    ASSERT_NE(upper.SourcePcmData(), nullptr);
    EXPECT_FLOAT_EQ((*upper.SourcePcmData())[10], 0.125f); // the mix of 0.5 and -0.25

    SetTarget(SampleFormat::PcmFloat);
    ASSERT_EQ(sample->TargetData()->NumChannels(), 2);
    // The source is untouched and only the target now has two channels, yet the cache that held
    // the mix must switch to the left channel.
    upper.ConditionalUpdate(*sample, 0);
    EXPECT_FLOAT_EQ((*upper.SourcePcmData())[10], 0.5f);
    SamplePcmDataCache lower;
    lower.ConditionalUpdate(*sample, 1);
    EXPECT_FLOAT_EQ((*lower.SourcePcmData())[10], -0.25f);
}

TEST_F(SamplePcmDataCacheKeyTest, DecodesAndBuildsItsPyramidOncePerDataVersion)
{
    SetTarget(SampleFormat::Pcm7Bit);
    SamplePcmDataCache cache;
    cache.ConditionalUpdate(*sample, 0);
    const int32_t builds = cache.Builds();
    EXPECT_EQ(builds, 2); // the source mix and the 7-bit target
    for (int frame = 0; frame < 10; ++frame)
        cache.ConditionalUpdate(*sample, 0);
    EXPECT_EQ(cache.Builds(), builds);
    EXPECT_EQ(cache.SourcePyramid().MinMax(0, 999).maxValue, 0.125f);

    // The samples stay the same; the raised version alone must trigger a rebuild.
    sample->IncrementSourceVersion();
    cache.ConditionalUpdate(*sample, 0);
    EXPECT_EQ(cache.Builds(), builds + 1); // only the source again
}

} // namespace
} // namespace ostra
