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

// The fundamental from the autocorrelation, for sounds whose zero
// crossings do not follow the period (FM spectra, narrow pulses): the
// first lag whose correlation is nearly the largest gives the period,
// which is then measured over ten periods with a parabola through the
// peak. 0 when nothing repeats.
inline double AutocorrelationPitch(const std::vector<float>& signal, double minHz = 50.0, double maxHz = 5000.0)
{
    const size_t minLag = size_t(kMeasureRate / maxHz);
    const size_t length = std::min<size_t>(signal.size() / 2, 9600);
    // Short stretches search only the periods they hold twice.
    const size_t maxLag = std::min(size_t(kMeasureRate / minHz), signal.size() - length - 5);
    if (length == 0 || maxLag <= 2 * minLag)
        return 0.0;
    const auto correlation = [&](size_t lag) {
        double sum = 0.0;
        for (size_t i = 0; i < length; ++i)
            sum += double(signal[i]) * signal[i + lag];
        return sum;
    };
    std::vector<double> r(maxLag + 2, 0.0);
    double best = 0.0;
    for (size_t lag = minLag; lag <= maxLag + 1; ++lag) {
        r[lag] = correlation(lag);
        best = std::max(best, r[lag]);
    }
    if (!(best > 0.0))
        return 0.0;
    size_t period = 0;
    for (size_t lag = minLag + 1; lag <= maxLag && period == 0; ++lag)
        if (r[lag] >= 0.9 * best && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1])
            period = lag;
    if (period == 0)
        return 0.0;
    const size_t periods = std::max<size_t>(1, std::min<size_t>(10, (signal.size() - length - 5) / period));
    // The first peak may sit a lag off the true period (a staircase held at
    // a rate of its own adds ripple to the correlation), and the error grows
    // with each period: the search spans a lag per period, but never reaches
    // the neighbouring multiples.
    const size_t reach = std::max<size_t>(1, std::min(periods, period / 2 - 1));
    size_t peak = period * periods;
    const size_t last = std::min(peak + reach, signal.size() - length - 2);
    for (size_t lag = peak - std::min(peak - 1, reach); lag <= last; ++lag)
        if (correlation(lag) > correlation(peak))
            peak = lag;
    const double a = correlation(peak - 1), b = correlation(peak), c = correlation(peak + 1);
    const double denominator = a - 2.0 * b + c;
    const double offset = denominator != 0.0 ? 0.5 * (a - c) / denominator : 0.0;
    return double(kMeasureRate) * double(periods) / (double(peak) + offset);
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
