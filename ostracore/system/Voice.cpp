/*
 * Mixes a voice's chain of generators into one two-channel block and tracks whether the voice
 * plays, cools down or draws into a shared output. CreateGenerator appends to the chain, and that
 * order is the blend order. Trigger and Release only set flags, which ApplyLatchedEvents hands to
 * the generators. Deactivating the voice may start a cooldown, which RenderCooldown ends once no
 * generator rings. Joining a shared output raises its member count, and leaving it or ending a
 * shared cooldown lowers it again.
 */
#include "system/Voice.h"

#include <algorithm>
#include <cmath>

#include "dsp/SharedBandLimitedOutput.h"
#include "system/GeneratorPool.h"
#include "system/RenderBlock.h"

namespace oc {

void Voice::Allocate()
{
    allocated_ = true;
    active_ = false;
    coolingDown_ = false;
    pendingTrigger_ = pendingRelease_ = false;
    // Both volumes go back to 1 together, so the first block has no ramp from the volume of the
    // voice's previous use.
    killVolume_ = appliedKillVolume_ = 1.0f;
}

void Voice::Free()
{
    ClearGenerators();
    allocated_ = false;
    active_ = false;
    coolingDown_ = false;
    pendingTrigger_ = pendingRelease_ = false;
}

GeneratorSlot* Voice::CreateGenerator(uint32_t type)
{
    GeneratorSlot* slot = pool_->Create(*this, type);
    if (last_)
        last_->next = slot;
    else
        first_ = slot;
    last_ = slot;
    // A second generator sets this to null, because first_ is then a different slot: only a lone
    // generator can draw for the whole voice.
    soleSharing_ = first_ == slot && slot->unit->DrawsSharedOutput() ? slot->unit : nullptr;
    return slot;
}

void Voice::ClearGenerators()
{
    // Must precede the loop: leaving calls the first generator, which the loop destroys.
    LeaveSharedOutput();
    for (GeneratorSlot* g = first_; g;) {
        GeneratorSlot* next = g->next;
        pool_->Destroy(g);
        g = next;
    }
    first_ = last_ = nullptr;
    soleSharing_ = nullptr;
    coolingDown_ = false;
}

void Voice::SetActive(bool active)
{
    // Only the change from active to inactive can start a cooldown, and one generator asking for
    // it is enough. A repeated false leaves a running cooldown alone.
    if (active_ && !active) {
        coolingDown_ = false;
        for (const GeneratorSlot* g = first_; g; g = g->next) {
            const BandLimitSettings& b = g->unit->BandLimit();
            coolingDown_ = coolingDown_ || (b.cooldown && b.highPassFrequency > 0.0f);
        }
    } else if (active) {
        coolingDown_ = false;
    }
    active_ = active;
}

void Voice::SetKillVolume(float gain)
{
    // A NaN would pass through clamp, so a non-finite gain is dropped and the last volume stays.
    if (std::isfinite(gain))
        killVolume_ = std::clamp(gain, 0.0f, 1.0f);
}

void Voice::Trigger()
{
    // A trigger after a release in the same frame starts a new note; the old
    // release no longer matters.
    pendingTrigger_ = true;
    pendingRelease_ = false;
}

void Voice::Release()
{
    pendingRelease_ = true;
}

void Voice::ApplyLatchedEvents()
{
    // With both flags set the release came after the trigger, so the note has to start before it
    // is released.
    if (pendingTrigger_)
        for (GeneratorSlot* g = first_; g; g = g->next)
            g->unit->Trigger();
    if (pendingRelease_)
        for (GeneratorSlot* g = first_; g; g = g->next)
            g->unit->Release();
    pendingTrigger_ = pendingRelease_ = false;
}

void Voice::Render(float* out, float* scratch)
{
    constexpr int kFloats = 2 * kBlockFrames;
    // Both volumes are tested because a fade that has just begun still has an applied volume of 1.
    if (first_ && !first_->next && appliedKillVolume_ == 1.0f && killVolume_ == 1.0f) {
        // The usual voice: one generator at full kill volume, its block the
        // voice's block as it is.
        first_->unit->Render(out, kBlockFrames);
        return;
    }
    if (!first_) {
        std::fill(out, out + kFloats, 0.0f);
    }
    bool first = true;
    for (GeneratorSlot* g = first_; g; g = g->next) {
        GeneratorUnit& unit = *g->unit;
        if (first) {
            unit.Render(out, kBlockFrames);
            first = false;
            continue;
        }
        unit.Render(scratch, kBlockFrames);
        const float alpha = unit.BlendAlpha();
        // Mode 1 crossfades, other modes add: with out 0.8, scratch 0.4 and alpha 0.25, mode 1
        // gives 0.7 and the others 0.9.
        if (unit.BlendMode() == 1) {
            for (int i = 0; i < kFloats; ++i)
                out[i] = (1.0f - alpha) * out[i] + alpha * scratch[i];
        } else {
            for (int i = 0; i < kFloats; ++i)
                out[i] += alpha * scratch[i];
        }
    }
    // The kill fade arrives in update steps; ramping each step across the
    // block keeps it free of clicks.
    const float start = appliedKillVolume_;
    const float step = (killVolume_ - start) / kBlockFrames;
    if (start != 1.0f || step != 0.0f) {
        for (int i = 0; i < kBlockFrames; ++i) {
            // Counting from i + 1 brings the last frame to killVolume_, where the next block
            // starts. From 1.0 to 0.5, the gain halfway is 0.75.
            const float gain = start + step * (i + 1);
            out[2 * i] *= gain;
            out[2 * i + 1] *= gain;
        }
    }
    appliedKillVolume_ = killVolume_;
}

void Voice::RenderCooldown(float* out, float* scratch)
{
    constexpr int kFloats = 2 * kBlockFrames;
    std::fill(out, out + kFloats, 0.0f);
    bool ringing = false;
    for (GeneratorSlot* g = first_; g; g = g->next) {
        const BandLimitSettings& b = g->unit->BandLimit();
        if (!b.cooldown || b.highPassFrequency <= 0.0f)
            continue;
        // False means this generator has decayed; when none returns true, coolingDown_ ends below.
        if (!g->unit->RenderCooldown(scratch, kBlockFrames))
            continue;
        ringing = true;
        for (int i = 0; i < kFloats; ++i)
            out[i] += scratch[i] * appliedKillVolume_;
    }
    coolingDown_ = ringing;
}

} // namespace oc

namespace oc {

void Voice::JoinSharedOutput(SharedBandLimitedOutput& output)
{
    // Leaving first keeps the voice from being counted in two outputs, or twice in one.
    LeaveSharedOutput();
    shared_ = &output;
    ++output.members;
}

void Voice::LeaveSharedOutput()
{
    if (!shared_)
        return;
    if (first_)
        first_->unit->LeaveSharedOutput(*shared_);
    --shared_->members;
    shared_ = nullptr;
}

void Voice::EndSharedCooldown()
{
    // Needs a shared output to be set. The generator only forgets it, as a cleared output holds no
    // level to take out.
    if (first_)
        first_->unit->ForgetSharedOutput();
    --shared_->members;
    shared_ = nullptr;
    coolingDown_ = false;
}

} // namespace oc
