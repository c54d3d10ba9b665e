#pragma once
// Spectrum of a rendered tone through a 4-term Blackman-Harris window, and
// the strongest component in the audible band that is not a harmonic of the
// tone: aliases, and spurs from the step drawing itself, wherever they land.
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <vector>

namespace oc::test {

// Magnitudes of the windowed FFT of the first `size` samples of x (size a
// power of two), normalised so that a full-scale sine on a bin reads 1.
inline std::vector<double> BlackmanHarrisMagnitudes(const std::vector<float>& x, size_t size)
{
    std::vector<std::complex<double>> a(size);
    double windowSum = 0.0;
    for (size_t i = 0; i < size; ++i) {
        const double p = 2.0 * M_PI * static_cast<double>(i) / static_cast<double>(size);
        const double w = 0.35875 - 0.48829 * std::cos(p) + 0.14128 * std::cos(2 * p) - 0.01168 * std::cos(3 * p);
        a[i] = w * static_cast<double>(x[i]);
        windowSum += w;
    }
    for (size_t i = 1, j = 0; i < size; ++i) {
        size_t bit = size >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= size; len <<= 1) {
        const std::complex<double> unit = std::polar(1.0, -2.0 * M_PI / static_cast<double>(len));
        for (size_t start = 0; start < size; start += len) {
            std::complex<double> w = 1.0;
            for (size_t k = 0; k < len / 2; ++k) {
                const std::complex<double> u = a[start + k], v = a[start + k + len / 2] * w;
                a[start + k] = u + v;
                a[start + k + len / 2] = u - v;
                w *= unit;
            }
        }
    }
    std::vector<double> magnitude(size / 2);
    for (size_t k = 0; k < size / 2; ++k)
        magnitude[k] = 2.0 * std::abs(a[k]) / windowSum;
    return magnitude;
}

struct SpurReading {
    double fundamental = 0.0; // Hz, as found
    double spurFrequency = 0.0;
    double spurDecibels = -300.0; // relative to the strongest harmonic
};

// Takes the strongest peak of the band as the tone (chips may not reach the
// note asked for: their registers clamp), then the strongest bin
// between 20 Hz and `top` Hz that lies outside the main lobe of every
// harmonic. Harmonic positions are refined from the higher harmonics, since
// a small error in the fundamental grows with the harmonic number.
inline SpurReading StrongestSpur(const std::vector<float>& x, double rate, double top = 20000.0)
{
    constexpr size_t kSize = 65536;
    const auto m = BlackmanHarrisMagnitudes(x, kSize);
    const double binHz = rate / static_cast<double>(kSize);
    const auto peakNear = [&](double hz, double halfWidthBins) {
        const long centre = std::lround(hz / binHz);
        const long lo = std::max(1L, centre - static_cast<long>(std::ceil(halfWidthBins)));
        const long hi = std::min(static_cast<long>(m.size()) - 2, centre + static_cast<long>(std::ceil(halfWidthBins)));
        long best = lo;
        for (long k = lo; k <= hi; ++k)
            if (m[static_cast<size_t>(k)] > m[static_cast<size_t>(best)])
                best = k;
        // Parabola through the log magnitudes around the peak.
        const double l = std::log(m[static_cast<size_t>(best - 1)] + 1e-300), c = std::log(m[static_cast<size_t>(best)] + 1e-300),
                     r = std::log(m[static_cast<size_t>(best + 1)] + 1e-300);
        const double denominator = l - 2 * c + r;
        const double offset = denominator < 0.0 ? 0.5 * (l - r) / denominator : 0.0;
        return std::pair{(static_cast<double>(best) + offset) * binHz, m[static_cast<size_t>(best)]};
    };
    SpurReading reading;
    auto [f0, level] = peakNear(0.5 * (20.0 + top), 0.5 * (top - 20.0) / binHz);
    double strongest = level;
    double uncertaintyBins = 0.1; // of the fundamental's position
    for (int h = 2; h * f0 < top; h *= 2) {
        auto [at, hLevel] = peakNear(h * f0, 4.0 + h * uncertaintyBins);
        if (hLevel < 1e-3 * level)
            break;
        f0 = at / h;
        uncertaintyBins = 0.1 / h;
    }
    std::vector<bool> harmonic(m.size(), false);
    for (int h = 1; h * f0 < rate / 2; ++h) {
        auto [at, hLevel] = peakNear(h * f0, 4.0 + h * uncertaintyBins);
        strongest = std::max(strongest, hLevel);
        const long centre = std::lround(at / binHz);
        for (long k = centre - 6; k <= centre + 6; ++k)
            if (k >= 0 && k < static_cast<long>(m.size()))
                harmonic[static_cast<size_t>(k)] = true;
    }
    reading.fundamental = f0;
    double worst = 0.0;
    for (size_t k = static_cast<size_t>(20.0 / binHz); k < m.size() && k * binHz < top; ++k)
        if (!harmonic[k] && m[k] > worst) {
            worst = m[k];
            reading.spurFrequency = static_cast<double>(k) * binHz;
        }
    reading.spurDecibels = 20.0 * std::log10(std::max(worst, 1e-15) / strongest);
    return reading;
}

} // namespace oc::test
