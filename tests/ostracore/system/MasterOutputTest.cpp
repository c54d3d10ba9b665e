/*
 * Checks the last stage of rendering through the public API: the optional clamp to full scale, the
 * report of samples beyond it, the optional high-pass, and the per-thread denormal switch. Each
 * audio test builds a fresh `Harness`, starts a generator with a known signal and sets parameters
 * before rendering, so the values hold from the first sample. The results are then read from the
 * interleaved stereo samples or from one channel's view of them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "KnownSignals.h"

namespace oc::test {
namespace {

using MasterOutput = KnownSignalsTest;

struct ClipCase {
    const char* name;
    float clipSetting;
    float level;
    float expected;
    // Depends on the level alone: 2.0 is reported whether it leaves as 1.0 (clamped) or as 2.0.
    bool reportsClip;
};

void PrintTo(const ClipCase& c, std::ostream* os)
{
    *os << c.name;
}

class MasterClip : public KnownSignalsTest, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(MasterClip, ClampsOnlyWhenAskedButAlwaysReports)
{
    const ClipCase& c = GetParam();
    Harness h;
    ocSetAudioSystemParameter(h.System(), id::PARAM_SYSTEM_CLIP, c.clipSetting);
    auto note = h.StartNote(TYPE_TEST_CONSTANT);
    ocSetGeneratorParameterFloat(note.generator, PARAM_TEST_LEVEL, c.level);
    EXPECT_EQ(h.RenderFrame(), c.reportsClip);
    // The block's first left and last right sample, compared exactly because neither path may
    // round.
    EXPECT_EQ(h.samples[0], c.expected);
    EXPECT_EQ(h.samples[63], c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, MasterClip,
                         ::testing::Values(ClipCase{"ClampedOver", 1.0f, 2.0f, 1.0f, true},
                                           ClipCase{"ClampedNegative", 1.0f, -3.0f, -1.0f, true},
                                           ClipCase{"UnclampedOver", 0.0f, 2.0f, 2.0f, true},
                                           ClipCase{"ClampedFullScale", 1.0f, 1.0f, 1.0f, false},
                                           ClipCase{"UnclampedInRange", 0.0f, 0.5f, 0.5f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// One sample beyond full scale anywhere in the block, on either side, is
// reported; the same sample at full scale is not.
TEST_F(MasterOutput, ReportsASingleSampleBeyondFullScaleWhereverItLies)
{
    for (int frame = 0; frame < Harness::kFrames; ++frame) {
        // Hard left or right, so the impulse lands in one channel and each side's detection is
        // tested by itself.
        for (float pan : {-1.0f, 1.0f}) {
            for (float gain : {1.0f, 1.5f}) {
                Harness h;
                auto note = h.StartNote(TYPE_TEST_IMPULSE);
                // For the impulse kind this parameter is the frame it falls on, not its height;
                // the gain sets the height.
                ocSetGeneratorParameterFloat(note.generator, PARAM_TEST_LEVEL, static_cast<float>(frame));
                ocSetGeneratorParameterFloat(note.generator, id::PARAM_GEN_PAN, pan);
                ocSetGeneratorParameterFloat(note.generator, id::PARAM_GEN_GAIN, gain);
                EXPECT_EQ(h.RenderFrame(), gain > 1.0f) << "frame " << frame << " pan " << pan << " gain " << gain;
                // Left and right alternate: frame 5 panned right is sample 11. A gain of 1.5
                // arrives whole, as clamping is not switched on.
                EXPECT_EQ(h.samples[2 * frame + (pan > 0.0f ? 1 : 0)], gain) << "frame " << frame << " pan " << pan;
            }
        }
    }
}

TEST_F(MasterOutput, ClipIsOffByDefault)
{
    Harness h;
    auto note = h.StartNote(TYPE_TEST_CONSTANT);
    ocSetGeneratorParameterFloat(note.generator, PARAM_TEST_LEVEL, 1.5f);
    EXPECT_TRUE(h.RenderFrame());
    EXPECT_EQ(h.samples[0], 1.5f);
}

TEST_F(MasterOutput, HighPassRemovesADcStepWithinHalfASecond)
{
    Harness h;
    ocSetAudioSystemParameter(h.System(), id::PARAM_SYSTEM_HIGH_PASS_FREQ, 3.0f);
    h.StartNote(TYPE_TEST_CONSTANT);
    h.Render(750); // 0.5 s
    const auto left = h.Channel(0);
    EXPECT_GT(left[0], 0.99f) << "the step itself passes";
    EXPECT_LT(std::fabs(left.back()), 0.01f);
    EXPECT_LT(std::fabs(h.Channel(1).back()), 0.01f);
}

TEST_F(MasterOutput, HighPassPassesTheAudioBand)
{
    Harness h;
    ocSetAudioSystemParameter(h.System(), id::PARAM_SYSTEM_HIGH_PASS_FREQ, 3.0f);
    auto note = h.StartNote(TYPE_TEST_SINE);
    ocSetGeneratorParameterFloat(note.generator, id::PARAM_GEN_FREQUENCY, 1000.0f);
    h.Render(300);
    // The first 150 blocks are left out to let the filter settle. The other 4800 frames hold 100
    // whole periods, so a full-scale sine gives 0.7071.
    EXPECT_NEAR(Rms(h.Channel(0, 150)), std::sqrt(0.5), 0.001);
}

TEST_F(MasterOutput, HighPassIsOffByDefaultAndAtZero)
{
    for (bool sendZero : {false, true}) {
        Harness h;
        // Setting 3 Hz first shows that zero turns off a filter already set.
        if (sendZero) {
            ocSetAudioSystemParameter(h.System(), id::PARAM_SYSTEM_HIGH_PASS_FREQ, 3.0f);
            ocSetAudioSystemParameter(h.System(), id::PARAM_SYSTEM_HIGH_PASS_FREQ, 0.0f);
        }
        h.StartNote(TYPE_TEST_CONSTANT);
        h.Render(100);
        EXPECT_EQ(h.Channel(0).back(), 1.0f) << sendZero;
    }
}

TEST(Denormals, DisablingFlushesThisThreadOnly)
{
    // Volatile keeps the product from being folded at compile time, so it follows the calling
    // thread's floating-point mode.
    auto flushes = [] {
        volatile float tiny = 1e-39f; // below the smallest normal float
        volatile float product = tiny * 1.0f;
        return product == 0.0f;
    };
    // Both start opposite to what is expected, so a worker that wrote nothing would fail the test.
    bool before = true, after = false;
    std::thread worker([&] {
        before = flushes();
        ocDisableDenormalsForThread();
        after = flushes();
    });
    worker.join();
    EXPECT_FALSE(before);
    EXPECT_TRUE(after);
    // The mode belongs to the worker, so this thread still keeps tiny values.
    EXPECT_FALSE(flushes());
}

} // namespace
} // namespace oc::test
