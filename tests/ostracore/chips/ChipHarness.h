#pragma once
// Drives one chip generator the way a voice does (set parameters, trigger,
// render 32-frame blocks) and measures what it renders.
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "system/GeneratorUnit.h"
#include "system/Ids.h"

namespace oc::test {

inline constexpr float kRate = 48000.0f;
inline constexpr int kBlock = 32;

class ChipHarness {
public:
    explicit ChipHarness(uint32_t type, float rate = kRate) : unit_(CreateGeneratorUnit(type, rate)) {}

    ChipHarness& Set(uint32_t id, float value)
    {
        unit_->SetFloat(id, value);
        return *this;
    }
    ChipHarness& SetPointer(uint32_t id, const void* data)
    {
        unit_->SetPointer(id, data);
        return *this;
    }
    // Band-limiting off, so levels can be read straight from the output.
    ChipHarness& Raw()
    {
        Set(id::PARAM_BLIP_HIGHPASS, 0.0f);
        Set(id::PARAM_BLIP_TREB_FREQ, 48000.0f);
        return *this;
    }
    ChipHarness& Trigger()
    {
        unit_->Trigger();
        return *this;
    }
    ChipHarness& Release()
    {
        unit_->Release();
        return *this;
    }

    // Renders `frames` frames (rounded up to whole blocks); returns the left
    // channel.
    std::vector<float> Render(int frames)
    {
        std::vector<float> left;
        std::vector<float> block(2 * kBlock);
        for (int done = 0; done < frames; done += kBlock) {
            unit_->Render(block.data(), kBlock);
            for (int i = 0; i < kBlock; ++i) {
                left.push_back(block[2 * i]);
                right_.push_back(block[2 * i + 1]);
            }
        }
        return left;
    }
    std::vector<float> RenderSeconds(double seconds) { return Render(static_cast<int>(seconds * kRate)); }
    const std::vector<float>& RightChannel() const { return right_; }

    float Get(uint32_t id) const
    {
        float v = -1.0f;
        unit_->Get(id, v);
        return v;
    }
    bool Done() const { return unit_->IsDone(); }
    GeneratorUnit& Unit() { return *unit_; }

private:
    std::unique_ptr<GeneratorUnit> unit_;
    std::vector<float> right_;
};

// Fundamental frequency of a periodic signal: upward crossings of a
// threshold above the middle of its range, re-armed only after the signal
// falls below a threshold under the middle (so band-limiting ripple and
// narrow pulses count once per period), interpolated between samples.
// `skip` samples are ignored at the start.
inline double MeasurePitch(const std::vector<float>& x, int skip = 4800, float rate = kRate)
{
    float lo = 1e9f, hi = -1e9f;
    for (size_t i = skip; i < x.size(); ++i) {
        lo = std::min(lo, x[i]);
        hi = std::max(hi, x[i]);
    }
    const double mid = 0.5 * (lo + hi), upper = mid + 0.25 * (hi - lo), lower = mid - 0.25 * (hi - lo);
    double first = -1.0, last = -1.0;
    int crossings = 0;
    bool armed = false;
    for (size_t i = skip + 1; i < x.size(); ++i) {
        if (x[i] < lower)
            armed = true;
        double a = x[i - 1] - upper, b = x[i] - upper;
        if (armed && a < 0.0 && b >= 0.0) {
            armed = false;
            double t = static_cast<double>(i - 1) + a / (a - b);
            if (first < 0.0)
                first = t;
            last = t;
            ++crossings;
        }
    }
    if (crossings < 2)
        return 0.0;
    return (crossings - 1) * rate / (last - first);
}

// Fraction of samples above the midpoint of the signal's range.
inline double HighFraction(const std::vector<float>& x, int skip = 4800)
{
    float lo = 1e9f, hi = -1e9f;
    for (size_t i = skip; i < x.size(); ++i) {
        lo = std::min(lo, x[i]);
        hi = std::max(hi, x[i]);
    }
    float mid = 0.5f * (lo + hi);
    int high = 0;
    for (size_t i = skip; i < x.size(); ++i)
        high += x[i] > mid;
    return static_cast<double>(high) / static_cast<double>(x.size() - skip);
}

inline std::pair<float, float> Range(const std::vector<float>& x, int skip = 0)
{
    float lo = 1e9f, hi = -1e9f;
    for (size_t i = skip; i < x.size(); ++i) {
        lo = std::min(lo, x[i]);
        hi = std::max(hi, x[i]);
    }
    return {lo, hi};
}

inline double Rms(const std::vector<float>& x, int skip = 0)
{
    double sum = 0.0;
    for (size_t i = skip; i < x.size(); ++i)
        sum += static_cast<double>(x[i]) * x[i];
    return std::sqrt(sum / static_cast<double>(x.size() - skip));
}

// Normalised correlation of the signal with itself `lag` samples later.
inline double Autocorrelation(const std::vector<float>& x, int lag, int skip = 0, int length = -1)
{
    if (length < 0)
        length = static_cast<int>(x.size()) - skip - lag;
    double mean = 0.0;
    for (int i = skip; i < skip + length + lag; ++i)
        mean += x[i];
    mean /= length + lag;
    double xy = 0.0, xx = 0.0, yy = 0.0;
    for (int i = skip; i < skip + length; ++i) {
        double a = x[i] - mean, b = x[i + lag] - mean;
        xy += a * b;
        xx += a * a;
        yy += b * b;
    }
    return xy / std::sqrt(xx * yy + 1e-30);
}

inline bool AllFinite(const std::vector<float>& x)
{
    for (float v : x)
        if (!std::isfinite(v))
            return false;
    return true;
}

} // namespace oc::test
