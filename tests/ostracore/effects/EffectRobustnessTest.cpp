// Every effect at its extremes stays finite and bounded; at neutral settings
// it passes the signal through unchanged.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "EffectHarness.h"
#include "system/Ids.h"

namespace oc::test {
namespace {

// Feeds noise, tones and silence through effects built from rows of type and settings, and checks
// the output for broad properties, not exact sample values. MakeEffect builds a fresh effect from
// a row, Process runs a stereo buffer through it and returns the result, and the row's name goes
// into the failure message. Buffers are interleaved, left at 2 * i and right at 2 * i + 1. An
// effect keeps its state between Process calls, so tests that look at a tail or a switch call it
// several times on the same object, in playing order.
struct EffectCase {
    const char* name;
    uint32_t type;
    std::vector<Setting> settings;
};

// Full-scale input that is hardest on feedback loops: a loud low square plus noise.
Stereo HarshInput(int frames)
{
    // Halving both parts keeps the sum within full scale as long as the noise is. The square gets
    // the same sign on both sides, so it also adds up in effects that mix left and right.
    auto s = Noise(frames);
    for (int i = 0; i < frames; ++i) {
        // The sign flips every 240 frames, a period of 480: frames 0 to 239 give -1, frames 240 to
        // 479 give +1.
        float square = (i / 240) % 2 ? 1.0f : -1.0f;
        s[2 * i] = 0.5f * s[2 * i] + 0.5f * square;
        s[2 * i + 1] = 0.5f * s[2 * i + 1] + 0.5f * square;
    }
    return s;
}

// Finite, so a check for non-finite values lets it through and only a range limit can tame it.
// kNaN covers the other path.
const float kHuge = 1e30f;
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Rows mix settings at the ends of a range with stored values far outside it. A parameter that is
// not listed stays as MakeEffect leaves it.
const EffectCase kExtremes[] = {
    {"volume max", id::TYPE_VOLUME, {{id::PARAM_VOL_VOLUME, 2.0f}}},
    {"volume stored huge", id::TYPE_VOLUME, {{id::PARAM_VOL_VOLUME, kHuge}}},
    {"pan hard", id::TYPE_PAN, {{id::PARAM_PAN_MODE, 1}, {id::PARAM_PAN_PAN, -kHuge}}},
    {"filter resonant low", id::TYPE_FILTER, {{id::PARAM_FILTER_FREQ, 100}, {id::PARAM_FILTER_Q, 8}}},
    {"filter resonant high", id::TYPE_FILTER, {{id::PARAM_FILTER_TYPE, 2}, {id::PARAM_FILTER_FREQ, kHuge}, {id::PARAM_FILTER_Q, 0}}},
    {"filter bad values", id::TYPE_FILTER, {{id::PARAM_FILTER_TYPE, 99}, {id::PARAM_FILTER_FREQ, kNaN}, {id::PARAM_FILTER_Q, kNaN}}},
    {"equalizer all max", id::TYPE_EQUALIZER, {{id::PARAM_EQ_BASS, 4}, {id::PARAM_EQ_MID, 4}, {id::PARAM_EQ_TREBLE, 4},
                                               {id::PARAM_EQ_BASS_Q, 8}, {id::PARAM_EQ_MID_Q, 8}, {id::PARAM_EQ_TREBLE_Q, 8},
                                               {id::PARAM_EQ_TREBLE_FREQ, 20000}}},
    {"equalizer stored huge", id::TYPE_EQUALIZER, {{id::PARAM_EQ_BASS, kHuge}, {id::PARAM_EQ_MID_FREQ, -kHuge}}},
    {"delay endless feedback", id::TYPE_DELAY, {{id::PARAM_DEL_MIX, 1}, {id::PARAM_DEL_FEEDBACK, 1}, {id::PARAM_DEL_DELAY, 0.01f}}},
    {"delay shortest", id::TYPE_DELAY, {{id::PARAM_DEL_FEEDBACK, kHuge}, {id::PARAM_DEL_DELAY, 0}}},
    {"delay resonant loop", id::TYPE_DELAY, {{id::PARAM_DEL_MODE, 2}, {id::PARAM_DEL_MIX, 1}, {id::PARAM_DEL_FEEDBACK, 1},
                                             {id::PARAM_DEL_DELAY, 0.005f}, {id::PARAM_DEL_FILTER_ON, 1},
                                             {id::PARAM_DEL_FILTER_FREQ, 100}, {id::PARAM_DEL_FILTER_Q, 8}}},
    {"delay cross longest", id::TYPE_DELAY, {{id::PARAM_DEL_MODE, 1}, {id::PARAM_DEL_DELAY, kHuge}, {id::PARAM_DEL_FEEDBACK, 1}}},
    {"chorus max", id::TYPE_CHORUS, {{id::PARAM_CHO_MIX, 1}, {id::PARAM_CHO_DEPTH, 1}, {id::PARAM_CHO_RATE, 2},
                                     {id::PARAM_CHO_FEEDBACK, kHuge}}},
    {"freeverb largest room", id::TYPE_FREEVERB, {{id::PARAM_FREEVERB_MIX, 1}, {id::PARAM_FREEVERB_ROOM_SIZE, kHuge},
                                                  {id::PARAM_FREEVERB_DAMP, 0}}},
    {"bit crusher coarsest", id::TYPE_BITCRUSHER, {{id::PARAM_BIT_SAMPLE_RATE, 1}, {id::PARAM_BIT_BIT_DEPTH, 1}}},
    {"bit crusher stored out of range", id::TYPE_BITCRUSHER, {{id::PARAM_BIT_SAMPLE_RATE, -kHuge},
                                                             {id::PARAM_BIT_BIT_DEPTH, kHuge}}},
    {"plate reverb", id::TYPE_DATTORROVERB, {{id::PARAM_DREV_DECAY, 1}}},
};

TEST(EffectRobustness, ExtremeSettingsGiveFiniteBoundedOutput)
{
    for (const auto& c : kExtremes) {
        auto fx = MakeEffect(c.type, c.settings);
        // A fatal assertion, because the effect is dereferenced next. The peak and level checks
        // below are non-fatal, so one loud effect does not hide the results of the rows after it.
        ASSERT_NE(fx, nullptr) << c.name;
        // 144000 frames; the level check below takes only the last third, frames 96000 to 144000,
        // so a feedback loop has the first two thirds to build up and settle.
        auto out = Process(*fx, HarshInput(48000 * 3));
        float peak = 0.0f;
        for (float v : out) {
            // Must come before the peak: std::max(peak, NaN) returns peak, so a NaN would
            // otherwise vanish from the result.
            ASSERT_TRUE(std::isfinite(v)) << c.name;
            peak = std::max(peak, std::fabs(v));
        }
        EXPECT_LT(peak, 40.0f) << c.name;
        // Even an endless loop settles at a bounded level.
        EXPECT_LT(Rms(out, 0, 96000, 144000), 4.0) << c.name;
    }
}

TEST(EffectRobustness, NonFiniteValuesAreIgnored)
{
    // The comparison below is exact, which needs Noise to return the same samples on both calls.
    auto reference = Process(*MakeEffect(id::TYPE_DELAY), Noise(9600));
    // If each bad value is dropped, the effect keeps its defaults and matches the reference bit
    // for bit. A value clamped to a range end instead would show up here.
    auto fx = MakeEffect(id::TYPE_DELAY, {{id::PARAM_DEL_MIX, kNaN}, {id::PARAM_DEL_DELAY, kNaN},
                                          {id::PARAM_DEL_FEEDBACK, std::numeric_limits<float>::infinity()}});
    EXPECT_EQ(Process(*fx, Noise(9600)), reference);
}

TEST(EffectRobustness, NeutralSettingsPassTheSignalUnchanged)
{
    // Rows with an empty list require the defaults themselves to be neutral; the others reach
    // neutrality through a mix of 0 or filter type 0.
    const EffectCase neutral[] = {
        {"volume", id::TYPE_VOLUME, {}},
        {"balance", id::TYPE_PAN, {}},
        {"filter nop", id::TYPE_FILTER, {{id::PARAM_FILTER_TYPE, 0}}},
        {"filter dry", id::TYPE_FILTER, {{id::PARAM_FILTER_MIX, 0}}},
        {"equalizer flat", id::TYPE_EQUALIZER, {}},
        {"delay dry", id::TYPE_DELAY, {{id::PARAM_DEL_MIX, 0}}},
        {"chorus dry", id::TYPE_CHORUS, {{id::PARAM_CHO_MIX, 0}}},
        {"freeverb dry", id::TYPE_FREEVERB, {{id::PARAM_FREEVERB_MIX, 0}}},
        {"bit crusher dry", id::TYPE_BITCRUSHER, {{id::PARAM_BIT_MIX, 0}}},
        {"plate reverb", id::TYPE_DATTORROVERB, {}},
    };
    const auto in = Noise(4800);
    for (const auto& c : neutral) {
        auto out = Process(*MakeEffect(c.type, c.settings), in);
        double worst = 0.0;
        // Runs over both sides at once, since the buffer is interleaved. The small tolerance
        // leaves room for rounding in gain and mix arithmetic.
        for (size_t i = 0; i < in.size(); ++i)
            worst = std::max(worst, static_cast<double>(std::fabs(out[i] - in[i])));
        EXPECT_LT(worst, 1e-5) << c.name;
    }
}

TEST(EffectRobustness, ReverbAndChorusEnergyStaysBounded)
{
    const EffectCase cases[] = {
        {"chorus", id::TYPE_CHORUS, {{id::PARAM_CHO_MIX, 1}, {id::PARAM_CHO_FEEDBACK, 0.5f}, {id::PARAM_CHO_DEPTH, 1}}},
        {"freeverb default", id::TYPE_FREEVERB, {}},
        {"freeverb wet", id::TYPE_FREEVERB, {{id::PARAM_FREEVERB_MIX, 1}, {id::PARAM_FREEVERB_ROOM_SIZE, 1}}},
    };
    auto in = Noise(48000 * 4);
    // Measured on the left side alone and used as the yardstick for both output sides. The limit
    // of 4 times this level is a gain of about 12 dB.
    double inputRms = Rms(in, 0, 0, 48000 * 4);
    for (const auto& c : cases) {
        auto out = Process(*MakeEffect(c.type, c.settings), in);
        for (int side = 0; side < 2; ++side)
            EXPECT_LT(Rms(out, side, 0, 48000 * 4), 4.0 * inputRms) << c.name;
    }
}

} // namespace
} // namespace oc::test

namespace oc::test {
namespace {

// Feedback paths must not leave denormals circulating: after the input stops,
// the output reaches exact zero.
TEST(EffectRobustness, SilenceAfterSoundDecaysToExactZero)
{
    const EffectCase cases[] = {
        {"filter resonant", id::TYPE_FILTER, {{id::PARAM_FILTER_FREQ, 100}, {id::PARAM_FILTER_Q, 8}}},
        {"equalizer", id::TYPE_EQUALIZER, {{id::PARAM_EQ_BASS, 4}, {id::PARAM_EQ_MID_Q, 8}, {id::PARAM_EQ_MID, 4}}},
        {"delay filtered", id::TYPE_DELAY, {{id::PARAM_DEL_DELAY, 0.01f}, {id::PARAM_DEL_FEEDBACK, 0.9f},
                                            {id::PARAM_DEL_FILTER_ON, 1}, {id::PARAM_DEL_FILTER_Q, 8}}},
        {"chorus", id::TYPE_CHORUS, {{id::PARAM_CHO_FEEDBACK, 0.5f}}},
        {"freeverb", id::TYPE_FREEVERB, {{id::PARAM_FREEVERB_ROOM_SIZE, 0.5f}}},
    };
    for (const auto& c : cases) {
        auto fx = MakeEffect(c.type, c.settings);
        // Fills delay lines and filter states with sound; the output is not needed.
        Process(*fx, Noise(4800));
        // 960000 frames of silence give the feedback paths time to die out before the tail is
        // judged.
        Process(*fx, Constant(48000 * 20, 0.0f, 0.0f));
        auto tail = Process(*fx, Constant(4800, 0.0f, 0.0f));
        // Exact on purpose of the rule above: a tolerance would accept the tiny residue this test
        // looks for. Negative zero still compares equal.
        for (float v : tail)
            ASSERT_EQ(v, 0.0f) << c.name;
    }
}

TEST(EffectRobustness, SwitchingTheFilterShapeDoesNotClick)
{
    // Type 0 passes the tone through, so the output up to the switch is the tone itself.
    auto fx = MakeEffect(id::TYPE_FILTER, {{id::PARAM_FILTER_TYPE, 0}, {id::PARAM_FILTER_FREQ, 100}});
    // Switch at a crest of the tone, where a hard switch would jump the most.
    auto tone = Sine(500.0, 9600);
    // An index into interleaved samples, hence the factor 2. At 48000 frames a second a 500 Hz
    // period is 96 frames, so 4800 frames are 50 whole periods and 24 more reach the quarter
    // period, the crest.
    constexpr size_t kCrest = 2 * (4800 + 24);
    auto before = Process(*fx, Stereo(tone.begin(), tone.begin() + kCrest));
    fx->SetParameter(id::PARAM_FILTER_TYPE, 1); // the tone is suddenly far above the cutoff
    auto after = Process(*fx, Stereo(tone.begin() + kCrest, tone.end()));
    // Starts from the last left sample before the switch, so the first difference spans the switch
    // itself.
    float previous = before[before.size() - 2], largestJump = 0.0f;
    for (int i = 0; i < Frames(after); ++i) {
        largestJump = std::max(largestJump, std::fabs(after[2 * i] - previous));
        previous = after[2 * i];
    }
    // A full-scale 500 Hz sine moves at most 2 * pi / 96, about 0.065, per frame at 48000 frames a
    // second, while a hard switch at the crest could jump by nearly 1.
    EXPECT_LT(largestJump, 0.1f) << "no faster than the tone itself moves";
    // The first 2400 frames are left out for the transition. Five times above the cutoff, a
    // second-order low-pass passes about 1/25, which brings a full-scale sine's level of 0.71 down
    // to about 0.03.
    EXPECT_LT(Rms(after, 0, 2400, Frames(after)), 0.05) << "the low-pass has taken over";
}

} // namespace
} // namespace oc::test
