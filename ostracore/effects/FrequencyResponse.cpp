/*
 * Turns filter and equalizer settings into points of a magnitude curve: frequencies spaced evenly
 * on a logarithmic axis, each with its gain in decibels. Both entry points compute biquad
 * coefficients for the plot rate and hand them to one template, which multiplies the sections'
 * power gains at each point. The functions keep no state between calls.
 */
#include "effects/FrequencyResponse.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "effects/EffectCoefficients.h"

namespace oc {

namespace {

// The plots show the effect as it sounds at the usual output rate.
constexpr double kPlotSampleRate = 48000.0;
constexpr double kLowestFrequency = 20.0;
constexpr double kFrequencySpan = 1000.0; // 20 Hz .. 20 kHz
constexpr double kFloorDecibels = -120.0;

// Equal index steps multiply the frequency by equal factors: of three points the middle one is 20
// * sqrt(1000), about 632 Hz. A single point sits at 20 Hz, which also avoids dividing by zero.
double AxisFrequency(int32_t index, int32_t count)
{
    double position = count > 1 ? static_cast<double>(index) / (count - 1) : 0.0;
    return kLowestFrequency * std::pow(kFrequencySpan, position);
}

// |b0 + b1 z^-1 + b2 z^-2|^2 on the unit circle, from cos w and cos 2w: the
// plots run every frame, so this avoids a complex division per section.
double SquaredMagnitude(double c0, double c1, double c2, double cosW, double cos2W)
{
    return c0 * c0 + c1 * c1 + c2 * c2 + 2.0 * (c0 * c1 + c1 * c2) * cosW + 2.0 * c0 * c2 * cos2W;
}

double PowerGain(const BiquadCoefficients& c, double cosW, double cos2W)
{
    double numerator = SquaredMagnitude(c.b0, c.b1, c.b2, cosW, cos2W);
    // The leading denominator coefficient is taken as 1, so the section must come normalised by
    // a0.
    double denominator = SquaredMagnitude(1.0, c.a1, c.a2, cosW, cos2W);
    return numerator / denominator;
}

template <typename Sections>
void FillResponse(const Sections& sections, int32_t count, float* frequenciesOut, float* decibelsOut)
{
    if (!frequenciesOut || !decibelsOut)
        return;
    for (int32_t i = 0; i < count; ++i) {
        double f = AxisFrequency(i, count);
        double cosW = std::cos(2.0 * std::numbers::pi * f / kPlotSampleRate);
        // The double-angle identity saves a second cosine per point.
        double cos2W = 2.0 * cosW * cosW - 1.0;
        double power = 1.0;
        for (const auto& section : sections)
            power *= PowerGain(section, cosW, cos2W);
        double db = kFloorDecibels;
        // Infinite power, as from a zero denominator, is drawn at +120 dB; zero, negative or NaN
        // power keeps the -120 dB floor. The factor is 10, not 20, because power is already
        // squared: 0.5 gives about -3 dB.
        if (std::isinf(power))
            db = -kFloorDecibels;
        else if (power > 0.0 && std::isfinite(power))
            db = std::max(10.0 * std::log10(power), kFloorDecibels);
        frequenciesOut[i] = static_cast<float>(f);
        decibelsOut[i] = static_cast<float>(db);
    }
}

} // namespace

void FilterFrequencyResponse(int32_t filterType, float frequency, float q, int32_t count, float* frequenciesOut,
                             float* decibelsOut)
{
    FilterSettings settings{filterType, frequency, q};
    BiquadCoefficients sections[] = {FilterCoefficients(settings, static_cast<float>(kPlotSampleRate))};
    FillResponse(sections, count, frequenciesOut, decibelsOut);
}

void EqualizerFrequencyResponse(float bassGain, float bassFrequency, float bassQ, float midGain, float midFrequency,
                                float midQ, float trebleGain, float trebleFrequency, float trebleQ, int32_t count,
                                float* frequenciesOut, float* decibelsOut)
{
    EqualizerSettings settings{{bassGain, bassFrequency, bassQ},
                               {midGain, midFrequency, midQ},
                               {trebleGain, trebleFrequency, trebleQ}};
    FillResponse(EqualizerCoefficients(settings, static_cast<float>(kPlotSampleRate)), count, frequenciesOut,
                 decibelsOut);
}

} // namespace oc
