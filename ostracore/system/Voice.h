#pragma once
// One voice of a synth: its generators, blended in order, times the kill
// volume. Trigger and release are latched and applied at the start of the
// next render, because the program sends the note, the sample data and the
// frequency after the trigger within the same frame.
#include <cstdint>

#include "system/GeneratorSlot.h"
#include "system/RenderBlock.h"

namespace oc {

class GeneratorPool;
class SharedBandLimitedOutput;

class Voice {
public:
    Voice() = default;
    ~Voice() { ClearGenerators(); }
    Voice(const Voice&) = delete;
    Voice& operator=(const Voice&) = delete;

    // The pool of the synth the voice belongs to; set once, before any
    // generator is created.
    void SetPool(GeneratorPool& pool) { pool_ = &pool; }

    // Allocation state, kept by the synth.
    bool IsAllocated() const { return allocated_; }
    void Allocate();
    void Free();

    // Appends a generator, made in the synth's pool.
    GeneratorSlot* CreateGenerator(uint32_t type);
    void ClearGenerators();

    void SetActive(bool active);
    bool IsActive() const { return active_; }
    // An inactive voice whose band-limited generators still let their
    // high-passed output decay instead of cutting it.
    bool IsCoolingDown() const { return coolingDown_; }
    void SetKillVolume(float gain);
    void Trigger();
    void Release();
    bool HasPendingTrigger() const { return pendingTrigger_; }

    // Applies latched events; the synth calls this for every allocated voice
    // at the start of each render, active or not. Inline, as a voice seldom
    // has any.
    void ApplyPendingEvents()
    {
        if (pendingTrigger_ || pendingRelease_)
            ApplyLatchedEvents();
    }
    // Writes the voice's block into `out` (overwritten). `scratch` is a
    // block the voice may use for each generator's output.
    void Render(float* out, float* scratch);
    // The same for a voice that is cooling down; ends the cooldown when no
    // generator has anything left.
    void RenderCooldown(float* out, float* scratch);

    // A voice of one generator that draws into a shared band-limited output
    // (GeneratorUnit::DrawsSharedOutput); null otherwise. Kept as the
    // generators are made, as the render asks every block.
    GeneratorUnit* SoleSharingGenerator() const { return soleSharing_; }
    // The shared output the voice draws into, null while it renders alone.
    SharedBandLimitedOutput* SharedOutput() const { return shared_; }
    // A voice that cannot draw into a shared output and draws in none (an
    // FM or oscillator voice): the synth has no output to place it in.
    bool NeverShares() const { return !soleSharing_ && !shared_; }
    // Whether the sole sharing generator's band-limit settings are as they
    // were when the synth last placed the voice by them.
    bool SharedSettingsUnchanged() const { return soleSharing_->BandLimitChanges() == placedAtChanges_; }
    void NotePlacedSettings() { placedAtChanges_ = soleSharing_->BandLimitChanges(); }
    // A playing voice keeps drawing where it drew, as its generator's
    // settings have not changed since it was placed by them (an output keeps
    // its settings while any voice draws there).
    bool KeepsItsSharedOutput() const { return shared_ && soleSharing_ && active_ && SharedSettingsUnchanged(); }
    // The usual block of a chip voice: it keeps its shared output with no
    // latched event to apply. (A voice in a shared output is allocated:
    // freeing it leaves.)
    bool DrawsOnWhereItDrew() const { return KeepsItsSharedOutput() && !(pendingTrigger_ | pendingRelease_); }
    void JoinSharedOutput(SharedBandLimitedOutput& output);
    // Takes the voice's standing level out of its shared output.
    void LeaveSharedOutput();
    // The shared output fell silent and was cleared: a cooldown there ends.
    void EndSharedCooldown();
    // Draws the block into the shared output at the kill volume (the kill
    // fade arrives in update steps; each is a step of the level).
    void RenderShared()
    {
        first_->unit->RenderShared(*shared_, killVolume_, kBlockFrames);
        appliedKillVolume_ = killVolume_;
    }

private:
    void ApplyLatchedEvents();

    bool allocated_ = false;
    bool active_ = false;
    bool coolingDown_ = false;
    bool pendingTrigger_ = false;
    bool pendingRelease_ = false;
    float killVolume_ = 1.0f;
    float appliedKillVolume_ = 1.0f;
    GeneratorPool* pool_ = nullptr;
    SharedBandLimitedOutput* shared_ = nullptr;
    // The generators in blend order, linked through their slots.
    GeneratorSlot* first_ = nullptr;
    GeneratorSlot* last_ = nullptr;
    GeneratorUnit* soleSharing_ = nullptr;
    uint32_t placedAtChanges_ = 0;
};

} // namespace oc
