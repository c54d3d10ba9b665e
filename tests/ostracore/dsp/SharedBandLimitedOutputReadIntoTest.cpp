// Reading a shared output into a block that holds nothing yet must give the
// block adding it to a cleared one gives, bit for bit, whichever parts of
// the output draw, rest or are taken back after the filters, whatever the
// block held before.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <ostream>

#include "dsp/SharedBandLimitedOutput.h"
#include "system/RenderBlock.h"

namespace oc {
namespace {

constexpr float kRate = 48000.0f;
constexpr int kBlocks = 48;

struct ReadIntoCase {
    const char* name;
    BandLimitSettings settings;
    bool centred, panned;
    // A centred voice moved to a pan halfway: a step taken back after the
    // filters as the bass cut's answer decays.
    bool restated;
};

BandLimitSettings Settings(float treble, float bass)
{
    BandLimitSettings s;
    s.trebleFrequency = treble;
    s.highPassFrequency = bass;
    return s;
}

const ReadIntoCase kCases[] = {
    {"TrebleAndBassCentred", Settings(14000.0f, 16.0f), true, false, false},
    {"TrebleAndBassPanned", Settings(14000.0f, 16.0f), false, true, false},
    {"TrebleAndBassBoth", Settings(14000.0f, 16.0f), true, true, false},
    {"TrebleAndBassRestated", Settings(14000.0f, 16.0f), true, false, true},
    {"BassOnlyCentred", Settings(0.0f, 40.0f), true, false, false},
    {"TrebleOnlyCentred", Settings(9000.0f, 0.0f), true, false, false},
    {"TrebleOnlyBoth", Settings(9000.0f, 0.0f), true, true, false},
    {"NeitherBoth", Settings(0.0f, 0.0f), true, true, false},
    {"NothingDrawn", Settings(14000.0f, 16.0f), false, false, false},
};

void PrintTo(const ReadIntoCase& c, std::ostream* os) { *os << c.name; }

// Steps in bursts with silent blocks between, so that the filters come to
// rest and the parts that drew nothing are skipped.
void DrawBlock(SharedBandLimitedOutput& output, const ReadIntoCase& c, int block, float& level)
{
    if (c.restated && block == kBlocks / 2)
        output.Restate({0.5f, 0.0f, 0.0f}, {0.0f, 0.6f, 0.3f}, level, 0.5f * level);
    if (block % 8 >= 4)
        return;
    for (int k = 0; k < 3; ++k) {
        const float next = (block + k) % 5 == 0 ? 0.0f : std::sin(0.7f * static_cast<float>(3 * block + k));
        const double time = 7.0 * k + 2.5 + 0.1 * block;
        if (c.centred)
            output.AddStep(time, next - level, {0.5f, 0.0f, 0.0f});
        if (c.panned)
            output.AddStep(time + 1.0, next - level, {0.0f, 0.6f, 0.3f});
        level = next;
    }
}

class SharedOutputReadInto : public ::testing::TestWithParam<ReadIntoCase> {};

TEST_P(SharedOutputReadInto, GivesTheBitsOfAddingToAClearedBlock)
{
    const ReadIntoCase& c = GetParam();
    // Whole render blocks, which have a read of their own, and shorter ones.
    for (int frames : {kBlockFrames, 19}) {
        for (bool measure : {false, true}) {
            auto added = std::make_unique<SharedBandLimitedOutput>();
            auto into = std::make_unique<SharedBandLimitedOutput>();
            added->Configure(c.settings, kRate);
            into->Configure(c.settings, kRate);
            float addedLevel = 0.0f, intoLevel = 0.0f;
            for (int b = 0; b < kBlocks; ++b) {
                DrawBlock(*added, c, b, addedLevel);
                DrawBlock(*into, c, b, intoLevel);
                float cleared[2 * kBlockFrames] = {};
                float stale[2 * kBlockFrames];
                std::fill(stale, stale + 2 * kBlockFrames, std::numeric_limits<float>::quiet_NaN());
                const float addedPeak = added->ReadAdd(cleared, frames, measure);
                const float intoPeak = into->ReadInto(stale, frames, measure);
                ASSERT_EQ(std::memcmp(cleared, stale, 2 * sizeof(float) * static_cast<size_t>(frames)), 0)
                    << "block " << b << " of " << frames << " frames, measure " << measure;
                ASSERT_EQ(addedPeak, intoPeak) << "block " << b;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Parts, SharedOutputReadInto, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ReadIntoCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace oc
