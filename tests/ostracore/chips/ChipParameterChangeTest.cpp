// A playing chip voice follows its pitch, level and duty when they change
// and when they change back: the voices keep the register values they
// worked out and must work them out again on every change.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ChipHarness.h"

namespace oc::test {
namespace {

constexpr double kCpu = 1789773.0;

struct ChangeCase {
    std::string name;
    uint32_t type;
    uint32_t parameter;
    float first, second;
    // What a segment of the voice's output shows for a parameter value.
    std::function<double(const std::vector<float>&)> measure;
    std::function<double(float)> expected;
    double tolerance;
    // Whether `expected` gives the measure relative to the first segment's.
    bool relative = false;
};

std::vector<int16_t> TriangleWave()
{
    std::vector<int16_t> w(32);
    for (int i = 0; i < 32; ++i)
        w[static_cast<size_t>(i)] = static_cast<int16_t>(i < 16 ? i : 31 - i);
    return w;
}

const std::vector<int16_t> kWave = TriangleWave();

double Pitch(const std::vector<float>& x) { return MeasurePitch(x, 2400); }
double High(const std::vector<float>& x) { return HighFraction(x, 2400); }
double Level(const std::vector<float>& x) { return Rms(x, 2400); }

std::vector<ChangeCase> Cases()
{
    // Timer period p = round(clock / (divider f)) - 1 plays clock / (divider (p + 1)).
    const auto nesSquareHz = [](float f) { return kCpu / (16.0 * std::round(kCpu / (16.0 * f))); };
    const auto nesTriangleHz = [](float f) { return kCpu / (32.0 * std::round(kCpu / (32.0 * f))); };
    const auto gbSquareHz = [](float f) { return 131072.0 / (2048.0 - std::round(2048.0 - 131072.0 / f)); };
    const auto gbWaveHz = [](float f) { return 65536.0 / (2048.0 - std::round(2048.0 - 65536.0 / f)); };
    // A square's level goes with its volume register: 15 steps, rounded.
    const auto volume = [](float g) { return std::lround(g * 15.0f) / 15.0; };
    return {
        {"NesSquarePitch", id::TYPE_NES_SQUARE, id::PARAM_GEN_FREQUENCY, 220.0f, 330.0f, Pitch, nesSquareHz, 0.002},
        {"NesTrianglePitch", id::TYPE_NES_TRIANGLE, id::PARAM_GEN_FREQUENCY, 220.0f, 330.0f, Pitch, nesTriangleHz,
         0.002},
        {"GbSquarePitch", id::TYPE_GB_SQUARE, id::PARAM_GEN_FREQUENCY, 220.0f, 330.0f, Pitch, gbSquareHz, 0.002},
        {"GbWavePitch", id::TYPE_GB_WAVE, id::PARAM_GEN_FREQUENCY, 220.0f, 330.0f, Pitch, gbWaveHz, 0.002},
        {"NesSquareDuty", id::TYPE_NES_SQUARE, id::PARAM_NES_SQUARE_DUTY, 0.0f, 2.0f, High,
         [](float d) { return d == 0.0f ? 0.125 : 0.5; }, 0.01},
        {"GbSquareDuty", id::TYPE_GB_SQUARE, id::PARAM_GB_SQUARE_DUTY, 0.0f, 2.0f, High,
         [](float d) { return d == 0.0f ? 0.125 : 0.5; }, 0.01},
        {"NesSquareLevel", id::TYPE_NES_SQUARE, id::PARAM_GEN_GAIN, 1.0f, 0.5f, Level, volume, 0.002, true},
        {"GbSquareLevel", id::TYPE_GB_SQUARE, id::PARAM_GEN_GAIN, 1.0f, 0.5f, Level, volume, 0.002, true},
    };
}

void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class ChipParameterChange : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(ChipParameterChange, FollowsAChangeAndTheChangeBack)
{
    const ChangeCase& c = GetParam();
    ChipHarness h(c.type);
    h.Raw().Set(id::PARAM_GEN_FREQUENCY, 220.0f).Set(id::PARAM_GEN_GAIN, 1.0f);
    h.SetPointer(id::PARAM_GB_WAVE_DATA, kWave.data());
    h.Set(c.parameter, c.first).Trigger();
    double firstShown = 0.0;
    for (float value : {c.first, c.second, c.first}) {
        h.Set(c.parameter, value);
        double shown = c.measure(h.RenderSeconds(0.3));
        if (c.relative) {
            firstShown = firstShown == 0.0 ? shown : firstShown;
            shown /= firstShown;
        }
        const double expected = c.expected(value);
        EXPECT_NEAR(shown, expected, std::fabs(expected) * c.tolerance + 1e-4) << c.name << " at " << value;
    }
}

INSTANTIATE_TEST_SUITE_P(Chips, ChipParameterChange, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

} // namespace
} // namespace oc::test
