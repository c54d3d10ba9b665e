// The editors' plots of the filter and equalizer responses.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "effects/FrequencyResponse.h"

namespace oc::test {
namespace {

// Checks the response curves by filling a Plot with frequencies and decibels and reading it at
// chosen points. Filter and Equalizer wrap the two plotting functions, which write through raw
// pointers into vectors already sized to kPoints. Expected values come from filter theory, with
// tolerances that also cover interpolation between points. The count is odd, so index 64 is the
// exact middle of the axis.
constexpr int kPoints = 129;

struct Plot {
    std::vector<float> hz = std::vector<float>(kPoints);
    std::vector<float> db = std::vector<float>(kPoints);

    // dB at `frequency`, interpolated along the logarithmic axis.
    double At(double frequency) const
    {
        // Starting at 1 keeps hz[i - 1] valid. A frequency at or just below the first point uses
        // the first segment too.
        for (int i = 1; i < kPoints; ++i) {
            if (hz[i] >= frequency) {
                // The share of the way in octaves, not in Hz: between 100 and 400 Hz, 200 Hz gives
                // 0.5.
                double u = std::log(frequency / hz[i - 1]) / std::log(hz[i] / static_cast<double>(hz[i - 1]));
                return db[i - 1] + u * (db[i] - db[i - 1]);
            }
        }
        // Reached when the last point is rounded to just below the requested frequency, as can
        // happen at 20000 Hz.
        return db.back();
    }
};

Plot Filter(int type, float hz, float q)
{
    Plot p;
    FilterFrequencyResponse(type, hz, q, kPoints, p.hz.data(), p.db.data());
    return p;
}

Plot Equalizer(float bass, float mid, float treble)
{
    Plot p;
    // Each band takes its gain, then its frequency and Q; the centres are fixed at 100, 1000 and
    // 10000 Hz.
    EqualizerFrequencyResponse(bass, 100, 1, mid, 1000, 1, treble, 10000, 1, kPoints, p.hz.data(), p.db.data());
    return p;
}

TEST(FrequencyResponse, AxisIsLogarithmicFrom20HzTo20kHz)
{
    for (const Plot& p : {Filter(1, 2000, 1), Equalizer(1, 1, 1)}) {
        EXPECT_NEAR(p.hz.front(), 20.0f, 1e-3f);
        // The middle of a logarithmic axis is the geometric mean, the square root of 20 * 20000.
        EXPECT_NEAR(p.hz[64], 632.456f, 0.01f);
        EXPECT_NEAR(p.hz.back(), 20000.0f, 0.5f);
        for (int i = 1; i < kPoints; ++i)
            ASSERT_GT(p.hz[i], p.hz[i - 1]) << i;
    }
}

TEST(FrequencyResponse, CurvesHaveTheirShapes)
{
    // At the cutoff a second-order low-pass or high-pass has a gain equal to its Q, so 0.7071
    // gives -3.01 dB. A gain of 4 is 12.04 dB.
    struct Case {
        const char* name;
        Plot plot;
        double hz, expectedDb, tolerance;
    } cases[] = {
        {"low-pass -3 dB at cutoff", Filter(1, 2000, 0.70710678f), 2000, -3.0103, 0.1},
        {"low-pass flat below", Filter(1, 2000, 0.70710678f), 20, 0.0, 0.01},
        {"high-pass -3 dB at cutoff", Filter(2, 2000, 0.70710678f), 2000, -3.0103, 0.1},
        {"band-pass peak", Filter(3, 1000, 1), 1000, 0.0, 0.1},
        {"equalizer bass x4", Equalizer(4, 1, 1), 20, 12.04, 0.5},
        {"equalizer mid x4", Equalizer(1, 4, 1), 1000, 12.04, 0.2},
        {"equalizer treble x0", Equalizer(1, 1, 0), 20000, -60.0, 2.0}, // a shelf's gain floor is 0.001
    };
    for (const auto& c : cases)
        EXPECT_NEAR(c.plot.At(c.hz), c.expectedDb, c.tolerance) << c.name;
}

TEST(FrequencyResponse, LowPassFallsTwelveDecibelsPerOctave)
{
    Plot p = Filter(1, 500, 0.70710678f);
    // Measured two and three octaves above the cutoff, where the curve has come close to its final
    // slope.
    double slope = p.At(4000) - p.At(2000);
    EXPECT_NEAR(slope, -12.0, 0.6);
}

TEST(FrequencyResponse, FlatCasesAreZeroEverywhere)
{
    // Types 0 and -1 both have to plot as no filter at all.
    for (const Plot& p : {Filter(0, 2000, 1), Filter(-1, 2000, 1), Equalizer(1, 1, 1)})
        for (int i = 0; i < kPoints; ++i)
            ASSERT_NEAR(p.db[i], 0.0f, 0.01f) << i;
}

TEST(FrequencyResponse, NotchAtAPlotPointStaysFinite)
{
    // The middle and both ends of the axis. A notch's gain at its centre is zero, whose logarithm
    // is minus infinity, so the curve needs a floor there.
    for (float centre : {632.4555f, 20.0f, 20000.0f}) {
        Plot p = Filter(4, centre, 8);
        for (int i = 0; i < kPoints; ++i) {
            ASSERT_TRUE(std::isfinite(p.db[i])) << centre << " " << i;
            ASSERT_GE(p.db[i], -120.0f) << centre << " " << i;
        }
    }
}

} // namespace
} // namespace oc::test
