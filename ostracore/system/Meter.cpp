#include "system/Meter.h"

#include <algorithm>
#include <cmath>

namespace oc {

namespace {
constexpr float kShortestTime = 0.001f;
constexpr float kLongestTime = 10.0f;
} // namespace

Meter::Meter(float sampleRate, int blockFrames) : sampleRate_(sampleRate), blockFrames_(blockFrames)
{
    SetTime(time_);
}

void Meter::SetTime(float seconds)
{
    if (!std::isfinite(seconds))
        return;
    time_ = std::clamp(seconds, kShortestTime, kLongestTime);
    int blocks = std::max(1, static_cast<int>(std::lround(time_ * sampleRate_ / blockFrames_)));
    if (blocks == static_cast<int>(blockEnergy_.size()))
        return;
    blockEnergy_.assign(blocks, 0.0);
    next_ = 0;
    filled_ = 0;
}

void Meter::AddBlock(const float* stereo, int frames)
{
    // Four partial sums instead of one chain: the squares are exact in
    // double, so only the order of a few additions changes, far below what
    // the meter shows.
    const int n = 2 * frames;
    double partial[4] = {};
    int i = 0;
    for (; i + 4 <= n; i += 4)
        for (int k = 0; k < 4; ++k)
            partial[k] += static_cast<double>(stereo[i + k]) * stereo[i + k];
    for (; i < n; ++i)
        partial[0] += static_cast<double>(stereo[i]) * stereo[i];
    Push(((partial[0] + partial[1]) + (partial[2] + partial[3])) * 0.5);
}

void Meter::AddSilentBlock()
{
    Push(0.0);
}

void Meter::Push(double energy)
{
    blockEnergy_[next_] = energy;
    if (++next_ == static_cast<int>(blockEnergy_.size()))
        next_ = 0;
    filled_ = std::min(filled_ + 1, static_cast<int>(blockEnergy_.size()));
}

void Meter::Clear()
{
    std::fill(blockEnergy_.begin(), blockEnergy_.end(), 0.0);
    next_ = 0;
    filled_ = 0;
}

float Meter::Rms() const
{
    if (filled_ == 0)
        return 0.0f;
    double sum = 0.0;
    for (int i = 0; i < filled_; ++i)
        sum += blockEnergy_[i];
    return static_cast<float>(std::sqrt(sum / (static_cast<double>(filled_) * blockFrames_)));
}

} // namespace oc
