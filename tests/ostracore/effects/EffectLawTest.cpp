// The audible law of each effect, measured on signals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "EffectHarness.h"
#include "system/Ids.h"

namespace oc::test {
namespace {

// Takes a ratio of amplitudes, not powers: 0.5 gives -6.02 dB. A ratio of 0 gives minus infinity,
// which still satisfies an upper bound such as the notch's.
double Decibels(double ratio)
{
    return 20.0 * std::log10(ratio);
}

TEST(EffectFactory, MakesEveryEffectTypeAndNothingElse)
{
    for (uint32_t type : {id::TYPE_VOLUME, id::TYPE_PAN, id::TYPE_FILTER, id::TYPE_EQUALIZER, id::TYPE_DELAY,
                          id::TYPE_CHORUS, id::TYPE_FREEVERB, id::TYPE_BITCRUSHER, id::TYPE_DATTORROVERB}) {
        auto effect = MakeEffect(type);
        // The assertion must end the test on null, because the next line calls through the
        // pointer.
        ASSERT_NE(effect, nullptr) << type;
        EXPECT_FALSE(effect->SetParameter(id::PARAM_GEN_GAIN, 1.0f)) << "foreign ids are not the effect's";
    }
    EXPECT_EQ(MakeEffect(id::TYPE_INVALID), nullptr);
    EXPECT_EQ(MakeEffect(id::TYPE_SAW), nullptr);
}

TEST(VolumeEffect, GainIsLinearAndClampedToItsRange)
{
    struct Case {
        float volume;
        double expectedDb;
    } cases[] = {{0.5f, -6.0206}, {2.0f, 6.0206}, {1.0f, 0.0}, {3.0f, 6.0206}};
    // A volume of 3 must measure the same 6.02 dB as 2, which is where the range ends. The RMS
    // windows start at frame 0, so a gain set before the first block has to hold from the first
    // frame. The input peaks at 0.25, so even doubled it stays at half of full scale.
    for (const auto& c : cases) {
        auto fx = MakeEffect(id::TYPE_VOLUME, {{id::PARAM_VOL_VOLUME, c.volume}});
        auto in = Sine(1000.0, 4800, 0.25f, 0.25f);
        auto out = Process(*fx, in);
        EXPECT_NEAR(Decibels(Rms(out, 0, 0, 4800) / Rms(in, 0, 0, 4800)), c.expectedDb, 0.01) << c.volume;
        EXPECT_NEAR(Decibels(Rms(out, 1, 0, 4800) / Rms(in, 1, 0, 4800)), c.expectedDb, 0.01) << c.volume;
    }
}

TEST(VolumeEffect, ChangeGlidesAcrossOneBlockInsteadOfJumping)
{
    auto fx = MakeEffect(id::TYPE_VOLUME);
    // One block at the starting volume has to sound first, so that the change below comes to a
    // running effect. With a constant input of 1 the output is the gain itself.
    Process(*fx, Constant(kBlock, 1.0f, 1.0f));
    fx->SetParameter(id::PARAM_VOL_VOLUME, 0.0f);
    auto out = Process(*fx, Constant(2 * kBlock, 1.0f, 1.0f));
    float previous = 1.0f;
    for (int i = 0; i < 2 * kBlock; ++i) {
        // Falling from 1 to 0 over 32 frames takes steps of 1/32 = 0.03125; a larger drop between
        // neighbouring frames would be a jump. The second block shows that nothing moves abruptly
        // after the target is reached.
        EXPECT_LE(previous - out[2 * i], 1.0f / kBlock + 1e-6f) << i;
        previous = out[2 * i];
    }
    EXPECT_EQ(out[2 * (kBlock - 1)], 0.0f) << "the target is reached at the end of the block";
}

// A setting changed after the effect has sounded, even when every block so
// far held its gains still, glides across the next block instead of
// jumping: the first frame after the change lies between the old output
// and the new one.
TEST(EffectGains, ChangesAfterSteadyBlocksGlide)
{
    struct Case {
        const char* name;
        uint32_t type, id;
        float from, to;
    } cases[] = {
        {"pan", id::TYPE_PAN, id::PARAM_PAN_PAN, 0.0f, -1.0f},
        {"filter mix", id::TYPE_FILTER, id::PARAM_FILTER_MIX, 0.0f, 1.0f},
        {"delay mix", id::TYPE_DELAY, id::PARAM_DEL_MIX, 0.0f, 1.0f},
        {"reverb mix", id::TYPE_FREEVERB, id::PARAM_FREEVERB_MIX, 0.0f, 1.0f},
    };
    for (const auto& c : cases) {
        auto fx = MakeEffect(c.type, {{c.id, c.from}});
        // This twin has the target value from the start and hears the same blocks as the changed
        // effect, so its next frame is what a jump would have given.
        auto settled = MakeEffect(c.type, {{c.id, c.to}});
        const Stereo in = Constant(kBlock, 0.5f, 0.5f);
        for (int block = 0; block < 3; ++block) {
            Process(*fx, in);
            Process(*settled, in);
        }
        // Index 1 is the right sample of the first frame. A balance moved hard left keeps the left
        // side at unity, so only the right side can show that glide. The old output may come from
        // a fresh effect's first block because a centred pan or a mix of 0 leaves this input dry.
        const float before = Process(*MakeEffect(c.type, {{c.id, c.from}}), in)[1];
        fx->SetParameter(c.id, c.to);
        const float glided = Process(*fx, in)[1], jumped = Process(*settled, in)[1];
        EXPECT_NE(glided, jumped) << c.name;
        EXPECT_GE(glided, std::min(before, jumped)) << c.name;
        EXPECT_LE(glided, std::max(before, jumped)) << c.name;
    }
}

TEST(PanEffect, BalanceAndPanLaws)
{
    struct Case {
        float mode, pan, inL, inR, outL, outR;
    } cases[] = {
        {0, 0.0f, 0.7f, -0.3f, 0.7f, -0.3f},     // balance centre: unity both sides
        {0, -1.0f, 0.5f, 0.5f, 0.5f, 0.0f},      // hard left: right silent, left unity
        {0, 0.5f, 0.8f, 0.8f, 0.4f, 0.8f},       // the far side falls linearly
        {1, 0.0f, 0.6f, 0.6f, 0.6f, 0.6f},       // pan centre: a mono signal at unity
        {1, 0.0f, 1.0f, 0.0f, 0.5f, 0.5f},       // pan places the mono sum
        {1, 1.0f, 0.5f, 0.5f, 0.0f, 0.70710678f}, // hard right at constant power
        {1, -1.0f, 0.0f, 1.0f, 0.70710678f, 0.0f},
    };
    for (const auto& c : cases) {
        auto fx = MakeEffect(id::TYPE_PAN, {{id::PARAM_PAN_MODE, c.mode}, {id::PARAM_PAN_PAN, c.pan}});
        // The last frame of the block is read, where a glide across the block would have reached
        // its target.
        auto out = Process(*fx, Constant(kBlock, c.inL, c.inR));
        EXPECT_NEAR(out[2 * (kBlock - 1)], c.outL, 1e-6) << c.mode << " " << c.pan;
        EXPECT_NEAR(out[2 * (kBlock - 1) + 1], c.outR, 1e-6) << c.mode << " " << c.pan;
    }
}

TEST(FilterEffect, GainMeasuredOnSines)
{
    // The -3.01 dB at the cutoff follows from Q: a second-order low-pass or high-pass has a gain
    // of Q there, and 20 log10(0.7071) = -3.01. Half a mix of a full notch leaves 0.5 of the dry
    // sine, or -6.02 dB.
    struct Case {
        float type, frequency, q, mix;
        double sineHz, expectedDb, tolerance;
    } cases[] = {
        {1, 2000, 0.70710678f, 1, 2000, -3.0103, 0.1}, // low-pass: -3 dB at the cutoff
        {1, 2000, 0.70710678f, 1, 100, 0.0, 0.05},     // and flat far below it
        {2, 2000, 0.70710678f, 1, 2000, -3.0103, 0.1}, // high-pass: -3 dB at the cutoff
        {3, 1000, 2.0f, 1, 1000, 0.0, 0.1},            // band-pass peaks at 0 dB
        {4, 1000, 1.0f, 1, 1000, -40.0, 100.0},        // notch: at least 40 dB down (tolerance one-sided below)
        {4, 1000, 1.0f, 0.5f, 1000, -6.0206, 0.1},     // half mix of a notch leaves half the dry signal
        {0, 1000, 1.0f, 1, 1000, 0.0, 1e-4},           // Nop passes through
        {1, 1e9f, 1.0f, 1, 1000, 0.0, 0.1},            // a stored absurd cutoff is clamped, not unstable
    };
    for (const auto& c : cases) {
        auto fx = MakeEffect(id::TYPE_FILTER, {{id::PARAM_FILTER_TYPE, c.type},
                                               {id::PARAM_FILTER_FREQ, c.frequency},
                                               {id::PARAM_FILTER_Q, c.q},
                                               {id::PARAM_FILTER_MIX, c.mix}});
        auto in = Sine(c.sineHz, 48000);
        auto out = Process(*fx, in);
        // Only the second half of the one-second signal is measured, after the filter's starting
        // transient has died down.
        double db = Decibels(Rms(out, 0, 24000, 48000) / Rms(in, 0, 24000, 48000));
        // A tolerance of 100 marks a case with an upper bound only, since the depth of a notch has
        // no useful lower limit.
        if (c.tolerance >= 100.0)
            EXPECT_LT(db, c.expectedDb) << c.type;
        else
            EXPECT_NEAR(db, c.expectedDb, c.tolerance) << c.type << " at " << c.sineHz;
    }
}

TEST(EqualizerEffect, BandGainsShapeTheirRegions)
{
    // Band settings are linear gains: 4 is 12.04 dB and 0.25 is -12.04 dB. The shelves are
    // measured well inside their regions, and the 0.6 dB tolerance allows for a shelf not quite at
    // its full gain there.
    struct Case {
        float bass, mid, treble;
        double sineHz, expectedDb;
    } cases[] = {
        {1, 1, 1, 1000, 0.0},       // unity everywhere
        {4, 1, 1, 30, 12.04},       // bass shelf
        {1, 4, 1, 1000, 12.04},     // mid peak at its centre
        {1, 1, 0.25f, 18000, -12.0} // treble shelf cut
    };
    for (const auto& c : cases) {
        auto fx = MakeEffect(id::TYPE_EQUALIZER,
                             {{id::PARAM_EQ_BASS, c.bass}, {id::PARAM_EQ_MID, c.mid}, {id::PARAM_EQ_TREBLE, c.treble}});
        // At an amplitude of 0.2 a band raised four times peaks at 0.8, still below full scale.
        auto in = Sine(c.sineHz, 96000, 0.2f, 0.2f);
        auto out = Process(*fx, in);
        EXPECT_NEAR(Decibels(Rms(out, 1, 48000, 96000) / Rms(in, 1, 48000, 96000)), c.expectedDb, 0.6)
            << c.bass << " " << c.mid << " " << c.treble;
    }
}

// An impulse on the left only; echoes at whole delays, level sqrt(mix) × fb^(k-1).
TEST(DelayEffect, EchoesArriveOnTimeAtTheirLevelOnTheRightSide)
{
    constexpr float kMix = 0.5f, kFeedback = 0.5f;
    constexpr int kDelay = 4800; // 0.1 s
    const float wet = std::sqrt(kMix);
    struct Echo {
        int k;
        int side;
        float level;
    };
    // With mix and feedback at 0.5 the echoes are 0.7071, 0.3536 and 0.1768. Mode 1 keeps a
    // separate loop for each side but swaps the outputs, so the left impulse is heard on the right
    // each time. Mode 2 starts from the mean of the sides, which halves every level.
    struct Case {
        float mode;
        std::vector<Echo> echoes;
    } cases[] = {
        {0, {{1, 0, wet}, {2, 0, wet * kFeedback}, {3, 0, wet * kFeedback * kFeedback}}},
        {1, {{1, 1, wet}, {2, 1, wet * kFeedback}, {3, 1, wet * kFeedback * kFeedback}}},
        // The mono sum (half of the left impulse) bounces left, right, left.
        {2, {{1, 0, 0.5f * wet}, {2, 1, 0.5f * wet * kFeedback}, {3, 0, 0.5f * wet * kFeedback * kFeedback}}},
    };
    for (const auto& c : cases) {
        auto fx = MakeEffect(id::TYPE_DELAY, {{id::PARAM_DEL_MODE, c.mode},
                                              {id::PARAM_DEL_MIX, kMix},
                                              {id::PARAM_DEL_DELAY, 0.1f},
                                              {id::PARAM_DEL_FEEDBACK, kFeedback}});
        // Four delays of signal hold the dry impulse and three echoes, the last at frame 14400 of
        // 19200.
        auto out = Process(*fx, Impulse(4 * kDelay, 1.0f, 0.0f));
        EXPECT_NEAR(out[0], std::sqrt(1.0f - kMix), 1e-6) << "dry at equal power";
        for (const auto& e : c.echoes) {
            size_t at = 2 * static_cast<size_t>(e.k * kDelay);
            EXPECT_NEAR(out[at + e.side], e.level, 1e-5) << "mode " << c.mode << " echo " << e.k;
            EXPECT_NEAR(out[at + 1 - e.side], 0.0f, 1e-6) << "mode " << c.mode << " echo " << e.k;
        }
        // Keeps the largest sum of both sides over the frames that are not multiples of the delay,
        // so a stray or smeared echo shows wherever it falls.
        double between = 0.0;
        for (int i = 1; i < 4 * kDelay; ++i)
            if (i % kDelay != 0)
                between = std::max(between, static_cast<double>(std::fabs(out[2 * i]) + std::fabs(out[2 * i + 1])));
        EXPECT_LT(between, 1e-6) << "nothing between echoes, mode " << c.mode;
    }
}

// Delays shorter than, equal to and just over a processed block, where the
// echoes of one block come from samples written in the same block.
TEST(DelayEffect, ShortDelaysKeepEchoTimesAndLevelsAcrossBlocks)
{
    constexpr float kMix = 0.5f, kFeedback = 0.5f;
    const float wet = std::sqrt(kMix);
    for (int delay : {1, 5, 31, 32, 33, 47}) {
        for (float mode : {0.0f, 1.0f, 2.0f}) {
            auto fx = MakeEffect(id::TYPE_DELAY, {{id::PARAM_DEL_MODE, mode},
                                                  {id::PARAM_DEL_MIX, kMix},
                                                  {id::PARAM_DEL_DELAY, static_cast<float>(delay) / kRate},
                                                  {id::PARAM_DEL_FEEDBACK, kFeedback}});
            // Eight echoes take even a 33-frame or 47-frame delay over several block boundaries,
            // at a different place in the block each time. The signal runs past the last echo, so
            // every checked frame exists.
            const int echoes = 8;
            auto out = Process(*fx, Impulse((echoes + 1) * delay + 3 * kBlock, 1.0f, 0.0f));
            EXPECT_NEAR(out[0], std::sqrt(1.0f - kMix), 1e-6);
            for (int i = 1; i <= echoes * delay; ++i) {
                // On a multiple of the delay k is the number of the echo; on other frames both
                // sides must be silent. For a delay of 5, frame 15 is echo 3 with level 0.7071 ×
                // 0.25 = 0.1768, and mode 2 puts half of that on the left because k is odd.
                const int k = i / delay;
                float expected[2] = {0.0f, 0.0f};
                if (i % delay == 0) {
                    const float level = wet * std::pow(kFeedback, static_cast<float>(k - 1));
                    if (mode == 0.0f)
                        expected[0] = level;
                    else if (mode == 1.0f)
                        expected[1] = level;
                    else
                        expected[k % 2 == 1 ? 0 : 1] = 0.5f * level;
                }
                for (int side = 0; side < 2; ++side)
                    ASSERT_NEAR(out[2 * static_cast<size_t>(i) + side], expected[side], 1e-6)
                        << "delay " << delay << " mode " << mode << " frame " << i << " side " << side;
            }
        }
    }
}

// Hann-windowed tone bursts keep the test signal's energy near its frequency.
Stereo Burst(double hz, int frames, int totalFrames)
{
    auto s = Sine(hz, frames);
    for (int i = 0; i < frames; ++i) {
        // The window is 0 at the first frame, 1 in the middle and nearly 0 at the last, so the
        // tone starts and stops without a click that would spread over other frequencies.
        float w = static_cast<float>(0.5 - 0.5 * std::cos(2.0 * kPi * i / frames));
        s[2 * i] *= w;
        s[2 * i + 1] *= w;
    }
    s.resize(2 * static_cast<size_t>(totalFrames), 0.0f);
    return s;
}

TEST(DelayEffect, FeedbackFilterDarkensEachPassThroughTheLoop)
{
    auto make = [] {
        // A mix of 1 leaves no dry signal, so each window below holds echoes alone.
        return MakeEffect(id::TYPE_DELAY, {{id::PARAM_DEL_MIX, 1.0f},
                                           {id::PARAM_DEL_DELAY, 0.1f},
                                           {id::PARAM_DEL_FEEDBACK, 0.9f},
                                           {id::PARAM_DEL_FILTER_ON, 1.0f},
                                           {id::PARAM_DEL_FILTER_FREQ, 1000.0f},
                                           {id::PARAM_DEL_FILTER_Q, 0.70710678f}});
    };
    // The burst is exactly as long as the delay, 4800 frames, so echo k fills its own window and
    // the echoes follow each other without overlapping.
    auto echo = [](const Stereo& out, int k) { return Rms(out, 0, 4800 * k, 4800 * (k + 1)); };
    // At 100 Hz the filter passes nearly everything, so one echo is 0.9 of the one before, the
    // feedback alone.
    auto low = Process(*make(), Burst(100.0, 4800, 48000));
    EXPECT_NEAR(echo(low, 2) / echo(low, 1), 0.9, 0.02) << "a low tone passes the loop";
    auto high = Process(*make(), Burst(8000.0, 4800, 48000));
    double input = Rms(Burst(8000.0, 4800, 4800), 0, 0, 4800);
    // The first echo has already been through the filter once. A second-order low-pass falls by
    // about 12 dB an octave, so three octaves leave about 1/64, or 0.016 of the input, under the
    // limit of 0.03.
    EXPECT_LT(echo(high, 1), input * 0.03) << "three octaves above the cutoff";
    EXPECT_LT(echo(high, 2), echo(high, 1) * 0.1) << "and darker on every pass";
}

TEST(ChorusEffect, DepthZeroIsTheBaseDelayAndMixZeroIsDry)
{
    auto in = Noise(4800);
    auto delayed = Process(*MakeEffect(id::TYPE_CHORUS, {{id::PARAM_CHO_MIX, 1.0f}, {id::PARAM_CHO_DEPTH, 0.0f}}), in);
    // The first 720 frames have no delayed input to compare with. Steps of 37 frames, sharing no
    // factor with 32, visit every position within a block.
    for (int i = 720; i < 4800; i += 37)
        EXPECT_NEAR(delayed[2 * i + 1], in[2 * (i - 720) + 1], 1e-6) << "15 ms at 48 kHz, frame " << i;
    // Exact equality: at a mix of 0 the dry samples must come through unaltered, not merely close.
    auto dry = Process(*MakeEffect(id::TYPE_CHORUS, {{id::PARAM_CHO_MIX, 0.0f}}), in);
    EXPECT_EQ(dry, in);
}

// The wet signal is the input read back 15 ms ± depth × 10 ms late, the left
// sweep a sine and the right one a quarter period ahead of it.
TEST(ChorusEffect, WetSignalFollowsTheSweptDelay)
{
    // This kRate is the sweep's rate in hertz and hides the harness's sample rate, which is why
    // 48000 is written out below.
    constexpr double kRate = 0.5, kDepth = 0.8, kToneHz = 200.0;
    auto fx = MakeEffect(id::TYPE_CHORUS, {{id::PARAM_CHO_MIX, 1.0f}, {id::PARAM_CHO_DEPTH, static_cast<float>(kDepth)},
                                           {id::PARAM_CHO_RATE, static_cast<float>(kRate)}});
    auto out = Process(*fx, Sine(kToneHz, 96000));
    // The longest delay is 720 + 384 = 1104 frames, so from frame 2000 on the effect reads only
    // sounding input.
    for (int n = 2000; n < 96000; n += 997) {
        for (int side = 0; side < 2; ++side) {
            // The sweep is taken at the end of each frame, hence n + 1. The delay moves between
            // 336 and 1104 frames, and the tolerance leaves room for reading between samples and
            // for following the sine in short straight lines.
            double phase = 2.0 * kPi * (kRate * (n + 1) / 48000.0 + 0.25 * side);
            double delay = 720.0 + kDepth * 480.0 * std::sin(phase);
            double expected = std::sin(2.0 * kPi * kToneHz * (n - delay) / 48000.0);
            ASSERT_NEAR(out[2 * n + side], expected, 2e-3) << "frame " << n << " side " << side;
        }
    }
}

TEST(FreeverbEffect, TailDecaysAndWidthZeroIsMono)
{
    // A mix of 1 is needed for the mono check as well: the noise differs between the sides, and
    // any dry part would keep them apart.
    auto fx = MakeEffect(id::TYPE_FREEVERB, {{id::PARAM_FREEVERB_MIX, 1.0f}, {id::PARAM_FREEVERB_WIDTH, 0.0f}});
    auto in = Noise(24000);
    // Half a second of noise is followed by silence up to six seconds; the size counts samples of
    // both sides.
    in.resize(2 * 48000 * 6, 0.0f);
    auto out = Process(*fx, in);
    double during = Rms(out, 0, 12000, 24000);
    // Early is the first quarter second after the input stops and late the sixth second, which
    // must lie at least 40 dB lower.
    double early = Rms(out, 0, 24000, 36000), late = Rms(out, 0, 48000 * 5, 48000 * 6);
    EXPECT_GT(early, 0.05) << "the room rings after the input stops";
    EXPECT_LT(late, early * 0.01) << "and dies away";
    EXPECT_LT(during, 3.0);
    for (int i = 0; i < Frames(out); i += 101)
        ASSERT_FLOAT_EQ(out[2 * i], out[2 * i + 1]) << i;
}

// The reference is the curve the bit crusher's editor draws: hold at the reduced
// rate, quantised to 2^bits levels, each new value heard from the next sample.
TEST(BitCrusherEffect, HoldsAndStepsMatchTheReferenceAlgorithm)
{
    // An expectedHold of 0 skips the run lengths. At 20000 Hz the holds alternate between 2 and 3
    // frames, at 1 Hz no new value arrives within 480 frames, and at 1 bit neighbouring holds
    // often share a level.
    struct Case {
        float rate, bits;
        int expectedHold;
    } cases[] = {{8000, 8, 6}, {48000, 8, 1}, {20000, 4, 0}, {1, 16, 0}, {16000, 16, 3}, {16000, 1, 0}};
    for (const auto& c : cases) {
        auto fx = MakeEffect(id::TYPE_BITCRUSHER, {{id::PARAM_BIT_SAMPLE_RATE, c.rate}, {id::PARAM_BIT_BIT_DEPTH, c.bits}});
        Stereo in(2 * 480);
        for (int i = 0; i < 480; ++i)
            in[2 * i] = in[2 * i + 1] = static_cast<float>(std::sin(i / 479.0 * kPi * 8));
        auto out = Process(*fx, in);

        const double levels = std::ldexp(1.0, static_cast<int>(c.bits));
        const double step = std::min<double>(c.rate, 48000.0) / 48000.0;
        double a = 0.0, h = 0.0;
        for (int i = 0; i < 480; ++i) {
            // The output is compared before the reference moves on, which gives the one-sample
            // lag. At 8000 Hz the phase grows by 1/6, reaches 1 at frame 5 and takes that input,
            // which is heard from frame 6 to 11.
            ASSERT_NEAR(out[2 * i], h, 1e-7) << c.rate << " Hz, " << c.bits << " bits, sample " << i;
            double levelsOfOutput = out[2 * i] * levels;
            // Multiplying by a power of two is exact in double, so a whole number can be demanded
            // without a tolerance.
            ASSERT_EQ(levelsOfOutput, std::round(levelsOfOutput)) << "steps of 1/2^bits";
            a += step;
            // Six additions of 1/6 may end just below 1; without the margin the reference would
            // take its value a frame late. The same margin in the floor removes the whole period
            // then.
            if (a >= 1.0 - 1e-9) {
                a -= std::floor(a + 1e-9);
                h = std::nearbyint(levels * in[2 * i]) / levels;
            }
        }
        if (c.expectedHold > 0) {
            int run = 1, longest = 0, shortest = 1 << 20;
            for (int i = 1; i < 480; ++i) {
                if (out[2 * i] == out[2 * i - 2]) {
                    ++run;
                } else {
                    // i - run is the frame where the run began, so the opening run from frame 0 is
                    // left out. The final run meets no change and is never counted either.
                    if (i - run > 0) { // runs between two changes only
                        longest = std::max(longest, run);
                        shortest = std::min(shortest, run);
                    }
                    run = 1;
                }
            }
            EXPECT_EQ(shortest, c.expectedHold) << c.rate;
            EXPECT_GE(longest, c.expectedHold) << c.rate; // a repeated value may join two holds
        }
    }
}

TEST(BitCrusherEffect, MixBlendsHeldAndDry)
{
    // At the full rate every frame takes a new value, so by frame 10 the one-sample lag is long
    // past. The mix is linear here, unlike the delay's equal-power one: 0.15 + 0.25 = 0.4.
    auto fx = MakeEffect(id::TYPE_BITCRUSHER, {{id::PARAM_BIT_SAMPLE_RATE, 48000}, {id::PARAM_BIT_BIT_DEPTH, 1},
                                               {id::PARAM_BIT_MIX, 0.5f}});
    auto out = Process(*fx, Constant(kBlock, 0.3f, -0.3f));
    // 1 bit: levels of 1/2; 0.3 rounds to 0.5, -0.3 to -0.5.
    EXPECT_NEAR(out[2 * 10], 0.5f * 0.3f + 0.5f * 0.5f, 1e-6);
    EXPECT_NEAR(out[2 * 10 + 1], -0.5f * 0.3f - 0.5f * 0.5f, 1e-6);
}

} // namespace
} // namespace oc::test
