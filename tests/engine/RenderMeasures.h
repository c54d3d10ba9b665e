#pragma once
// Measures of rendered stereo audio: one channel between two times, its
// loudness, its fundamental from zero crossings, its largest step between
// neighbouring samples, and where sound starts and ends.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace ostra::test {

inline constexpr int kMeasureRate = 48000;

inline std::vector<float> LeftChannel(const std::vector<float>& stereo, double from, double to)
{
    std::vector<float> left;
    for (size_t i = size_t(from * kMeasureRate); i < size_t(to * kMeasureRate) && 2 * i < stereo.size(); ++i)
        left.push_back(stereo[2 * i]);
    return left;
}

inline double Rms(const std::vector<float>& signal)
{
    double sum = 0.0;
    for (float s : signal)
        sum += double(s) * s;
    return signal.empty() ? 0.0 : std::sqrt(sum / double(signal.size()));
}

inline float Peak(const std::vector<float>& signal)
{
    float peak = 0.0f;
    for (float s : signal)
        peak = std::max(peak, std::abs(s));
    return peak;
}

inline double Dbfs(double level)
{
    return level > 0.0 ? 20.0 * std::log10(level) : -1000.0;
}

inline float LargestStep(const std::vector<float>& signal)
{
    float step = 0.0f;
    for (size_t i = 1; i < signal.size(); ++i)
        step = std::max(step, std::abs(signal[i] - signal[i - 1]));
    return step;
}

// From the first to the last rising zero crossing (found with hysteresis
// around the signal's mean, placed by linear interpolation).
inline double Fundamental(const std::vector<float>& signal)
{
    if (signal.empty())
        return 0.0;
    double mean = 0.0;
    for (float s : signal)
        mean += s;
    mean /= double(signal.size());
    std::vector<float> centred(signal.size());
    for (size_t i = 0; i < signal.size(); ++i)
        centred[i] = float(signal[i] - mean);
    const float threshold = 0.25f * Peak(centred);
    double first = -1.0;
    double last = -1.0;
    int crossings = 0;
    bool armed = false;
    for (size_t i = 1; i < centred.size(); ++i) {
        if (centred[i] < -threshold)
            armed = true;
        if (armed && centred[i - 1] < 0.0f && centred[i] >= 0.0f) {
            const double at = double(i - 1) + double(-centred[i - 1]) / double(centred[i] - centred[i - 1]);
            if (first < 0.0)
                first = at;
            last = at;
            ++crossings;
            armed = false;
        }
    }
    return crossings > 1 ? (crossings - 1) * double(kMeasureRate) / (last - first) : 0.0;
}

// The last sample frame louder than `threshold`, in seconds; -1 when none.
inline double LastSoundSeconds(const std::vector<float>& stereo, float threshold)
{
    for (size_t i = stereo.size() / 2; i-- > 0;)
        if (std::abs(stereo[2 * i]) > threshold || std::abs(stereo[2 * i + 1]) > threshold)
            return double(i) / kMeasureRate;
    return -1.0;
}

} // namespace ostra::test
