// A run of chip levels drawn in one pass must give the output, bit for bit,
// the ringing state of one AddStep per change at the same times, and the
// area under the levels that a chip keeps change by change.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "dsp/BandLimitedSteps.h"
#include "dsp/DenseBandLimitedSteps.h"

namespace oc {
namespace {

struct RunCase {
    const char* name;
    double firstClock, clockPeriod, samplesPerClock;
    int count;
    float scale;
    int maxFrames = 64; // of both step buffers
    bool everyLevelChanges = false; // as an FM chip's do through most stretches
};

// Levels that change most samples (or every one), hold now and then, and
// jump by large and tiny amounts.
std::vector<float> ChipLevels(int n, int seed, bool everyLevelChanges)
{
    std::vector<float> levels(static_cast<size_t>(n));
    uint32_t x = 2463534242u + static_cast<uint32_t>(seed);
    for (int i = 0; i < n; ++i) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        const float v = static_cast<float>(std::sin(0.37 * i)) * ((x & 7) == 0 ? 1e-6f : 0.8f);
        const bool hold = !everyLevelChanges && (x & 15) == 3 && i > 0;
        levels[static_cast<size_t>(i)] = hold ? levels[static_cast<size_t>(i - 1)] : v;
    }
    return levels;
}

TEST(DenseBandLimitedSteps, DrawsWhatOneStepPerChangeDraws)
{
    constexpr int kFrames = 32, kBlocks = 4;
    const RunCase cases[] = {
        {"fm chip rate", 17.25, 144.0, 48000.0 / 7670454.0, 35, 1.0f},
        {"scaled into a shared output", 3.5, 72.0, 48000.0 / 3579545.0, 33, 0.37f},
        {"spacing above a sample", 0.0, 3.0, 0.45, 23, 1.0f},
        {"run reaching past the block", 40.0, 144.0, 48000.0 / 7670454.0, 64, 1.0f},
        {"run starting before the block", -100.0, 144.0, 48000.0 / 7670454.0, 30, -2.0f},
        {"silenced side of a hard pan", 5.0, 144.0, 48000.0 / 7670454.0, 35, 0.0f},
        {"steps many samples apart", 0.3, 10.0, 0.93, 6, 1.0f},
        {"block longer than the drawing window allows", 17.25, 144.0, 48000.0 / 7670454.0, 35, 1.0f, 256},
        {"every level changing", 17.25, 144.0, 48000.0 / 7670454.0, 35, 0.37f, 64, true},
        {"every level changing, past the block", 40.0, 144.0, 48000.0 / 7670454.0, 64, 1.0f, 64, true},
        {"every level changing, before the block", -100.0, 144.0, 48000.0 / 7670454.0, 30, -2.0f, 64, true},
        {"every level changing, spacing above a sample", 0.0, 3.0, 0.45, 23, 1.0f, 64, true},
        {"every level changing over more than 64 steps", 3.0, 144.0, 48000.0 / 7670454.0, 150, 1.0f, 160, true},
        {"more than 64 steps, some held", 3.0, 144.0, 48000.0 / 7670454.0, 150, 0.5f, 160},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.name);
        BandLimitedSteps one(c.maxFrames), dense(c.maxFrames);
        float oneLevel = 0.0f, denseLevel = 0.0f;
        for (int block = 0; block < kBlocks; ++block) {
            // The first change of a run against a level held from the last.
            std::vector<float> levels = ChipLevels(c.count, block, c.everyLevelChanges);
            if (c.everyLevelChanges && levels[0] == oneLevel)
                levels[0] += 0.25f;
            int changes = 0;
            double t = c.firstClock, area = 0.0, areaClock = 0.0;
            for (float level : levels) {
                if (level != oneLevel) {
                    one.AddStep(t * c.samplesPerClock, (level - oneLevel) * c.scale);
                    area += oneLevel * (t - areaClock);
                    areaClock = t;
                    ++changes;
                }
                oneLevel = level;
                t += c.clockPeriod;
            }
            const DenseRun run{c.firstClock, c.clockPeriod, c.samplesPerClock, levels.data(), c.count};
            DenseArea denseArea;
            EXPECT_EQ(DenseBandLimitedSteps::Draw(dense, run, denseLevel, c.scale, &denseArea), changes);
            EXPECT_EQ(denseArea.area, area);
            EXPECT_EQ(denseArea.clock, areaClock);
            denseLevel = levels.back();
            float a[kFrames], b[kFrames];
            one.Read(a, kFrames);
            dense.Read(b, kFrames);
            for (int i = 0; i < kFrames; ++i)
                ASSERT_EQ(a[i], b[i]) << "block " << block << " sample " << i;
            EXPECT_EQ(one.Pending(), dense.Pending());
        }
    }
}

} // namespace
} // namespace oc
