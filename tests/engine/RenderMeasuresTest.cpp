// The pitch measure on the sound that fooled it: a sine played by a sample
// chip at its own rate carries the images of that rate (for the ADPCM-A
// channels, 18518.52 Hz ± the tone), which make the first correlation peak
// fall a lag short of the period. Over ten periods that read 1 kHz as
// 1064 Hz here, and a YM2610 voice's 1 kHz sample as 1153 Hz.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/engine/RenderMeasures.h"

namespace ostra {
namespace {

std::vector<float> Tone(double hz, double imageLevel, double imageRate)
{
    std::vector<float> out(size_t(0.8 * test::kMeasureRate));
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / test::kMeasureRate;
        out[i] = float(0.5 * std::sin(2.0 * M_PI * hz * t) + imageLevel * std::sin(2.0 * M_PI * (imageRate - hz) * t) +
                       imageLevel * std::sin(2.0 * M_PI * (imageRate + hz) * t));
    }
    return out;
}

TEST(AutocorrelationPitch, ATonePlayedAtTheAdpcmARateMeasuresItsOwnPitch)
{
    const double adpcmARate = 8000000.0 / 432.0;
    for (double level : {0.03, 0.05, 0.08})
        EXPECT_NEAR(test::AutocorrelationPitch(Tone(1000.0, level, adpcmARate)), 1000.0, 1.0) << level;
}

TEST(AutocorrelationPitch, APlainSineAndAPulseStillMeasureTheirPitch)
{
    EXPECT_NEAR(test::AutocorrelationPitch(Tone(440.0, 0.0, 0.0)), 440.0, 0.44);
    std::vector<float> pulse(38400);
    for (size_t i = 0; i < pulse.size(); ++i)
        pulse[i] = std::fmod(double(i) * 261.63 / test::kMeasureRate, 1.0) < 0.125 ? 0.5f : -0.1f;
    EXPECT_NEAR(test::AutocorrelationPitch(pulse), 261.63, 0.26);
}

} // namespace
} // namespace ostra
