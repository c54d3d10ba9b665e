#include "system/Synth.h"

#include <algorithm>

#include "system/EffectChain.h"

namespace oc {

Synth::Synth(AudioSystem& system, float sampleRate, EffectChain& output)
    : Renderable(Kind::Synth, system, sampleRate), sampleRate_(sampleRate), output_(&output),
      generators_(system, sampleRate), voices_(std::make_unique<std::array<Voice, kVoiceCapacity>>())
{
    for (Voice& v : *voices_)
        v.SetPool(generators_);
}

int32_t Synth::AllocVoice()
{
    for (int32_t i = 0; i < kVoiceCapacity; ++i) {
        Voice& v = (*voices_)[i];
        if (!v.IsAllocated()) {
            v.Allocate();
            usedVoices_ = std::max(usedVoices_, i + 1);
            return i;
        }
    }
    return -1;
}

Voice* Synth::FindVoice(int32_t index)
{
    if (index < 0 || index >= kVoiceCapacity)
        return nullptr;
    Voice& v = (*voices_)[index];
    return v.IsAllocated() ? &v : nullptr;
}

void Synth::FreeVoice(int32_t index)
{
    Voice* v = FindVoice(index);
    if (!v)
        return;
    v->Free();
    while (usedVoices_ > 0 && !(*voices_)[usedVoices_ - 1].IsAllocated())
        --usedVoices_;
}

SharedBandLimitedOutput* Synth::SharedOutputFor(const BandLimitSettings& settings)
{
    for (SharedBandLimitedOutput& o : shared_)
        if (o.members > 0 && o.Matches(settings))
            return &o;
    for (int k = 0; k < kSharedOutputs; ++k) {
        SharedBandLimitedOutput& o = shared_[static_cast<size_t>(k)];
        if (o.members == 0) {
            o.Reset();
            o.Configure(settings, sampleRate_);
            sharedInUse_ = std::max(sharedInUse_, k + 1);
            return &o;
        }
    }
    return nullptr;
}

void Synth::PlaceInSharedOutput(Voice& v)
{
    SharedBandLimitedOutput* want = nullptr;
    if (v.IsActive()) {
        if (const GeneratorUnit* g = v.SoleSharingGenerator()) {
            SharedBandLimitedOutput* current = v.SharedOutput();
            want = current && current->Matches(g->BandLimit()) ? current : nullptr;
            if (!want) {
                // Leave first, so that an output this voice alone used is free.
                v.LeaveSharedOutput();
                want = SharedOutputFor(g->BandLimit());
            }
        }
    } else if (v.IsCoolingDown()) {
        // Rings out where it played: its standing level decays through the
        // shared bass cut.
        want = v.SharedOutput();
    }
    if (v.SharedOutput() != want) {
        v.LeaveSharedOutput();
        if (want)
            v.JoinSharedOutput(*want);
    }
    if (want && v.IsActive())
        v.NotePlacedSettings();
}

inline bool Synth::RenderSharedOutputs(float* sum, bool empty)
{
    bool sounding = false;
    for (int k = 0; k < sharedInUse_; ++k) {
        SharedBandLimitedOutput& o = shared_[static_cast<size_t>(k)];
        if (o.members == 0) {
            o.drawnThisBlock = false;
            // Every voice stopped without a cooldown: cut, as such a voice is.
            if (o.Pending())
                o.Reset();
            continue;
        }
        const bool drawn = o.drawnThisBlock;
        o.drawnThisBlock = false;
        const float peak = empty ? o.ReadInto(sum, kBlockFrames, !drawn) : o.ReadAdd(sum, kBlockFrames, !drawn);
        empty = false;
        sounding = true;
        if (drawn || peak >= SharedBandLimitedOutput::kSilence || o.Pending())
            continue;
        // Only cooling voices are left and they have rung out: silence.
        for (int32_t index = 0; index < usedVoices_; ++index) {
            Voice& v = (*voices_)[index];
            if (v.SharedOutput() == &o)
                v.EndSharedCooldown();
        }
        o.Reset();
    }
    if (empty)
        block::Clear(sum);
    while (sharedInUse_ > 0 && shared_[static_cast<size_t>(sharedInUse_ - 1)].members == 0)
        --sharedInUse_;
    return sounding;
}

void Synth::Render(float* sum, float* voiceBlock, float* generatorBlock)
{
    PassOn(sum, RenderSum(sum, voiceBlock, generatorBlock));
}

void Synth::PassOn(float* sum, bool sounding)
{
    if (sounding) {
        output_->AddToInputThrough(Mix(), sum);
    } else {
        Mix().ProcessSilence();
        output_->AddSilenceToInput();
    }
}

bool Synth::RenderSum(float* sum, float* voiceBlock, float* generatorBlock)
{
    // The first voice heard renders straight into the sum, the others are
    // added: the sum is cleared only when shared outputs add to it before
    // any voice. The sum may then hold a -0.0 where adding the voice to a
    // cleared block would have left +0.0; it only differs in the signs of
    // zeros, which its chain's input (copied as an addition to zeros, or
    // added to values that are never -0.0) and meter cannot tell apart.
    bool written = false;
    for (int32_t index = 0; index < usedVoices_; ++index) {
        Voice& v = (*voices_)[index];
        if (v.DrawsOnWhereItDrew()) {
            v.RenderShared();
            v.SharedOutput()->drawnThisBlock = true;
            continue;
        }
        if (!v.IsAllocated())
            continue;
        v.ApplyPendingEvents();
        if (!v.NeverShares() && !v.KeepsItsSharedOutput())
            PlaceInSharedOutput(v);
        if (SharedBandLimitedOutput* o = v.SharedOutput()) {
            if (v.IsActive()) {
                v.RenderShared();
                o->drawnThisBlock = true;
            }
            continue;
        }
        float* target = written ? voiceBlock : sum;
        if (v.IsActive())
            v.Render(target, generatorBlock);
        else if (v.IsCoolingDown())
            v.RenderCooldown(target, generatorBlock);
        else
            continue;
        if (written)
            block::Add(sum, voiceBlock);
        written = true;
    }
    bool sounding = written;
    if (sharedInUse_ > 0) {
        sounding = RenderSharedOutputs(sum, !written) || sounding;
    }
    return sounding;
}

} // namespace oc
