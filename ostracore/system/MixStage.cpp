#include "system/MixStage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "system/BlockPasses.h"
#include "system/Ids.h"
#include "system/RenderBlock.h"

namespace oc {

MixStage::MixStage(float sampleRate, int blockFrames) : meter_(sampleRate, blockFrames) {}

bool MixStage::Set(uint32_t pid, float value)
{
    const bool known = SetValue(pid, value);
    UpdateUnity();
    return known;
}

bool MixStage::SetValue(uint32_t pid, float value)
{
    if (!std::isfinite(value))
        return pid == id::PARAM_MIX_VOLUME || pid == id::PARAM_MIX_BALANCE || pid == id::PARAM_MIX_ENABLED
            || pid == id::PARAM_MIX_METER_TIME;
    switch (pid) {
    case id::PARAM_MIX_VOLUME: volume_ = std::max(value, 0.0f); return true;
    case id::PARAM_MIX_BALANCE: balance_ = std::clamp(value, -1.0f, 1.0f); return true;
    case id::PARAM_MIX_ENABLED: enabled_ = value != 0.0f; return true;
    case id::PARAM_MIX_METER_TIME: meter_.SetTime(value); return true;
    default: return false;
    }
}

bool MixStage::Get(uint32_t pid, float& value) const
{
    switch (pid) {
    case id::PARAM_MIX_METER_RMS: value = enabled_ && metering_ ? meter_.Rms() : 0.0f; return true;
    case id::PARAM_MIX_VOLUME: value = volume_; return true;
    case id::PARAM_MIX_BALANCE: value = balance_; return true;
    case id::PARAM_MIX_ENABLED: value = enabled_ ? 1.0f : 0.0f; return true;
    case id::PARAM_MIX_METER_TIME: value = meter_.Time(); return true;
    default: return false;
    }
}

void MixStage::Process(float* stereo, int frames)
{
    const float enabled = enabled_ ? 1.0f : 0.0f;
    if (!started_) {
        // Values sent before the first block are where the output starts,
        // not something to fade to.
        appliedVolume_ = volume_;
        appliedBalance_ = balance_;
        appliedEnabled_ = enabled;
        started_ = true;
        UpdateUnity();
    }
    if (appliedEnabled_ == 0.0f && enabled == 0.0f) {
        // Muted: the voices behind keep running, only the output is dropped.
        std::fill(stereo, stereo + 2 * frames, 0.0f);
        meter_.Clear();
        appliedVolume_ = volume_;
        appliedBalance_ = balance_;
        UpdateUnity();
        return;
    }
    if (appliedVolume_ == volume_ && appliedBalance_ == balance_ && appliedEnabled_ == enabled) {
        ProcessSteady(stereo, frames);
        return;
    }
    const float step = 1.0f / frames;
    for (int i = 0; i < frames; ++i) {
        const float t = (i + 1) * step;
        const float volume = appliedVolume_ + (volume_ - appliedVolume_) * t;
        const float balance = appliedBalance_ + (balance_ - appliedBalance_) * t;
        const float on = appliedEnabled_ + (enabled - appliedEnabled_) * t;
        const float gain = volume * on;
        stereo[2 * i] *= gain * BalanceLeft(balance);
        stereo[2 * i + 1] *= gain * BalanceRight(balance);
    }
    appliedVolume_ = volume_;
    appliedBalance_ = balance_;
    appliedEnabled_ = enabled;
    UpdateUnity();
    MeterBlock(stereo, frames);
}

void MixStage::MeterBlock(const float* stereo, int frames)
{
    if (!metering_)
        return;
    if (enabled_)
        meter_.AddBlock(stereo, frames);
    else
        meter_.Clear();
}

void MixStage::SetMetering(bool on)
{
    if (on == metering_)
        return;
    metering_ = on;
    // Nothing is pushed while off, so the history is empty both ways.
    meter_.Clear();
}

void MixStage::UpdateUnity()
{
    unity_ = started_ && enabled_ && appliedEnabled_ == 1.0f && appliedVolume_ == volume_ && appliedBalance_ == balance_
           && volume_ * BalanceLeft(balance_) == 1.0f && volume_ * BalanceRight(balance_) == 1.0f;
}

void MixStage::ProcessAndAddMoving(float* stereo, int frames, float* destination, bool copy)
{
    Process(stereo, frames);
    copy ? block::CopySum(destination, stereo) : block::Add(destination, stereo);
}

void MixStage::ProcessInto(float* stereo, float* output)
{
    if (!AtUnity()) {
        Process(stereo, kBlockFrames);
        std::memcpy(output, stereo, sizeof(float) * block::kFloats);
        return;
    }
    // The meter's sums in the order AddBlock takes them, and a plain copy
    // of the bits (a -0.0 stays -0.0), in one pass.
    if (metering_)
        AddEnergy(block::MeterAndCopy(stereo, output));
    else
        std::memcpy(output, stereo, sizeof(float) * block::kFloats);
}

void MixStage::ProcessSteady(float* stereo, int frames)
{
    // Nothing moves across the block, so every sample gets the gains the
    // ramp would hold them at; unity gains leave the samples as they are.
    const float gain = volume_ * appliedEnabled_;
    const float left = gain * BalanceLeft(balance_);
    const float right = gain * BalanceRight(balance_);
    if (left != 1.0f || right != 1.0f) {
        for (int i = 0; i < frames; ++i) {
            stereo[2 * i] *= left;
            stereo[2 * i + 1] *= right;
        }
    }
    MeterBlock(stereo, frames);
}

void MixStage::ProcessSilence()
{
    // Silence times any gain is silence: only the ramps' end points and the
    // meter's history move on.
    started_ = true;
    appliedVolume_ = volume_;
    appliedBalance_ = balance_;
    appliedEnabled_ = enabled_ ? 1.0f : 0.0f;
    UpdateUnity();
    if (!metering_)
        return;
    if (enabled_)
        meter_.AddSilentBlock();
    else
        meter_.Clear();
}

} // namespace oc
