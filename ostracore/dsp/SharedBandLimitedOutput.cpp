#include "dsp/SharedBandLimitedOutput.h"

#include <algorithm>
#include <cmath>

#include "dsp/PanLaw.h"
#include "system/RenderBlock.h"

namespace oc {

void SharedBandLimitedOutput::Configure(const BandLimitSettings& settings, float sampleRate)
{
    settings_ = settings;
    leftFilter_.Configure(settings, sampleRate);
    rightFilter_.Configure(settings, sampleRate);
    // The same pole as the filter's bass cut.
    bassPole_ = settings.highPassFrequency > 0.0f
                    ? std::exp(-6.28318530718f * settings.highPassFrequency / sampleRate)
                    : 0.0f;
    frameDecay_ = bassPole_ > 0.0f ? std::pow(bassPole_, static_cast<float>(kBlockFrames)) : 1.0f;
}

float SharedBandLimitedOutput::SlowDecay(int frames) const
{
    if (bassPole_ <= 0.0f)
        return 1.0f;
    return frames == kBlockFrames ? frameDecay_ : std::pow(bassPole_, static_cast<float>(frames));
}

void SharedBandLimitedOutput::Restate(const SharedOutputGains& from, const SharedOutputGains& to, float level,
                                      float slowLevel)
{
    const float mono = to.mono - from.mono, left = to.left - from.left, right = to.right - from.right;
    if (mono == 0.0f && left == 0.0f && right == 0.0f)
        return;
    mono_.AddStep(0.0, level * mono);
    left_.AddStep(0.0, level * left);
    right_.AddStep(0.0, level * right);
    if (bassPole_ > 0.0f) {
        afterLeft_ -= (mono + left) * slowLevel;
        afterRight_ -= (mono + right) * slowLevel;
    }
}

float SharedBandLimitedOutput::ReadAdd(float* stereo, int frames)
{
    frames = std::min(frames, kMaxFrames);
    float mono[kMaxFrames], left[kMaxFrames], right[kMaxFrames];
    mono_.Read(mono, frames);
    left_.Read(left, frames);
    right_.Read(right, frames);
    for (int i = 0; i < frames; ++i) {
        left[i] += mono[i];
        right[i] += mono[i];
    }
    leftFilter_.ProcessBlock(left, frames);
    rightFilter_.ProcessBlock(right, frames);
    if (afterLeft_ != 0.0f || afterRight_ != 0.0f)
        TakeBackAfterFilters(left, right, frames);
    float peak = 0.0f;
    for (int i = 0; i < frames; ++i) {
        stereo[2 * i] += left[i];
        stereo[2 * i + 1] += right[i];
        peak = std::max(peak, std::max(std::fabs(left[i]), std::fabs(right[i])));
    }
    return peak;
}

void SharedBandLimitedOutput::TakeBackAfterFilters(float* left, float* right, int frames)
{
    // Each sample of the bass cut's answer is the previous one times the pole.
    for (int i = 0; i < frames; ++i) {
        left[i] += afterLeft_;
        right[i] += afterRight_;
        afterLeft_ *= bassPole_;
        afterRight_ *= bassPole_;
    }
    // Flushing tiny values keeps silence from decaying into denormals.
    if (std::fabs(afterLeft_) < 1e-9f)
        afterLeft_ = 0.0f;
    if (std::fabs(afterRight_) < 1e-9f)
        afterRight_ = 0.0f;
}

void SharedBandLimitedOutput::Reset()
{
    afterLeft_ = afterRight_ = 0.0f;
    mono_.Reset();
    left_.Reset();
    right_.Reset();
    leftFilter_.Reset();
    rightFilter_.Reset();
}

SharedOutputGains SharedGains(float pan, int hardPan, float level)
{
    const StereoGains balance = BalanceGains(pan);
    float left = balance.left * level, right = balance.right * level;
    if (hardPan < 0)
        right = 0.0f;
    else if (hardPan > 0)
        left = 0.0f;
    if (left == right)
        return {left, 0.0f, 0.0f};
    return {0.0f, left, right};
}

} // namespace oc
