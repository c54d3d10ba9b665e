// Centred voices whose runs of chip levels fall at the same times are drawn
// once, as the sum of their scaled levels. That must sound as each voice
// drawn into an output of its own and the outputs added, and leave each
// voice the area it would have kept alone, whatever the voice's level array
// holds once its run has been handed over.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <vector>

#include "dsp/SharedBandLimitedOutput.h"
#include "system/RenderBlock.h"

namespace oc {
namespace {

constexpr float kRate = 48000.0f;
constexpr int kBlocks = 40;

// One voice's runs: every block it puts out `count` levels from
// `firstClock` on, a clock period apart.
struct VoiceRuns {
    double firstClock;
    double clockPeriod;
    int count;
    SharedOutputGains gains;
};

struct HoldCase {
    const char* name;
    std::vector<VoiceRuns> voices;
};

constexpr double kSamplesPerClock = kRate / 7670454.0;
constexpr double kOpnPeriod = 144.0; // clocks per chip sample

SharedOutputGains Centred(float gain) { return {gain, 0.0f, 0.0f}; }

const HoldCase kCases[] = {
    {"ChordStartedTogether",
     {{0.0, kOpnPeriod, 36, Centred(0.5f)},
      {0.0, kOpnPeriod, 36, Centred(0.25f)},
      {0.0, kOpnPeriod, 36, Centred(1.0f)},
      {0.0, kOpnPeriod, 36, Centred(0.125f)}}},
    {"StartedApart",
     {{0.0, kOpnPeriod, 36, Centred(0.5f)},
      {37.5, kOpnPeriod, 36, Centred(0.75f)},
      {0.0, kOpnPeriod, 36, Centred(0.3f)},
      {37.5, kOpnPeriod, 36, Centred(0.6f)},
      {90.0, kOpnPeriod, 36, Centred(0.9f)}}},
    {"PannedBesideCentred",
     {{0.0, kOpnPeriod, 36, Centred(0.5f)},
      {0.0, kOpnPeriod, 36, {0.0f, 0.7f, 0.2f}},
      {0.0, kOpnPeriod, 36, Centred(0.4f)}}},
    // The last levels fall past the end of the longest block the output
    // reads and are held to it.
    {"ReachingTheBuffersEnd",
     {{62.0 / kSamplesPerClock, kOpnPeriod, 10, Centred(0.5f)},
      {62.0 / kSamplesPerClock, kOpnPeriod, 10, Centred(0.8f)}}},
    // More start times than runs held, and a run longer than one held: the
    // rest are drawn at once.
    {"MoreRunsThanHeld",
     {{0.0, kOpnPeriod, 36, Centred(0.2f)},  {10.0, kOpnPeriod, 36, Centred(0.3f)},
      {20.0, kOpnPeriod, 36, Centred(0.4f)}, {30.0, kOpnPeriod, 36, Centred(0.5f)},
      {40.0, kOpnPeriod, 36, Centred(0.6f)}, {50.0, kOpnPeriod, 36, Centred(0.7f)},
      {60.0, kOpnPeriod, 36, Centred(0.8f)}, {70.0, kOpnPeriod, 36, Centred(0.9f)},
      {80.0, kOpnPeriod, 36, Centred(1.0f)}, {0.0, kOpnPeriod, 36, Centred(0.45f)},
      {80.0, kOpnPeriod, 36, Centred(0.55f)}}},
    {"LongerThanHeld",
     {{0.0, kOpnPeriod / 2.0, 70, Centred(0.5f)}, {0.0, kOpnPeriod / 2.0, 70, Centred(0.6f)}}},
};

void PrintTo(const HoldCase& c, std::ostream* os) { *os << c.name; }

// Levels that change most chip samples and hold now and then.
float Level(int voice, int sample)
{
    const double x = 0.011 * (voice + 1) * sample + voice;
    const float v = static_cast<float>(std::sin(x) * std::cos(3.1 * x + voice));
    return sample % 11 == 5 ? std::round(v * 4.0f) / 4.0f : v;
}

struct Render {
    std::vector<float> stereo;
    // Each voice's area over its last block, up to a period past its run.
    std::vector<double> areas;
};

// Draws the voices listed in `only` (all when empty) into one output.
Render Draw(const HoldCase& c, const std::vector<int>& only, bool moveOnMidway = false)
{
    auto output = std::make_unique<SharedBandLimitedOutput>();
    BandLimitSettings settings;
    output->Configure(settings, kRate);
    const int voices = static_cast<int>(c.voices.size());
    std::vector<float> dac(static_cast<size_t>(voices), 0.0f);
    std::vector<int> sample(static_cast<size_t>(voices), 0);
    Render r;
    r.areas.resize(static_cast<size_t>(voices));
    float block[2 * kBlockFrames];
    for (int b = 0; b < kBlocks; ++b) {
        for (int v = 0; v < voices; ++v) {
            if (!only.empty() && std::find(only.begin(), only.end(), v) == only.end())
                continue;
            const VoiceRuns& runs = c.voices[static_cast<size_t>(v)];
            // A voice's levels live in its own render, as a chip's stretch does.
            float levels[128];
            const int count = runs.count;
            for (int k = 0; k < count; ++k)
                levels[k] = Level(v, sample[static_cast<size_t>(v)] + k);
            // Halfway, one voice leaves the chord's times and joins again.
            double first = runs.firstClock;
            if (moveOnMidway && v == 0 && b >= kBlocks / 2 && b < kBlocks / 2 + 3)
                first += 5.0;
            const DenseRun run{first, runs.clockPeriod, kSamplesPerClock, levels, count};
            DenseArea area;
            output->AddStepRun(run, dac[static_cast<size_t>(v)], runs.gains, area);
            dac[static_cast<size_t>(v)] = levels[count - 1];
            const double end = first + count * runs.clockPeriod;
            r.areas[static_cast<size_t>(v)] = area.area + levels[count - 1] * (end - area.clock);
            sample[static_cast<size_t>(v)] += count;
            std::fill(levels, levels + count, 1e3f);
        }
        std::fill(block, block + 2 * kBlockFrames, 0.0f);
        output->ReadAdd(block, kBlockFrames, false);
        r.stereo.insert(r.stereo.end(), block, block + 2 * kBlockFrames);
    }
    return r;
}

class SharedOutputHeldRuns : public ::testing::TestWithParam<HoldCase> {};

TEST_P(SharedOutputHeldRuns, SoundAsEachVoiceDrawnOnItsOwn)
{
    const HoldCase& c = GetParam();
    for (bool moveOnMidway : {false, true}) {
        const Render together = Draw(c, {}, moveOnMidway);
        std::vector<float> sum(together.stereo.size(), 0.0f);
        float peak = 0.0f;
        for (int v = 0; v < static_cast<int>(c.voices.size()); ++v) {
            const Render alone = Draw(c, {v}, moveOnMidway);
            for (size_t i = 0; i < sum.size(); ++i)
                sum[i] += alone.stereo[i];
            // The area is worked out from the voice's own levels either way
            // (held or drawn at once, to the rounding of doubles).
            const double a = together.areas[static_cast<size_t>(v)], b = alone.areas[static_cast<size_t>(v)];
            EXPECT_NEAR(a, b, 1e-12 * std::max(1.0, std::fabs(b))) << v;
        }
        float largest = 0.0f;
        for (size_t i = 0; i < sum.size(); ++i) {
            largest = std::max(largest, std::fabs(together.stereo[i] - sum[i]));
            peak = std::max(peak, std::fabs(sum[i]));
        }
        ASSERT_GT(peak, 0.3f);
        // Float rounding of the summed levels and of the order of additions.
        EXPECT_LT(largest, 2e-6f * peak) << "moving on midway: " << moveOnMidway;
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, SharedOutputHeldRuns, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<HoldCase>& info) { return std::string(info.param.name); });

// An output reset with a run held (its voices all stopped) drops the run
// with the rest of what was drawn.
TEST(SharedOutputHeldRuns, AResetDropsAHeldRun)
{
    auto output = std::make_unique<SharedBandLimitedOutput>();
    output->Configure(BandLimitSettings{}, kRate);
    const float levels[4] = {0.5f, -0.5f, 0.25f, 0.0f};
    DenseArea area;
    // The second at the same times is held.
    for (int voice = 0; voice < 2; ++voice)
        output->AddStepRun({0.0, kOpnPeriod, kSamplesPerClock, levels, 4}, 0.0f, Centred(1.0f), area);
    EXPECT_TRUE(output->Pending());
    output->Reset();
    EXPECT_FALSE(output->Pending());
    float block[2 * kBlockFrames] = {};
    EXPECT_EQ(output->ReadAdd(block, kBlockFrames, true), 0.0f);
}

} // namespace
} // namespace oc
