// The handheld's voices and the cartridge expansion chips: duty patterns,
// volume steps, wave positions, the saw accumulator, channel multiplexing,
// frequency modulation and the programmable sound generator's envelope.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "ChipHarness.h"

namespace oc::test {
namespace {

// Measures single features of the Game Boy, VRC6, N163, FDS and YM2149 voices in rendered audio
// and compares them with values worked out from the chip's registers. Most tests use a new harness
// per case: set values, trigger, render, then look at levels, pitch, repetition or differences
// between samples. Raw is used where absolute levels matter, and ratios to a reference note where
// they don't. Ramp gives the wavetable tests a rising staircase from 0 to the top level, so every
// wave position is easy to tell from its neighbour.
std::vector<int16_t> Ramp(int size, int top)
{
    std::vector<int16_t> w(size);
    for (int i = 0; i < size; ++i)
        w[i] = static_cast<int16_t>(i * (top + 1) / size);
    return w;
}

TEST(GameBoySquare, DutyPatternsGiveTheirHighFractions)
{
    struct Case {
        int duty;
        double high;
    } cases[] = {{0, 0.125}, {1, 0.25}, {2, 0.5}, {3, 0.75}};
    for (const Case& c : cases) {
        ChipHarness h(id::TYPE_GB_SQUARE);
        // At 110 Hz a cycle lasts about 436 samples, so even the one-eighth pulse is some 54
        // samples wide and the edges hardly affect the fraction.
        h.Raw().Set(id::PARAM_GEN_FREQUENCY, 110.0f).Set(id::PARAM_GB_SQUARE_DUTY, c.duty).Trigger();
        EXPECT_NEAR(HighFraction(h.RenderSeconds(0.5)), c.high, 0.01) << c.duty;
    }
}

TEST(GameBoy, HardPanSilencesOneSide)
{
    struct Case {
        int pan;
        bool left, right;
    } cases[] = {{-1, true, false}, {0, true, true}, {1, false, true}};
    for (const Case& c : cases) {
        ChipHarness h(id::TYPE_GB_SQUARE);
        h.Set(id::PARAM_GEN_FREQUENCY, 440.0f).Set(id::PARAM_GB_PAN, c.pan).Trigger();
        auto left = h.Render(4800);
        // The comparison gives a yes or no per side, so one line checks both the sounding and the
        // silent case. The first 480 samples are skipped as start-up.
        EXPECT_EQ(Rms(left, 480) > 0.05, c.left) << c.pan;
        EXPECT_EQ(Rms(h.RightChannel(), 480) > 0.05, c.right) << c.pan;
    }
}

TEST(GameBoyWave, VolumeCodesShiftTheFourBitSamples)
{
    const auto wave = Ramp(32, 15);
    struct Case {
        float gain;
        int topLevel; // 15 >> shift, or 0 when muted
    } cases[] = {{1.0f, 15}, {0.6f, 7}, {0.3f, 3}, {0.1f, 0}};
    for (const Case& c : cases) {
        ChipHarness h(id::TYPE_GB_WAVE);
        // The low note makes each of the 32 wave steps about 27 samples long, enough for the
        // output to rest on a level between edges.
        h.Raw().Set(id::PARAM_GEN_FREQUENCY, 55.0f).Set(id::PARAM_GEN_GAIN, c.gain);
        h.SetPointer(id::PARAM_GB_WAVE_DATA, wave.data()).Trigger();
        auto out = h.RenderSeconds(0.2);
        auto [lo, hi] = Range(out, 100);
        if (c.topLevel == 0) {
            EXPECT_EQ(hi, 0.0f);
            EXPECT_EQ(lo, 0.0f);
        }
        // Take the most common top plateau: ringing peaks are rare.
        std::set<int> levels;
        for (size_t i = 100; i < out.size(); ++i) {
            float k = out[i] * 15.0f;
            // Samples on an edge or a ripple rarely land within 0.01 of a whole level, so they
            // drop out. Gain 0.6 halves the top sample, 15 >> 1 = 7, and a rest at 7/15 reads as
            // 7.0.
            if (std::fabs(k - std::round(k)) < 0.01f)
                levels.insert(static_cast<int>(std::lround(k)));
        }
        EXPECT_EQ(*levels.rbegin(), c.topLevel) << c.gain;
    }
}

TEST(GameBoyWave, PositionStaysInsideTheWaveAndTheWaveIsCopied)
{
    auto wave = Ramp(32, 15);
    ChipHarness h(id::TYPE_GB_WAVE), reference(id::TYPE_GB_WAVE);
    for (ChipHarness* v : {&h, &reference})
        v->Set(id::PARAM_GEN_FREQUENCY, 1000.0f).SetPointer(id::PARAM_GB_WAVE_DATA, wave.data()).Trigger();
    std::fill(wave.begin(), wave.end(), 0); // overwriting after the call changes nothing
    auto again = Ramp(32, 15);
    // The reference gets an intact ramp again, so it plays the right wave in any case. If the
    // first voice still read the caller's buffer, it would play zeros and the blocks would differ.
    reference.SetPointer(id::PARAM_GB_WAVE_DATA, again.data());
    for (int r = 0; r < 50; ++r) {
        auto a = h.Render(kBlock), b = reference.Render(kBlock);
        ASSERT_EQ(a, b);
        float pos = h.Get(id::PARAM_GB_WAVE_POS);
        ASSERT_GE(pos, 0.0f);
        ASSERT_LT(pos, 32.0f);
    }
}

// Each change below is sent while the note plays; the next 0.2 s either
// still step through a wave (the largest change from one sample to the next
// is that of a band-limited edge) or hold one level (a flat wave, or muted).
TEST(GameBoyWave, WaveAndVolumeCodeSentDuringANoteAreHeard)
{
    const auto ramp = Ramp(32, 15);
    const std::vector<int16_t> flat(32, 15);
    ChipHarness h(id::TYPE_GB_WAVE);
    h.Raw().Set(id::PARAM_GEN_FREQUENCY, 220.0f).Set(id::PARAM_GEN_GAIN, 1.0f);
    h.SetPointer(id::PARAM_GB_WAVE_DATA, ramp.data()).Trigger();
    // One voice goes through all rows in order, each starting from the state the last one left.
    // The flat wave is sent while muted and shows only in the next row, so the order matters.
    struct Case {
        const char* change;
        const int16_t* wave; // null: keep the wave
        float gain;
        bool steps;
        float top; // the highest level the wave reaches
    } cases[] = {
        {"playing", nullptr, 1.0f, true, 15.0f / 15.0f},
        {"muted", nullptr, 0.1f, false, 0.0f},
        {"a flat wave while muted", flat.data(), 0.1f, false, 0.0f},
        {"unmuted on the flat wave", nullptr, 1.0f, false, 1.0f},
        {"the ramp again", ramp.data(), 1.0f, true, 1.0f},
        {"a quarter volume", nullptr, 0.3f, true, 3.0f / 15.0f},
    };
    for (const Case& c : cases) {
        if (c.wave)
            h.SetPointer(id::PARAM_GB_WAVE_DATA, c.wave);
        h.Raw().Set(id::PARAM_GEN_GAIN, c.gain);
        const auto out = h.RenderSeconds(0.2);
        float largestChange = 0.0f;
        // Only the second half counts, because the change itself makes a jump at the start of the
        // render.
        for (size_t i = out.size() / 2; i < out.size(); ++i)
            largestChange = std::max(largestChange, std::fabs(out[i] - out[i - 1]));
        EXPECT_EQ(largestChange > 0.005f, c.steps) << c.change << ": " << largestChange;
        if (c.steps) {
            // The 15 % margin leaves room for band-limited edges that overshoot. At gain 0.3 the
            // top is 15 >> 2 = 3, so about 0.2.
            EXPECT_NEAR(Range(out, static_cast<int>(out.size() / 2)).second, c.top, 0.15f * c.top) << c.change;
        }
    }
}

// The shift clock the voice picks: 524288 / (r * 2^(s + 1)) with r = 0
// counting as 0.5, nearest to 64 * f * 2^octave.
double GameBoyShiftClock(double f, int octave)
{
    const double target = 64.0 * f * std::exp2(octave);
    double best = 0.0;
    for (int s = 0; s <= 13; ++s)
        for (int r = 0; r <= 7; ++r) {
            double clock = 524288.0 / ((r == 0 ? 0.5 : r) * std::exp2(s + 1));
            // Distance is measured as a ratio, as pitch is heard. For 440 Hz the target is 28160;
            // the neighbours are 32768 and 26214.4, and the lower is nearer. The first candidate
            // is always taken, which also keeps log away from zero, and the small margin stops
            // rounding noise from replacing an equal match.
            if (best == 0.0 || std::fabs(std::log(clock / target)) < std::fabs(std::log(best / target)) - 1e-12)
                best = clock;
        }
    return best;
}

// Waves are copied at the call: overwriting the caller's buffer afterwards
// changes nothing.
TEST(WaveChips, WaveBuffersAreCopied)
{
    struct Case {
        uint32_t type;
        uint32_t waveId;
        int size, top;
    } cases[] = {{id::TYPE_NES_N163, id::PARAM_NES_N163_WAVE_DATA, 32, 15},
                 {id::TYPE_NES_FDS, id::PARAM_NES_FDS_WAVE_DATA, 64, 63}};
    for (const Case& c : cases) {
        auto wave = Ramp(c.size, c.top);
        auto kept = wave;
        ChipHarness h(c.type), reference(c.type);
        h.Set(id::PARAM_NES_N163_WAVE_SIZE, c.size).SetPointer(c.waveId, wave.data());
        reference.Set(id::PARAM_NES_N163_WAVE_SIZE, c.size).SetPointer(c.waveId, kept.data());
        // The buffer is cleared before the trigger and before any rendering, so only a copy made
        // during the call can still hold the wave.
        std::fill(wave.begin(), wave.end(), 0);
        for (ChipHarness* v : {&h, &reference})
            v->Set(id::PARAM_GEN_FREQUENCY, 440.0f).Trigger();
        EXPECT_EQ(h.Render(4800), reference.Render(4800)) << c.type;
        // Two silent voices would also be equal, so the wave has to be heard.
        EXPECT_GT(Rms(h.Render(4800)), 0.05);
    }
}

TEST(GameBoyNoise, NarrowWidthRepeatsAfter127ShiftsAtTheChosenClock)
{
    struct Case {
        float frequency;
        int octave;
    } cases[] = {{440.0f, 0}, {110.0f, 0}, {110.0f, 1}, {110.0f, 2}};
    for (const Case& c : cases) {
        // The short noise register repeats after 2^7 - 1 = 127 shifts. For 440 Hz that is 127 /
        // 26214.4 s, or 232.5 samples.
        const double lag = 127.0 / GameBoyShiftClock(c.frequency, c.octave) * kRate;
        ChipHarness h(id::TYPE_GB_NOISE);
        h.Raw().Set(id::PARAM_GEN_FREQUENCY, c.frequency).Set(id::PARAM_GB_NOISE_OCTAVE, c.octave);
        h.Set(id::PARAM_GB_NOISE_WIDTH, 1).Trigger();
        auto out = h.RenderSeconds(1.0);
        // The lag is rounded to a whole sample, so even an exact repeat correlates below 1.
        EXPECT_GT(Autocorrelation(out, static_cast<int>(std::lround(lag)), 1000, 8000), 0.85) << c.frequency << " " << c.octave;
        ChipHarness wide(id::TYPE_GB_NOISE);
        wide.Raw().Set(id::PARAM_GEN_FREQUENCY, c.frequency).Set(id::PARAM_GB_NOISE_OCTAVE, c.octave).Trigger();
        // The wide register runs far longer before it repeats, so the same lag finds no likeness.
        // This shows that the width setting causes the repeat above.
        EXPECT_LT(Autocorrelation(wide.RenderSeconds(1.0), static_cast<int>(std::lround(lag)), 1000, 8000), 0.3);
    }
}

TEST(Vrc6Square, DutyIsEightSixteenthSteps)
{
    for (int d = 0; d < 8; ++d) {
        ChipHarness h(id::TYPE_NES_VRC6_SQUARE);
        h.Raw().Set(id::PARAM_GEN_FREQUENCY, 110.0f).Set(id::PARAM_NES_VRC6_SQUARE_DUTY, d).Trigger();
        // Duty 0 is high for one sixteenth of the cycle and duty 7 for eight, a plain square.
        EXPECT_NEAR(HighFraction(h.RenderSeconds(0.5)), (d + 1) / 16.0, 0.01) << d;
    }
}

TEST(Vrc6Saw, AccumulatorRateFollowsGainAndSevenLevelsPlay)
{
    struct Case {
        float gain;
        int rate; // round(gain * 42)
    } cases[] = {{1.0f, 42}, {0.5f, 21}, {0.25f, 11}};
    for (const Case& c : cases) {
        ChipHarness h(id::TYPE_NES_VRC6_SAW);
        h.Raw().Set(id::PARAM_GEN_FREQUENCY, 55.0f).Set(id::PARAM_GEN_GAIN, c.gain).Trigger();
        auto out = h.RenderSeconds(0.3);
        // Levels the output rests on (band-limited edges pass others briefly).
        std::map<int, int> counts;
        for (size_t i = 500; i < out.size(); ++i) {
            // The output has 31 steps, the top five bits of the accumulator, so this scales a
            // sample back to its level.
            float k = out[i] * 31.0f;
            if (std::fabs(k - std::round(k)) < 0.005f)
                ++counts[static_cast<int>(std::lround(k))];
        }
        std::set<int> seen;
        for (auto [level, n] : counts)
            if (n > 200)
                seen.insert(level);
        std::set<int> expected;
        // The accumulator grows by the rate six times before it restarts. Rate 42 gives 0, 42, 84
        // up to 252, and without the low three bits 0, 5, 10, 15, 21, 26, 31.
        for (int step = 0; step < 7; ++step)
            expected.insert((step * c.rate) >> 3);
        EXPECT_EQ(seen, expected) << c.gain;
    }
}

TEST(Namco163, MoreChannelsShareTheDacAndLowerEachOnesLevel)
{
    const auto wave = Ramp(16, 15);
    // Channels take turns at one converter, so with n of them each is heard for 1/n of the time.
    // Dividing by the one-channel level cancels the filter and the wave's own level.
    auto rmsWith = [&](int channels) {
        ChipHarness h(id::TYPE_NES_N163);
        h.Set(id::PARAM_NES_N163_NUM_CHANNELS, channels)
            .Set(id::PARAM_NES_N163_WAVE_SIZE, 16)
            .SetPointer(id::PARAM_NES_N163_WAVE_DATA, wave.data())
            .Set(id::PARAM_GEN_FREQUENCY, 220.0f)
            .Trigger();
        return Rms(h.RenderSeconds(0.5), 4800);
    };
    const double one = rmsWith(1);
    EXPECT_NEAR(rmsWith(2) / one, 0.5, 0.02);
    EXPECT_NEAR(rmsWith(8) / one, 0.125, 0.01);
}

// Without wave data every sample sits at the centre value: a note renders
// silence, not a full-scale DC step at its start and another at its end.
TEST(Namco163, ANoteWithoutWaveDataRendersNoStep)
{
    // A pointer that was never sent and one sent as null have to behave alike.
    for (const bool clearedFirst : {false, true}) {
        ChipHarness h(id::TYPE_NES_N163);
        if (clearedFirst)
            h.SetPointer(id::PARAM_NES_N163_WAVE_DATA, nullptr);
        h.Set(id::PARAM_GEN_GAIN, 1.0f).Set(id::PARAM_GEN_FREQUENCY, 220.0f).Trigger();
        std::vector<float> out = h.RenderSeconds(0.25);
        h.Release().Set(id::PARAM_GEN_GAIN, 0.0f);
        const std::vector<float> released = h.RenderSeconds(0.1);
        // Both parts are joined before the search, so a jump exactly at key-off is found as well.
        out.insert(out.end(), released.begin(), released.end());
        float largestStep = 0.0f;
        for (size_t i = 1; i < out.size(); ++i)
            largestStep = std::max(largestStep, std::fabs(out[i] - out[i - 1]));
        EXPECT_EQ(largestStep, 0.0f) << clearedFirst;
        // A constant offset has no steps and would pass the check above, so both extremes have to
        // be exactly zero.
        EXPECT_EQ(*std::max_element(out.begin(), out.end()), 0.0f) << clearedFirst;
        EXPECT_EQ(*std::min_element(out.begin(), out.end()), 0.0f) << clearedFirst;
    }
}

TEST(Namco163, WavePositionIndexesTheCurrentWave)
{
    const auto wave = Ramp(32, 15);
    ChipHarness h(id::TYPE_NES_N163);
    h.Set(id::PARAM_NES_N163_WAVE_SIZE, 32).SetPointer(id::PARAM_NES_N163_WAVE_DATA, wave.data());
    h.Set(id::PARAM_GEN_FREQUENCY, 311.0f).Trigger();
    std::set<int> positions;
    for (int r = 0; r < 200; ++r) {
        h.Render(kBlock);
        float pos = h.Get(id::PARAM_NES_N163_WAVE_POS);
        ASSERT_GE(pos, 0.0f);
        ASSERT_LT(pos, 32.0f);
        positions.insert(static_cast<int>(pos));
    }
    // Staying in range is not enough, as a stuck position would do that too; more than half of the
    // 32 positions have to appear.
    EXPECT_GT(positions.size(), 16u);
}

class Fds : public ::testing::Test {
protected:
    // Taking the table as a reference to an array makes any length other than 32 a compile error.
    // Depth 0 with ratio 0 gives the unmodulated note.
    std::vector<float> Render(const uint8_t (&codes)[32], int depth, float ratio)
    {
        const auto wave = Ramp(64, 63);
        ChipHarness h(id::TYPE_NES_FDS);
        h.SetPointer(id::PARAM_NES_FDS_WAVE_DATA, wave.data())
            .SetPointer(id::PARAM_NES_FDS_MOD_DATA, codes)
            .Set(id::PARAM_NES_FDS_MOD_DEPTH, depth)
            .Set(id::PARAM_NES_FDS_AUTO_MOD_RATIO, ratio)
            .Set(id::PARAM_NES_FDS_LOW_PASS_FREQ, 20000.0f)
            .Set(id::PARAM_GEN_FREQUENCY, 220.0f)
            .Trigger();
        return h.RenderSeconds(1.0);
    }
};

TEST_F(Fds, ResetCodesLeaveThePitchAndRisingCodesBendIt)
{
    // Code 4 sets the modulation counter back to zero, so even depth 63 has nothing to bend the
    // pitch with.
    const uint8_t resets[32] = {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4,
                                4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4};
    uint8_t rising[32];
    std::fill(std::begin(rising), std::end(rising), 1);
    // The register for 220 Hz is 515.57, rounded to 516, which plays 220.18 Hz.
    const double pitch = std::round(220.0 * 4194304 / 1789773.0) * 1789773.0 / 4194304;
    EXPECT_NEAR(MeasurePitch(Render(resets, 63, 1.0f)), pitch, pitch * 0.001);
    auto unmodulated = Render(resets, 0, 0.0f);
    auto bent = Render(rising, 40, 0.5f);
    double difference = 0.0;
    // The bent pitch keeps moving, so no single frequency describes it; the mean distance from the
    // plain wave is measured instead.
    for (size_t i = 0; i < bent.size(); ++i)
        difference += std::fabs(bent[i] - unmodulated[i]);
    EXPECT_GT(difference / bent.size(), 0.05);
    EXPECT_TRUE(AllFinite(bent));
}

// A modulation table of zero codes keeps the counter at 0, so the wave runs
// at its plain pitch while the modulation unit still steps: the walk with
// modulation and the one without must place the same steps, bit for bit,
// from the lowest pitches to the top of the register.
TEST_F(Fds, ZeroCodesPlayTheUnmodulatedWaveExactly)
{
    const auto wave = Ramp(64, 63);
    const uint8_t zeros[32] = {};
    auto render = [&](float frequency, int depth, float ratio) {
        ChipHarness h(id::TYPE_NES_FDS);
        h.SetPointer(id::PARAM_NES_FDS_WAVE_DATA, wave.data())
            .SetPointer(id::PARAM_NES_FDS_MOD_DATA, zeros)
            .Set(id::PARAM_NES_FDS_MOD_DEPTH, depth)
            .Set(id::PARAM_NES_FDS_AUTO_MOD_RATIO, ratio)
            .Set(id::PARAM_GEN_FREQUENCY, frequency)
            .Trigger();
        return h.RenderSeconds(0.25);
    };
    // The range covers both ends of the register: 1 Hz becomes 2, or 0.85 Hz, and 5000 Hz stops at
    // 4095, or about 1747 Hz.
    for (float frequency : {1.0f, 27.5f, 220.0f, 1234.5f, 1700.0f, 5000.0f}) {
        const auto plain = render(frequency, 0, 0.0f);
        EXPECT_EQ(render(frequency, 40, 0.5f), plain) << frequency;
        // At the lowest pitch a quarter second holds only about a fifth of a cycle, so the level
        // is merely required to be above zero.
        EXPECT_GT(Rms(plain), frequency < 10.0f ? 0.0 : 0.05) << frequency;
    }
}

TEST_F(Fds, VolumeHasThirtyTwoSteps)
{
    const auto wave = Ramp(64, 63);
    auto rmsAt = [&](float gain) {
        ChipHarness h(id::TYPE_NES_FDS);
        h.SetPointer(id::PARAM_NES_FDS_WAVE_DATA, wave.data()).Set(id::PARAM_GEN_GAIN, gain);
        h.Set(id::PARAM_GEN_FREQUENCY, 220.0f).Trigger();
        return Rms(h.RenderSeconds(0.5), 4800);
    };
    const double full = rmsAt(1.0f);
    EXPECT_NEAR(rmsAt(0.5f) / full, 16.0 / 32.0, 0.01);
    // 0.2 * 32 = 6.4 becomes step 6, a ratio of 0.1875. The margin of 0.01 is small enough to tell
    // that from an unrounded 0.2.
    EXPECT_NEAR(rmsAt(0.2f) / full, 6.0 / 32.0, 0.01);
}

TEST(Ym2149, FixedVolumeStepsAreLogarithmic)
{
    auto peakAt = [](float gain) {
        ChipHarness h(id::TYPE_YM2149);
        h.Raw().Set(id::PARAM_GEN_FREQUENCY, 110.0f).Set(id::PARAM_GEN_GAIN, gain).Trigger();
        auto out = h.RenderSeconds(0.2);
        // The plateau of the high half of the square.
        std::vector<float> sorted(out.begin() + 1000, out.end());
        std::sort(sorted.begin(), sorted.end());
        // Half of the sorted samples are the low level and half the high one, so the three-quarter
        // point lies in the middle of the high plateau, away from edge overshoot.
        return sorted[sorted.size() * 3 / 4];
    };
    const double full = peakAt(1.0f);
    EXPECT_NEAR(full, 1.0, 1e-3);
    // Volume v plays the 32-step DAC at 2v + 1, 1.5 dB per step.
    EXPECT_NEAR(20 * std::log10(peakAt(14.0f / 15.0f) / full), -3.0, 0.05);
    // Volume 8 is DAC step 17, 14 steps below the full 31, hence 14 * 1.5 = 21 dB.
    EXPECT_NEAR(20 * std::log10(peakAt(8.0f / 15.0f) / full), -21.0, 0.05);
}

TEST(Ym2149, BuzzerEnvelopeWithMixerOffFollowsTheAutomaticPeriod)
{
    struct Case {
        uint32_t type;
        double divider; // clock / (divider * period) is the envelope cycle
        int octave;
    } cases[] = {{id::TYPE_YM2149, 256, 0}, {id::TYPE_YM2149, 256, 1}, {id::TYPE_NES_S5B, 512, -1}};
    for (const Case& c : cases) {
        ChipHarness h(c.type);
        // Mixer 0 turns off both tone and noise, so the envelope is the only thing that moves the
        // output and its pitch can be measured.
        h.Set(id::PARAM_YM2149_MIXER, 0)
            .Set(id::PARAM_YM2149_ENV_SHAPE, 1) // repeating decay: a sawtooth
            .Set(id::PARAM_YM2149_ENV_AUTO_FREQUENCY, 1)
            .Set(id::PARAM_YM2149_ENV_AUTO_FREQUENCY_OCTAVE, c.octave)
            .Set(id::PARAM_GEN_FREQUENCY, 220.0f)
            .Trigger();
        const double f = 220.0 * std::exp2(c.octave);
        // The envelope period is rounded as well, and coarsely: 220 Hz at octave 0 needs 31.78 and
        // gets 32, which plays 218.5 Hz.
        const double period = std::round(1789773.0 / (c.divider * f));
        const double expected = 1789773.0 / (c.divider * period);
        EXPECT_NEAR(MeasurePitch(h.RenderSeconds(1.1)), expected, expected * 0.001) << c.octave;
    }
}

TEST(Ym2149, HoldingShapesSettle)
{
    struct Case {
        int shape;
        bool endsHigh;
    } cases[] = {{2, false}, {4, true}, {6, true}, {8, false}};
    for (const Case& c : cases) {
        ChipHarness h(id::TYPE_YM2149);
        h.Raw()
            .Set(id::PARAM_YM2149_MIXER, 0)
            .Set(id::PARAM_YM2149_ENV_SHAPE, c.shape)
            .Set(id::PARAM_YM2149_ENV_MANUAL_FREQUENCY, 100)
            .Trigger();
        auto out = h.RenderSeconds(0.2);
        // A held level is constant, so this needs the raw output; the default bass cut would pull
        // a held 1.0 towards zero.
        EXPECT_NEAR(out.back(), c.endsHigh ? 1.0f : 0.0f, 1e-3) << c.shape;
    }
}

TEST(Ym2149, NoiseOnlyMixerIsNotPeriodicAtTheTonePitch)
{
    ChipHarness h(id::TYPE_YM2149);
    h.Raw().Set(id::PARAM_YM2149_MIXER, 1).Set(id::PARAM_YM2149_NOISE_FREQUENCY, 4).Set(id::PARAM_GEN_FREQUENCY, 440.0f);
    h.Trigger();
    auto out = h.RenderSeconds(0.5);
    // Without this, a silent voice would pass the correlation test.
    EXPECT_GT(Rms(out, 1000), 0.2);
    // A tone leaking through would repeat every 109 samples and correlate strongly at that lag.
    EXPECT_LT(Autocorrelation(out, static_cast<int>(std::lround(kRate / 440.0)), 1000, 8000), 0.3);
}

} // namespace
} // namespace oc::test
