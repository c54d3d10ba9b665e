#include "system/Meter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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
    blocks_ = blocks;
    next_ = 0;
    filled_ = 0;
}

void Meter::AddBlock(const float* stereo, int frames)
{
    // Eight partial sums in single precision, in two vectors of four: over
    // one block each lane adds a few squares, so the sum is good to about
    // 1e-6 of itself, far below what the meter shows; the blocks are summed
    // in double.
    const int n = 2 * frames;
    Quad low = {}, high = {};
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        Quad a, b;
        std::memcpy(&a, stereo + i, sizeof a);
        std::memcpy(&b, stereo + i + 4, sizeof b);
        low += a * a;
        high += b * b;
    }
    double energy = SumOf(low, high);
    for (; i < n; ++i)
        energy += static_cast<double>(stereo[i]) * stereo[i];
    Push(energy * 0.5);
}

void Meter::AddSilentBlock()
{
    Push(0.0);
}

void Meter::Clear()
{
    // Only the blocks pushed since are read, so the history need not be
    // wiped: a muted output clears its meter every block.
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
