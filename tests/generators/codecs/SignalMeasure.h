#pragma once
// Test signals and the measurements the codec round trips are judged by.
#include <cmath>
#include <cstddef>
#include <numbers>
#include <span>
#include <vector>

namespace ostra::test {

inline std::vector<float> Sine(size_t count, double frequency, double sampleRate, double level)
{
    std::vector<float> samples(count);
    for (size_t i = 0; i < count; i++)
        samples[i] = static_cast<float>(level * std::sin(2.0 * std::numbers::pi * frequency * double(i) / sampleRate));
    return samples;
}

inline double Rms(std::span<const float> samples)
{
    double sum = 0.0;
    for (const float x : samples)
        sum += double(x) * x;
    return samples.empty() ? 0.0 : std::sqrt(sum / double(samples.size()));
}

// Signal to error ratio in dB of a decoded signal against its original.
inline double SnrDb(std::span<const float> original, std::span<const float> decoded)
{
    double signal = 0.0;
    double error = 0.0;
    for (size_t i = 0; i < original.size(); i++) {
        signal += double(original[i]) * original[i];
        const double e = double(decoded[i]) - original[i];
        error += e * e;
    }
    return 10.0 * std::log10(signal / error);
}

// Frequency from the spacing of the first and last rising zero crossings.
inline double ZeroCrossingFrequency(std::span<const float> samples, double sampleRate)
{
    double first = -1.0;
    double last = -1.0;
    int crossings = 0;
    for (size_t i = 1; i < samples.size(); i++) {
        if (samples[i - 1] < 0.0f && samples[i] >= 0.0f) {
            const double where = double(i - 1) + samples[i - 1] / double(samples[i - 1] - samples[i]);
            if (first < 0.0)
                first = where;
            last = where;
            crossings++;
        }
    }
    return crossings < 2 ? 0.0 : (crossings - 1) * sampleRate / (last - first);
}

inline double Mean(std::span<const float> samples)
{
    double sum = 0.0;
    for (const float x : samples)
        sum += x;
    return samples.empty() ? 0.0 : sum / double(samples.size());
}

} // namespace ostra::test
