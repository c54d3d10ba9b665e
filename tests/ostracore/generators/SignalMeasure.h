#pragma once
// Measurements of rendered generator output for the generator tests.
#include <cmath>
#include <complex>
#include <vector>

#include "system/GeneratorUnit.h"

namespace oc::testing {

inline constexpr float kRate = 48000.0f;
inline constexpr int kFrame = 32;

struct Stereo {
    std::vector<float> left, right;
};

// Renders in 32-frame blocks, as the audio system does.
inline Stereo RenderFrames(GeneratorUnit& g, int frames)
{
    Stereo out;
    out.left.reserve(static_cast<size_t>(frames));
    out.right.reserve(static_cast<size_t>(frames));
    float block[2 * kFrame];
    for (int done = 0; done < frames; done += kFrame) {
        g.Render(block, kFrame);
        for (int i = 0; i < kFrame && done + i < frames; ++i) {
            out.left.push_back(block[2 * i]);
            out.right.push_back(block[2 * i + 1]);
        }
    }
    return out;
}

inline std::vector<float> RenderLeft(GeneratorUnit& g, int frames)
{
    return RenderFrames(g, frames).left;
}

inline std::vector<float> Tail(const std::vector<float>& x, size_t skip)
{
    return std::vector<float>(x.begin() + static_cast<long>(std::min(skip, x.size())), x.end());
}

inline double Mean(const std::vector<float>& x)
{
    double s = 0.0;
    for (float v : x)
        s += v;
    return x.empty() ? 0.0 : s / static_cast<double>(x.size());
}

inline double Rms(const std::vector<float>& x)
{
    double s = 0.0;
    for (float v : x)
        s += static_cast<double>(v) * v;
    return x.empty() ? 0.0 : std::sqrt(s / static_cast<double>(x.size()));
}

inline double Peak(const std::vector<float>& x)
{
    double p = 0.0;
    for (float v : x)
        p = std::max(p, static_cast<double>(std::fabs(v)));
    return p;
}

inline bool AllFinite(const std::vector<float>& x)
{
    for (float v : x)
        if (!std::isfinite(v))
            return false;
    return true;
}

// Fundamental frequency from rising zero crossings of the signal with its
// mean removed; a hysteresis band keeps ringing near zero from counting
// twice. Crossing times are interpolated between samples.
inline double ZeroCrossingFrequency(const std::vector<float>& x, double rate = kRate)
{
    const double mean = Mean(x);
    const double band = 0.2 * (Peak(x) + std::fabs(mean)) * 0.5;
    bool armed = false;
    double first = -1.0, last = -1.0;
    int count = 0;
    for (size_t i = 1; i < x.size(); ++i) {
        const double a = x[i - 1] - mean, b = x[i] - mean;
        if (b < -band)
            armed = true;
        if (armed && a <= 0.0 && b > 0.0) {
            // Only count the crossing once the signal goes on to clear the band.
            size_t j = i;
            while (j < x.size() && x[j] - mean <= band && x[j] - mean > -band)
                ++j;
            if (j < x.size() && x[j] - mean > band) {
                const double t = static_cast<double>(i - 1) + a / (a - b);
                if (first < 0.0)
                    first = t;
                last = t;
                ++count;
                armed = false;
            }
        }
    }
    return count >= 2 ? rate * (count - 1) / (last - first) : 0.0;
}

// Magnitude of the Hann-windowed DFT of x at one frequency, normalised so a
// full-scale sine reads 1.
inline double Magnitude(const std::vector<float>& x, double frequency, double rate = kRate)
{
    const double w = 2.0 * M_PI * frequency / rate;
    std::complex<double> sum = 0.0;
    double windowSum = 0.0;
    const size_t n = x.size();
    for (size_t i = 0; i < n; ++i) {
        const double hann = 0.5 - 0.5 * std::cos(2.0 * M_PI * static_cast<double>(i) / static_cast<double>(n - 1));
        sum += hann * static_cast<double>(x[i]) * std::polar(1.0, -w * static_cast<double>(i));
        windowSum += hann;
    }
    return 2.0 * std::abs(sum) / windowSum;
}

inline double Decibels(double ratio)
{
    return 20.0 * std::log10(std::max(ratio, 1e-12));
}

inline double NoteFrequency(double note)
{
    return 440.0 * std::exp2((note - 69.0) / 12.0);
}

} // namespace oc::testing
