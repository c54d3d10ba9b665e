// Every chip voice plays the pitch its period registers give: the note's
// frequency turned into the chip's integer period, and back.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ChipHarness.h"

namespace oc::test {
namespace {

// Checks the pitch of each chip voice against a separate calculation of what its period register
// can play. Every case pairs the set-up a chip needs with a function that rounds the requested
// frequency to the register and converts it back; the parameterised tests play notes through a
// fresh harness and compare. A second test uses the same cases to look for a constant offset, and
// the last one goes to the ends of the NES square's range.
constexpr double kCpu = 1789773.0;

// A 4-bit and a 6-bit sine wave for the wavetable chips.
std::vector<int16_t> SineWave(int size, int maxValue)
{
    // Samples are unsigned, from 0 to maxValue with the centre halfway: with maxValue 15, entry 0
    // is 7.5, rounded to 8.
    std::vector<int16_t> w(size);
    for (int i = 0; i < size; ++i)
        w[i] = static_cast<int16_t>(std::lround((std::sin(2.0 * M_PI * i / size) + 1.0) * 0.5 * maxValue));
    return w;
}

struct PitchCase {
    std::string name;
    uint32_t type;
    // Runs after frequency and gain and before the trigger, so a wavetable is in place when the
    // note starts.
    std::function<void(ChipHarness&)> setUp;
    std::function<double(double)> quantised; // requested Hz -> Hz the chip plays
};

// GoogleTest finds this by argument lookup and shows the case name instead of the raw bytes of the
// struct.
void PrintTo(const PitchCase& c, std::ostream* os)
{
    *os << c.name;
}

double Clamp(double v, double lo, double hi) { return std::min(std::max(v, lo), hi); }

const std::vector<int16_t> kWave32 = SineWave(32, 15);
const std::vector<int16_t> kWave64 = SineWave(64, 63);
const std::vector<int16_t> kWave16 = SineWave(16, 15);

std::vector<PitchCase> PitchCases()
{
    auto none = [](ChipHarness&) {};
    return {
        {"NesSquare", id::TYPE_NES_SQUARE, none,
         [](double f) { return kCpu / (16.0 * (Clamp(std::round(kCpu / (16 * f)) - 1, 0, 2047) + 1)); }},
        {"NesTriangle", id::TYPE_NES_TRIANGLE, none,
         [](double f) { return kCpu / (32.0 * (Clamp(std::round(kCpu / (32 * f)) - 1, 0, 2047) + 1)); }},
        {"Vrc6Square", id::TYPE_NES_VRC6_SQUARE, none,
         [](double f) { return kCpu / (16.0 * (Clamp(std::round(kCpu / (16 * f)) - 1, 0, 4095) + 1)); }},
        {"Vrc6Saw", id::TYPE_NES_VRC6_SAW, none,
         [](double f) { return kCpu / (14.0 * (Clamp(std::round(kCpu / (14 * f)) - 1, 0, 4095) + 1)); }},
        {"GbSquare", id::TYPE_GB_SQUARE, none,
         [](double f) { return 131072.0 / (2048 - Clamp(std::round(2048 - 131072 / f), 0, 2047)); }},
        {"GbWave", id::TYPE_GB_WAVE,
         [](ChipHarness& h) { h.SetPointer(id::PARAM_GB_WAVE_DATA, kWave32.data()); },
         [](double f) { return 65536.0 / (2048 - Clamp(std::round(2048 - 65536 / f), 0, 2047)); }},
        {"N163OneChannel", id::TYPE_NES_N163,
         [](ChipHarness& h) {
             h.Set(id::PARAM_NES_N163_WAVE_SIZE, 16).SetPointer(id::PARAM_NES_N163_WAVE_DATA, kWave16.data());
         },
         [](double f) {
             // The register is a phase step, so it grows with pitch: 440 Hz gives 3866.75, rounded
             // to 3867, which plays 440.03 Hz.
             double reg = std::round(f * 15 * 65536 * 16 / kCpu);
             return reg * kCpu / (15.0 * 16 * 65536);
         }},
        {"N163EightChannels", id::TYPE_NES_N163,
         [](ChipHarness& h) {
             h.Set(id::PARAM_NES_N163_NUM_CHANNELS, 8)
                 .Set(id::PARAM_NES_N163_WAVE_SIZE, 16)
                 .SetPointer(id::PARAM_NES_N163_WAVE_DATA, kWave16.data());
         },
         [](double f) {
             // Eight channels take turns, so each is updated an eighth as often and needs a step
             // eight times larger: 30934 for 440 Hz.
             double reg = std::round(f * 15 * 65536 * 8 * 16 / kCpu);
             return reg * kCpu / (15.0 * 8 * 16 * 65536);
         }},
        {"Fds", id::TYPE_NES_FDS,
         [](ChipHarness& h) {
             h.SetPointer(id::PARAM_NES_FDS_WAVE_DATA, kWave64.data()).Set(id::PARAM_NES_FDS_LOW_PASS_FREQ, 20000);
         },
         [](double f) { return Clamp(std::round(f * 4194304 / kCpu), 0, 4095) * kCpu / 4194304; }},
        {"Ym2149", id::TYPE_YM2149, none,
         [](double f) { return kCpu / (16.0 * Clamp(std::round(kCpu / (16 * f)), 1, 4095)); }},
        {"Sunsoft5B", id::TYPE_NES_S5B, none,
         [](double f) { return kCpu / (32.0 * Clamp(std::round(kCpu / (32 * f)), 1, 4095)); }},
    };
}

class ChipPitch : public ::testing::TestWithParam<PitchCase> {};

TEST_P(ChipPitch, MeasuredPitchMatchesQuantisedPeriodAcrossNotes)
{
    const PitchCase& c = GetParam();
    for (double f : {110.0, 440.0, 523.25, 1318.51}) {
        ChipHarness h(c.type);
        h.Set(id::PARAM_GEN_FREQUENCY, static_cast<float>(f)).Set(id::PARAM_GEN_GAIN, 1.0f);
        c.setUp(h);
        h.Trigger();
        auto out = h.RenderSeconds(1.1);
        double expected = c.quantised(f);
        // At 110 Hz one NES square step is only about 0.1 %, so the high notes pin the rounding:
        // at 1318.51 Hz the period is 85 and a step is 1.2 %.
        EXPECT_NEAR(MeasurePitch(out), expected, expected * 0.001) << c.name << " at " << f << " Hz";
        // Quantisation keeps it close to the note as well.
        EXPECT_NEAR(expected, f, f * 0.02) << c.name;
        EXPECT_TRUE(AllFinite(out)) << c.name;
    }
}

TEST_P(ChipPitch, NoDcDriftWithTheDefaultBassCut)
{
    const PitchCase& c = GetParam();
    ChipHarness h(c.type);
    h.Set(id::PARAM_GEN_FREQUENCY, 220.0f).Set(id::PARAM_GEN_GAIN, 1.0f);
    c.setUp(h);
    h.Trigger();
    auto out = h.RenderSeconds(2.0);
    double mean = 0.0;
    // The first second is left out so that the filter has settled before the mean is taken.
    for (size_t i = 48000; i < out.size(); ++i)
        mean += out[i];
    mean /= static_cast<double>(out.size() - 48000);
    EXPECT_LT(std::fabs(mean), 0.01) << c.name;
    // Silence would also have a zero mean, so the note has to be audible.
    EXPECT_GT(Rms(out, 48000), 0.01) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Chips, ChipPitch, ::testing::ValuesIn(PitchCases()),
                         [](const auto& info) { return info.param.name; });

// At the extremes the registers saturate: the pulse cannot go below its
// longest period, and very high notes stay finite.
TEST(ChipPitchClamp, NesSquareAtTheNoteClampsFollowsItsRegisterLimits)
{
    // 16.35 Hz would need a period of about 6842 and stops at 2048, which plays 54.6 Hz. 7902.13
    // Hz needs 14.16, rounded to 14, which plays 7990 Hz.
    struct Case {
        float frequency;
        double expected;
    } cases[] = {{16.35f, kCpu / (16.0 * 2048)}, {7902.13f, kCpu / (16.0 * 14)}};
    for (const Case& c : cases) {
        ChipHarness h(id::TYPE_NES_SQUARE);
        h.Set(id::PARAM_GEN_FREQUENCY, c.frequency).Set(id::PARAM_GEN_GAIN, 1.0f).Trigger();
        auto out = h.RenderSeconds(1.5);
        EXPECT_NEAR(MeasurePitch(out, 9600), c.expected, c.expected * 0.002) << c.frequency;
    }
}

} // namespace
} // namespace oc::test
