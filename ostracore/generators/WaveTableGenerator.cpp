/*
 * Turns a stored wave into either a list of level edges or a continuous curve. Every change of
 * data, range or interpolation mode goes through BuildEdges, which leaves the edge list matching
 * the current fields. Draw then follows the curve itself when interpolating, and otherwise leaves
 * the block to the base oscillator's DrawEdges.
 */
#include "generators/WaveTableGenerator.h"

#include <algorithm>
#include <cmath>

#include "system/Ids.h"

namespace oc {

WaveTableGenerator::WaveTableGenerator(float sampleRate) : BandLimitedOscillator(sampleRate)
{
    BuildEdges();
}

bool WaveTableGenerator::SetFloat(uint32_t pid, float value)
{
    if (!std::isfinite(value))
        return BandLimitedOscillator::SetFloat(pid, value);
    switch (pid) {
    case id::PARAM_WT_SIZE:
        // Only announces the length; it applies when the next data pointer arrives, so the size
        // must be sent first. The clamp also keeps that copy within wave_.
        size_ = static_cast<int>(std::clamp(std::lround(value), static_cast<long>(kMinSize),
                                            static_cast<long>(kMaxSize)));
        return true;
    case id::PARAM_WT_VALUE_MIN:
        if (value != minValue_) {
            minValue_ = value;
            BuildEdges();
        }
        return true;
    case id::PARAM_WT_VALUE_MAX:
        if (value != maxValue_) {
            maxValue_ = value;
            BuildEdges();
        }
        return true;
    case id::PARAM_WT_INTERP:
        interpolate_ = value != 0.0f;
        BuildEdges();
        return true;
    default:
        return BandLimitedOscillator::SetFloat(pid, value);
    }
}

bool WaveTableGenerator::SetPointer(uint32_t pid, const void* data)
{
    if (pid != id::PARAM_WT_DATA)
        return BandLimitedOscillator::SetPointer(pid, data);
    if (data == nullptr) {
        dataSize_ = 0;
    } else {
        dataSize_ = size_;
        const auto* values = static_cast<const int16_t*>(data);
        std::copy(values, values + dataSize_, wave_.begin());
    }
    BuildEdges();
    return true;
}

bool WaveTableGenerator::Get(uint32_t pid, float& out) const
{
    if (pid != id::PARAM_WT_POS)
        return false;
    const int size = std::max(dataSize_, 1);
    // The cap keeps a product rounded up to size on the last value.
    out = static_cast<float>(std::min(static_cast<int>(phase_ * size), size - 1));
    return true;
}

double WaveTableGenerator::LevelOf(int index) const
{
    const double span = static_cast<double>(maxValue_) - minValue_;
    // An empty range would divide by zero, so it gives silence. With a range of 0..15, value 3
    // maps to 2 * 3 / 15 - 1 = -0.6.
    if (span == 0.0)
        return 0.0;
    return 2.0 * (wave_[static_cast<size_t>(index)] - static_cast<double>(minValue_)) / span - 1.0;
}

void WaveTableGenerator::BuildEdges()
{
    Edge* edges = Edges();
    if (dataSize_ == 0 || interpolate_) {
        // Silence, or a continuous shape drawn sample by sample.
        edges[0] = {0.0, 0.0};
        // Without data one edge at level 0 remains; with interpolation none is needed, since Draw
        // does not use the list.
        SetEdges(dataSize_ == 0 ? 1 : 0);
        return;
    }
    for (int k = 0; k < dataSize_; ++k)
        edges[k] = {static_cast<double>(k) / dataSize_, LevelOf(k)};
    SetEdges(dataSize_);
}

double WaveTableGenerator::InterpolatedAt(double phase) const
{
    const double position = phase * dataSize_;
    const int k = std::min(static_cast<int>(position), dataSize_ - 1);
    // The last value leads back to the first, closing the cycle: with 4 values, phase 0.875 lies
    // halfway between values 3 and 0.
    const int next = k + 1 < dataSize_ ? k + 1 : 0;
    const double frac = position - k;
    return LevelOf(k) + frac * (LevelOf(next) - LevelOf(k));
}

void WaveTableGenerator::Draw(int n, double increment)
{
    if (interpolate_ && dataSize_ > 0) {
        for (int i = 0; i < n; ++i) {
            AdvancePhase(increment);
            SmoothTo(i, InterpolatedAt(phase_));
        }
        return;
    }
    DrawEdges(n, increment);
}

} // namespace oc
