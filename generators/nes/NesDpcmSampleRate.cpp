/*
 * Turns the rate table into display labels, each holding a rate and its distance in semitones from
 * the fastest. The whole array is built once, and single lookups return references into it.
 */
#include "generators/nes/NesDpcmSampleRate.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ostra {

namespace {

std::string OneDecimal(double value)
{
    char text[32];
    // snprintf never writes past the buffer; longer text would be cut.
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// An offset always carries its sign; one that rounds to zero reads "+0.0".
std::string SignedOneDecimal(double value)
{
    // For example -0.04 rounds to -0.0, which compares equal to 0.0 and so loses its minus sign.
    const double rounded = std::round(value * 10.0) / 10.0;
    if (rounded == 0.0)
        return "+0.0";
    // The sign is added by hand and the digits come from the absolute value, so -12.0 gives
    // "-12.0" and 3.0 gives "+3.0".
    return (rounded > 0.0 ? "+" : "-") + OneDecimal(std::fabs(value));
}

} // namespace

const LocalizedTexts NesDpcmSampleRate::Texts{"NesDpcmSampleRate", {{"HzLabel", &HzLabel}}};

const std::array<std::string, NesDpcmSampleRate::Count>& NesDpcmSampleRate::GetLocalizedFrequencyStrings()
{
    static const std::array<std::string, Count> LocalizedFrequencyStrings = [] {
        std::array<std::string, Count> texts;
        for (int32_t i = 0; i < Count; ++i) {
            const float rate = Frequencies[size_t(i)];
            // Twelve semitones make a doubling, so half the fastest rate gives -12.0 and the
            // fastest itself gives 0.
            const double semitones = 12.0 * std::log2(double(rate) / double(Frequencies[Fastest]));
            texts[size_t(i)] = OneDecimal(rate) + " " + HzLabel.Value() + " (" + SignedOneDecimal(semitones) + " Semi)";
        }
        return texts;
    }();
    return LocalizedFrequencyStrings;
}

const std::string& NesDpcmSampleRate::GetLocalizedFrequencyString(int32_t index)
{
    // Index 20 gives the label of 15 and -1 that of 0. The reference stays valid because the array
    // is static.
    return GetLocalizedFrequencyStrings()[size_t(std::clamp(index, 0, Fastest))];
}

} // namespace ostra
