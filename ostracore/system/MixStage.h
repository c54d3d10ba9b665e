#pragma once
// The output stage every chain and synth shares: volume and balance (ramped
// across the block so changes do not click), the enabled switch and the meter.
#include <cstdint>

#include "system/BlockPasses.h"
#include "system/Meter.h"
#include "system/RenderBlock.h"

namespace oc {

class MixStage {
public:
    MixStage(float sampleRate, int blockFrames);

    // Returns true when the identifier is a mix parameter.
    bool Set(uint32_t id, float value);
    bool Get(uint32_t id, float& value) const;

    // Applies volume, balance and the enabled switch in place, then meters.
    void Process(float* stereo, int frames);
    // Process, then adds the result to the block `destination` (or copies
    // it there as an addition to zeros, with `copy`). At unity gains, the
    // usual case, one pass meters and adds: inline, as every synth and
    // chain but the master passes its block on through it every render.
    void ProcessAndAdd(float* stereo, int frames, float* destination, bool copy)
    {
        // What ProcessSteady and the meter do at unity gains, and the
        // addition, in one pass: the same sums in the same order.
        if (!AtUnity() || frames != kBlockFrames)
            ProcessAndAddMoving(stereo, frames, destination, copy);
        else if (metering_)
            AddEnergy(copy ? block::MeterAndCopySum(stereo, destination) : block::MeterAndAdd(stereo, destination));
        else
            copy ? block::CopySumUnmetered(stereo, destination) : block::AddUnmetered(stereo, destination);
    }
    // Process on a whole block, then copies the result to `output`. At unity
    // gains one pass meters and copies.
    void ProcessInto(float* stereo, float* output);
    // The same as Process for a block known to be all zeros (+0.0), which
    // is left as it is.
    void ProcessSilence();

    // Nothing to ramp and both sides at gain 1: the samples pass unchanged.
    // Kept in `unity_`, worked out again whenever a gain or its ramp moves,
    // instead of at every block.
    bool AtUnity() const { return unity_; }
    // At unity gains, Process of a block the caller has metered while it
    // passed the block on: the block's energy (BlockPasses.h).
    void AddEnergy(double energy) { meter_.AddBlockEnergy(energy); }

    // Whether the meter is kept (the audio system's PARAM_SYSTEM_METERS):
    // an offline render, which reads no meter, skips its sums, and the
    // meter reads 0. Either way the samples are the same; switched on
    // again, the meter starts from an empty history.
    void SetMetering(bool on);

private:
    // ProcessAndAdd off unity gains or on a part of a block.
    void ProcessAndAddMoving(float* stereo, int frames, float* destination, bool copy);
    void UpdateUnity();
    bool SetValue(uint32_t id, float value);
    void ProcessSteady(float* stereo, int frames);
    // The meter's part of Process once the block is final.
    void MeterBlock(const float* stereo, int frames);

    float volume_ = 1.0f, appliedVolume_ = 1.0f;
    float balance_ = 0.0f, appliedBalance_ = 0.0f;
    bool enabled_ = true;
    float appliedEnabled_ = 1.0f;
    bool started_ = false;
    bool unity_ = false;
    bool metering_ = true;
    Meter meter_;
};

// Balance law shared by the mix stage and the generators' pan: the side
// panned away from keeps unity, the other side falls linearly to 0.
inline float BalanceLeft(float p) { return p > 0.0f ? 1.0f - p : 1.0f; }
inline float BalanceRight(float p) { return p < 0.0f ? 1.0f + p : 1.0f; }

} // namespace oc
