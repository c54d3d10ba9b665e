#pragma once
// A synth: a fixed pool of voices whose sum goes through the synth's mix
// stage into its output chain, and the pool their generators are made in.
#include <array>
#include <cstdint>
#include <memory>

#include "dsp/SharedBandLimitedOutput.h"
#include "system/GeneratorPool.h"
#include "system/Renderable.h"
#include "system/Voice.h"

namespace oc {

class EffectChain;

class Synth final : public Renderable {
public:
    static constexpr int kVoiceCapacity = 256;

    Synth(AudioSystem& system, float sampleRate, EffectChain& output);

    EffectChain& Output() const { return *output_; }

    // Lowest free index, or -1 when every voice is taken.
    int32_t AllocVoice();
    // Null when the index is not an allocated voice.
    Voice* FindVoice(int32_t index);
    void FreeVoice(int32_t index);
    float SampleRate() const { return sampleRate_; }

    // Renders every active voice and adds the mixed result to the output
    // chain's input. The scratch blocks belong to the system.
    void Render(float* sum, float* voiceBlock, float* generatorBlock);
    // Render in two halves: the voices' sum, true when any sounded (else
    // the sum holds nothing of use), then its mix stage and the addition
    // to the output chain's input.
    bool RenderSum(float* sum, float* voiceBlock, float* generatorBlock);
    void PassOn(float* sum, bool sounding);

private:
    // Outputs for chip voices alike in their output filters; voices whose
    // settings find none free render on their own.
    static constexpr int kSharedOutputs = 8;

    // The shared output a voice of these settings draws into: the one
    // already set so, else a free one, else null.
    SharedBandLimitedOutput* SharedOutputFor(const BandLimitSettings& settings);
    // Where the voice draws this block (null: on its own); joins or leaves.
    void PlaceInSharedOutput(Voice& v);
    // Adds the shared outputs' blocks to `sum`; true when any sounded.
    // `empty`: the sum holds nothing yet (the first output read writes it).
    [[gnu::always_inline]] inline bool RenderSharedOutputs(float* sum, bool empty);

    // What every render reads comes first, next to the mix stage, rather
    // than after the shared outputs' buffers, some thirty kilobytes on.
    float sampleRate_;
    EffectChain* output_;
    // One past the highest shared output in use: the render looks no further.
    int sharedInUse_ = 0;
    // One past the highest allocated index: the render looks no further.
    int32_t usedVoices_ = 0;
    // Declared before the voices, which take their levels back out of them.
    std::array<SharedBandLimitedOutput, kSharedOutputs> shared_{};
    // Declared before the voices, which give their generators back to it.
    GeneratorPool generators_;
    std::unique_ptr<std::array<Voice, kVoiceCapacity>> voices_;
};

} // namespace oc
