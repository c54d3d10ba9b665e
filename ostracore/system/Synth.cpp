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

void Synth::Render(float* sum, float* voiceBlock, float* generatorBlock)
{
    constexpr int kFloats = 2 * kBlockFrames;
    std::fill(sum, sum + kFloats, 0.0f);
    bool sounding = false;
    for (int32_t index = 0; index < usedVoices_; ++index) {
        Voice& v = (*voices_)[index];
        if (!v.IsAllocated())
            continue;
        v.ApplyPendingEvents();
        if (v.IsActive())
            v.Render(voiceBlock, generatorBlock);
        else if (v.IsCoolingDown())
            v.RenderCooldown(voiceBlock, generatorBlock);
        else
            continue;
        for (int i = 0; i < kFloats; ++i)
            sum[i] += voiceBlock[i];
        sounding = true;
    }
    if (sounding)
        Mix().Process(sum, kBlockFrames);
    else
        Mix().ProcessSilence();
    output_->AddToInput(sum);
}

} // namespace oc
