// The NES console voices: duty patterns, volume register steps, the
// triangle's 32 steps, noise periods, the delta modulation channel and the
// 7-bit PCM voice.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "ChipHarness.h"

namespace oc::test {
namespace {

// Renders NES voices and compares their samples, play positions and done flags with figures worked
// out from the chip's registers. A test builds a harness for one voice type, sets parameters,
// triggers and renders; the sample-playing voices also get a pointer to bytes the test owns.
// Levels are whole multiples of a voice's step, so a pulse at volume 15 sits at 15 * 0.03008 =
// 0.4512. Several level checks skip the start of the output, because band-limited edges ring
// before they settle.
constexpr float kPulseStep = 0.00752f * 4.0f;
constexpr float kDmcStep = 0.00335f * 4.0f;

TEST(NesSquare, DutySettingsGiveTheirHighFractions)
{
    struct Case {
        int duty;
        double high;
    } cases[] = {{0, 0.125}, {1, 0.25}, {2, 0.5}, {3, 0.75}};
    for (const Case& c : cases) {
        ChipHarness h(id::TYPE_NES_SQUARE);
        h.Raw().Set(id::PARAM_GEN_FREQUENCY, 110.0f).Set(id::PARAM_NES_SQUARE_DUTY, c.duty).Trigger();
        EXPECT_NEAR(HighFraction(h.RenderSeconds(0.5)), c.high, 0.01) << c.duty;
    }
}

TEST(NesSquare, DutyThreeIsTheInverseOfDutyOne)
{
    ChipHarness a(id::TYPE_NES_SQUARE), b(id::TYPE_NES_SQUARE);
    a.Raw().Set(id::PARAM_GEN_FREQUENCY, 220.0f).Set(id::PARAM_NES_SQUARE_DUTY, 1).Trigger();
    b.Raw().Set(id::PARAM_GEN_FREQUENCY, 220.0f).Set(id::PARAM_NES_SQUARE_DUTY, 3).Trigger();
    auto x = a.Render(4800), y = b.Render(4800);
    // Where one voice is high the other is low, so the sum stays at one full pulse and the ringing
    // of opposite edges cancels. This needs both voices to start in the same phase.
    const float full = 15 * kPulseStep;
    for (size_t i = 100; i < x.size(); ++i)
        ASSERT_NEAR(x[i] + y[i], full, 1e-4) << i;
}

TEST(NesSquare, GainFollowsTheFourBitVolumeRegister)
{
    // Gain is scaled to 0..15 and rounded to the nearest: 0.5 * 15 = 7.5 becomes 8, 0.2 gives 3,
    // and 0.03 gives 0.45, which rounds to silence.
    struct Case {
        float gain;
        int volume;
    } cases[] = {{1.0f, 15}, {0.5f, 8}, {0.2f, 3}, {0.03f, 0}, {0.0f, 0}};
    for (const Case& c : cases) {
        ChipHarness h(id::TYPE_NES_SQUARE);
        h.Raw().Set(id::PARAM_GEN_FREQUENCY, 220.0f).Set(id::PARAM_GEN_GAIN, c.gain).Trigger();
        // Band-limited edges ring; between them the output sits on the
        // register's level, and on zero.
        auto out = h.Render(4800);
        int atLevel = 0, atZero = 0;
        for (size_t i = 200; i < out.size(); ++i) {
            atLevel += std::fabs(out[i] - c.volume * kPulseStep) < 1e-4f;
            atZero += std::fabs(out[i]) < 1e-4f;
        }
        if (c.volume > 0) {
            EXPECT_GT(atLevel, 1000) << c.gain;
            EXPECT_GT(atZero, 1000) << c.gain;
        } else {
            EXPECT_EQ(atZero, static_cast<int>(out.size()) - 200) << c.gain;
        }
    }
}

// A change of the period's top three bits writes the high register, which
// restarts the duty sequence unless the voice avoids it.
TEST(NesSquare, CrossingAHighPeriodByteResetsThePhaseOnlyWithoutPopPrevention)
{
    auto render = [](bool preventPop) {
        ChipHarness h(id::TYPE_NES_SQUARE);
        h.Raw().Set(id::PARAM_NES_SQUARE_PREVENT_POP, preventPop ? 1.0f : 0.0f);
        // Period 255 then 256: the same pitch to the ear, a new high byte.
        h.Set(id::PARAM_GEN_FREQUENCY, static_cast<float>(1789773.0 / (16.0 * 256))).Trigger();
        h.Render(1000);
        // The register holds one less than the divider, so it goes from 255 (0x0FF) to 256 (0x100)
        // and its top three bits from 0 to 1.
        h.Set(id::PARAM_GEN_FREQUENCY, static_cast<float>(1789773.0 / (16.0 * 257)));
        return h.Render(2000);
    };
    auto plain = render(true), popping = render(false);
    // The first block after the change starts a fresh sequence (high from
    // its second step) only when the pop is not prevented.
    double difference = 0.0;
    for (size_t i = 0; i < plain.size(); ++i)
        difference += std::fabs(plain[i] - popping[i]);
    EXPECT_GT(difference, 1.0);
    // Without the change of the high byte both behave alike.
    auto same = [](bool preventPop) {
        ChipHarness h(id::TYPE_NES_SQUARE);
        h.Raw().Set(id::PARAM_NES_SQUARE_PREVENT_POP, preventPop ? 1.0f : 0.0f);
        // Registers 299 (0x12B) and 300 (0x12C) share the high bits 1, so the high register needs
        // no new value and the two renders must match sample for sample.
        h.Set(id::PARAM_GEN_FREQUENCY, static_cast<float>(1789773.0 / (16.0 * 300))).Trigger();
        h.Render(1000);
        h.Set(id::PARAM_GEN_FREQUENCY, static_cast<float>(1789773.0 / (16.0 * 301)));
        return h.Render(2000);
    };
    EXPECT_EQ(same(true), same(false));
}

TEST(NesTriangle, PlaysSixteenLevelsInThirtyTwoStepsIgnoringGain)
{
    ChipHarness h(id::TYPE_NES_TRIANGLE);
    h.Raw().Set(id::PARAM_GEN_FREQUENCY, 55.0f).Set(id::PARAM_GEN_GAIN, 0.3f).Trigger();
    auto out = h.RenderSeconds(0.5);
    // One level is 0.03404. At 55 Hz the 32 steps come 1760 times a second, about 27 output
    // samples apart, which leaves a flat stretch once an edge has rung out.
    const float step = 0.00851f * 4.0f;
    int onPlateau = 0;
    std::set<int> levels;
    for (size_t i = 2000; i < out.size(); ++i) {
        float k = out[i] / step;
        if (std::fabs(k - std::round(k)) < 0.01f) {
            ++onPlateau;
            levels.insert(static_cast<int>(std::lround(k)));
        }
    }
    EXPECT_EQ(levels.size(), 16u);
    EXPECT_EQ(*levels.rbegin(), 15); // gain does not scale the triangle
    EXPECT_GT(onPlateau, static_cast<int>(0.6 * (out.size() - 2000)));
}

// The noise output repeats after its register's cycle: 32767 clocks of the
// period in the normal mode, 93 or 31 in the metallic modes.
TEST(NesNoise, ModesRepeatAfterTheirShiftRegisterCycles)
{
    struct Case {
        int mode;
        int periodIndex;
        int cycle;
    } cases[] = {{0, 0, 32767}, {1, 12, 93}, {2, 15, 31}};
    const int periods[16] = {4, 8, 16, 32, 64, 96, 128, 160, 202, 254, 380, 508, 762, 1016, 2034, 4068};
    for (const Case& c : cases) {
        // Note n selects index 15 - (n mod 16).
        int note = 64 + (15 - c.periodIndex);
        float f = static_cast<float>(440.0 * std::exp2((note - 69) / 12.0));
        ChipHarness h(id::TYPE_NES_NOISE);
        h.Raw().Set(id::PARAM_NES_NOISE_MODE, c.mode).Set(id::PARAM_GEN_FREQUENCY, f).Trigger();
        auto out = h.RenderSeconds(1.0);
        // A cycle lasts 32767 * 4, 93 * 762 or 31 * 4068 clocks, which gives lags of about 3515,
        // 1901 and 3382 output samples.
        double lag = c.cycle * static_cast<double>(periods[c.periodIndex]) / 1789773.0 * kRate;
        int whole = static_cast<int>(std::lround(lag));
        EXPECT_GT(Autocorrelation(out, whole, 1000, 8000), 0.9) << c.mode << " lag " << lag;
        // About half a cycle away the noise must not resemble itself, or the match above could
        // come from a constant or a much shorter pattern. The extra 7 samples keep the lag off the
        // exact half.
        EXPECT_LT(Autocorrelation(out, whole / 2 + 7, 1000, 8000), 0.5) << c.mode;
    }
}

TEST(NesNoise, PeriodIndexWrapsEverySixteenNotes)
{
    // One octave apart in note numbers is 12, so the index moves by 12 mod 16.
    auto crossingsAt = [](int note) {
        ChipHarness h(id::TYPE_NES_NOISE);
        h.Raw().Set(id::PARAM_GEN_FREQUENCY, static_cast<float>(440.0 * std::exp2((note - 69) / 12.0))).Trigger();
        auto out = h.RenderSeconds(0.5);
        int changes = 0;
        for (size_t i = 1; i < out.size(); ++i)
            changes += std::fabs(out[i] - out[i - 1]) > 0.01f;
        return changes;
    };
    // Notes 64 and 80 share index 15 (period 4068); note 79 has index 0 (period 4).
    EXPECT_NEAR(crossingsAt(64), crossingsAt(80), crossingsAt(64) * 0.1);
    // Index 0 clocks the register 4068 / 4 = 1017 times as often, but half a second has just 24000
    // samples in which to show a change, so a factor of 10 is asked for.
    EXPECT_GT(crossingsAt(79), 10 * crossingsAt(64));
}

class NesDpcm : public ::testing::Test {
protected:
    // The voice reads data in place, so the vector must outlive the harness and must not be
    // reallocated while it plays. The size is given in bytes.
    ChipHarness Voice(const std::vector<uint8_t>& data, int dac, bool loop)
    {
        ChipHarness h(id::TYPE_NES_DPCM);
        h.Raw()
            .Set(id::PARAM_NES_DPCM_FREQ, 15)
            .Set(id::PARAM_NES_DPCM_DAC, dac)
            .Set(id::PARAM_NES_DPCM_LOOP, loop ? 1.0f : 0.0f)
            .Set(id::PARAM_NES_DPCM_SAMPLE_SIZE, static_cast<float>(data.size()))
            .Trigger()
            .SetPointer(id::PARAM_NES_DPCM_SAMPLE_DATA, data.data());
        return h;
    }
};

TEST_F(NesDpcm, OnesRiseTwoPerBitZerosFallAndTheDacClamps)
{
    // A byte moves the DAC by 8 * 2 = 16, so 64 becomes 80 or 48. Eight bytes of ones stop at 126,
    // because a step to 128 would pass 127 and is dropped, not cut to 127. Eight bytes of zeros
    // reach 0 halfway and stay there.
    struct Case {
        uint8_t byte;
        int startDac;
        int bytes;
        int endDac;
    } cases[] = {{0xFF, 64, 1, 80}, {0x00, 64, 1, 48}, {0xFF, 64, 8, 126}, {0x00, 64, 8, 0}, {0xFF, 127, 1, 127}};
    for (const Case& c : cases) {
        std::vector<uint8_t> data(c.bytes, c.byte);
        ChipHarness h = Voice(data, c.startDac, false);
        auto out = h.RenderSeconds(0.05);
        // Once the data ends the DAC holds its last level, so the final sample shows where the
        // counter stopped.
        EXPECT_NEAR(out.back(), c.endDac * kDmcStep, 1e-4) << int(c.byte) << " x" << c.bytes;
        EXPECT_TRUE(h.Done());
        EXPECT_EQ(h.Get(id::PARAM_NES_DPCM_SAMPLE_POS), 8.0f * c.bytes);
    }
}

TEST_F(NesDpcm, AtTheFastestRateOneByteLastsEightBitsOfThePeriod)
{
    // The 64 bytes hold 512 bits and 0.01 s uses about 331 of them, so the voice is still playing
    // at the check.
    std::vector<uint8_t> data(64, 0xAA);
    ChipHarness h = Voice(data, 64, false);
    const double seconds = 0.01;
    h.Render(static_cast<int>(seconds * kRate));
    double bits = h.Get(id::PARAM_NES_DPCM_SAMPLE_POS);
    EXPECT_NEAR(bits, seconds * 33143.95, 2.0);
    EXPECT_FALSE(h.Done());
}

TEST_F(NesDpcm, LoopingSampleIsNeverDoneUntilReleased)
{
    std::vector<uint8_t> data(4, 0x0F);
    ChipHarness h = Voice(data, 64, true);
    EXPECT_FALSE(h.Done());
    h.RenderSeconds(0.5);
    EXPECT_FALSE(h.Done());
    // Half a second plays about 16570 bits, over 500 passes through the 32-bit sample, so a
    // position below 32 shows that it wraps instead of growing.
    EXPECT_LT(h.Get(id::PARAM_NES_DPCM_SAMPLE_POS), 32.0f);
    h.Release();
    EXPECT_TRUE(h.Done());
}

TEST_F(NesDpcm, NoDataIsDoneAtOnceAndFrequencyIsIgnored)
{
    ChipHarness empty(id::TYPE_NES_DPCM);
    empty.Trigger();
    EXPECT_TRUE(empty.Done());
    std::vector<uint8_t> data(16, 0xF0);
    ChipHarness a = Voice(data, 64, false), b = Voice(data, 64, false);
    b.Set(id::PARAM_GEN_FREQUENCY, 1000.0f);
    EXPECT_EQ(a.Render(960), b.Render(960));
}

TEST(NesPcm, OneShotEndsAfterItsSamplesAtTheRootKey)
{
    struct Case {
        int samples;
    } cases[] = {{64}, {100}, {1000}};
    for (const Case& c : cases) {
        std::vector<uint8_t> data(c.samples, 100);
        ChipHarness h(id::TYPE_NES_PCM);
        h.Set(id::PARAM_NES_PCM_SAMPLE_SIZE, static_cast<float>(c.samples))
            .Set(id::PARAM_NES_PCM_SAMPLE_RATE, kRate)
            .Set(id::PARAM_NES_PCM_ROOT_FREQUENCY, 440.0f)
            .Set(id::PARAM_GEN_FREQUENCY, 440.0f)
            .Trigger()
            .SetPointer(id::PARAM_NES_PCM_SAMPLE_DATA, data.data());
        EXPECT_FALSE(h.Done());
        // Rounds up, so that a sample ending inside a block still counts that block. At the root
        // key and the output rate one data sample is used per frame.
        const int renders = (c.samples + kBlock - 1) / kBlock;
        for (int r = 0; r < renders; ++r) {
            EXPECT_FALSE(h.Done()) << c.samples << " render " << r;
            h.Render(kBlock);
        }
        EXPECT_TRUE(h.Done()) << c.samples;
    }
}

TEST(NesPcm, PositionGrowsByRateOverOutputRateTimesPitchRatio)
{
    // Far more data than the 3200 * 0.5 * 1.5 = 2400 samples played, so the end does not hold the
    // position back.
    std::vector<uint8_t> data(48000, 64);
    ChipHarness h(id::TYPE_NES_PCM);
    h.Set(id::PARAM_NES_PCM_SAMPLE_SIZE, 48000.0f)
        .Set(id::PARAM_NES_PCM_SAMPLE_RATE, 24000.0f)
        .Set(id::PARAM_NES_PCM_ROOT_FREQUENCY, 440.0f)
        .Set(id::PARAM_GEN_FREQUENCY, 660.0f)
        .Trigger()
        .SetPointer(id::PARAM_NES_PCM_SAMPLE_DATA, data.data());
    h.Render(3200);
    EXPECT_NEAR(h.Get(id::PARAM_NES_PCM_SAMPLE_POS), 3200 * 0.5 * 1.5, 0.01);
    ChipHarness empty(id::TYPE_NES_PCM);
    EXPECT_TRUE(empty.Done());
}

TEST(NesPcm, SevenBitLevelsReachTheDac)
{
    std::vector<uint8_t> data(4800);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = (i / 480) % 2 ? 127 : 0x80; // 0x80 is level 0: the top bit is not wired
    ChipHarness h(id::TYPE_NES_PCM);
    h.Raw()
        .Set(id::PARAM_NES_PCM_SAMPLE_SIZE, 4800.0f)
        .Set(id::PARAM_NES_PCM_SAMPLE_RATE, kRate)
        .Set(id::PARAM_NES_PCM_ROOT_FREQUENCY, 440.0f)
        .Set(id::PARAM_GEN_FREQUENCY, 440.0f)
        .Trigger()
        .SetPointer(id::PARAM_NES_PCM_SAMPLE_DATA, data.data());
    auto out = h.Render(4800);
    // Index 200 lies in the first run of 480 and index 700 in the second, both well away from an
    // edge. Were the top bit used, the first would read 128 steps, about 1.715.
    EXPECT_NEAR(out[200], 0.0f, 1e-5);
    EXPECT_NEAR(out[700], 127 * kDmcStep, 1e-4);
}

} // namespace
} // namespace oc::test

namespace oc::test {
namespace {

// Sample data stays the caller's: the voice reads it where it lies.
TEST(NesDpcmData, PinnedSampleIsReadByReference)
{
    std::vector<uint8_t> data(64, 0xFF);
    ChipHarness h(id::TYPE_NES_DPCM);
    h.Raw().Set(id::PARAM_NES_DPCM_FREQ, 15).Set(id::PARAM_NES_DPCM_DAC, 64);
    h.Set(id::PARAM_NES_DPCM_SAMPLE_SIZE, 64).SetPointer(id::PARAM_NES_DPCM_SAMPLE_DATA, data.data()).Trigger();
    // Filling keeps the vector's storage, so the pointer the voice holds stays valid.
    std::fill(data.begin(), data.end(), 0x00); // changed after the call, before playing
    // 960 frames are 20 ms, enough for all 512 bits. Zeros take the DAC from 64 down to 0; a copy
    // of the old ones would have ended at 126.
    auto out = h.Render(960);
    EXPECT_LT(out.back(), 64 * 0.00335f * 4.0f); // it fell: the new bytes were played
}

} // namespace
} // namespace oc::test

namespace oc::test {
namespace {

// Data recorded faster than the output rate plays at its pitch too.
TEST(NesPcmRates, PitchFollowsRateAndNoteAboveAndBelowTheOutputRate)
{
    struct Case {
        float rate;
        float note; // Hz, root 440
    } cases[] = {{8000.0f, 440.0f}, {96000.0f, 440.0f}, {44100.0f, 880.0f}};
    for (const Case& c : cases) {
        // A square of 100 Hz at the data's rate.
        const int period = static_cast<int>(c.rate / 100.0f);
        // The data lasts 1.2 s at its own rate. The note an octave up uses 1.0 s of it during the
        // 0.5 s render, so the pitch is measured before the data runs out.
        std::vector<uint8_t> data(static_cast<size_t>(c.rate * 1.2f));
        for (size_t i = 0; i < data.size(); ++i)
            data[i] = (i % period) < static_cast<size_t>(period / 2) ? 100 : 20;
        ChipHarness h(id::TYPE_NES_PCM);
        h.Set(id::PARAM_NES_PCM_SAMPLE_SIZE, static_cast<float>(data.size()))
            .Set(id::PARAM_NES_PCM_SAMPLE_RATE, c.rate)
            .Set(id::PARAM_NES_PCM_ROOT_FREQUENCY, 440.0f)
            .Set(id::PARAM_GEN_FREQUENCY, c.note)
            .Trigger()
            .SetPointer(id::PARAM_NES_PCM_SAMPLE_DATA, data.data());
        auto out = h.RenderSeconds(0.5);
        const double expected = c.rate / period * (c.note / 440.0);
        EXPECT_NEAR(MeasurePitch(out, 2400), expected, expected * 0.002) << c.rate;
    }
}

} // namespace
} // namespace oc::test
