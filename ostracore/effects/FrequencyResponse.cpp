#include "effects/FrequencyResponse.h"

#include <algorithm>
#include <cmath>
#include <complex>

#include "effects/EffectCoefficients.h"

namespace oc {

namespace {

// The plots show the effect as it sounds at the usual output rate.
constexpr double kPlotSampleRate = 48000.0;
constexpr double kLowestFrequency = 20.0;
constexpr double kFrequencySpan = 1000.0; // 20 Hz .. 20 kHz
constexpr double kFloorDecibels = -120.0;

double AxisFrequency(int32_t index, int32_t count)
{
    double position = count > 1 ? static_cast<double>(index) / (count - 1) : 0.0;
    return kLowestFrequency * std::pow(kFrequencySpan, position);
}

double Decibels(const BiquadCoefficients& c, double frequency)
{
    double magnitude = std::abs(c.Response(frequency, kPlotSampleRate));
    if (!(magnitude > 0.0) || !std::isfinite(magnitude))
        return std::isinf(magnitude) ? -kFloorDecibels : kFloorDecibels;
    return std::max(20.0 * std::log10(magnitude), kFloorDecibels);
}

template <typename Sections>
void FillResponse(const Sections& sections, int32_t count, float* frequenciesOut, float* decibelsOut)
{
    if (!frequenciesOut || !decibelsOut)
        return;
    for (int32_t i = 0; i < count; ++i) {
        double f = AxisFrequency(i, count);
        double db = 0.0;
        for (const auto& section : sections)
            db += Decibels(section, f);
        frequenciesOut[i] = static_cast<float>(f);
        decibelsOut[i] = static_cast<float>(std::max(db, kFloorDecibels));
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
