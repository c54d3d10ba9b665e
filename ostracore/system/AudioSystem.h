#pragma once
// An audio system: the master chain, the chains feeding it, and the synths.
// One mutex guards the system and everything it holds; every interface call
// on its objects and every render takes it.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "system/DcBlocker.h"
#include "system/EffectChain.h"
#include "system/RenderBlock.h"
#include "system/Synth.h"

namespace oc {

class AudioSystem {
public:
    explicit AudioSystem(float sampleRate);
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    std::mutex& Mutex() { return mutex_; }
    float SampleRate() const { return sampleRate_; }

    void SetParameter(uint32_t id, float value);

    EffectChain& Master() { return *chains_.front(); }
    // A null destination means the master chain.
    EffectChain& CreateChain(EffectChain* destination);
    // A null output means the master chain.
    Synth& CreateSynth(EffectChain* output);

    // Overwrites 32 interleaved stereo frames; true when any sample of the
    // output went beyond ±1 before clamping.
    bool Render(float* output);

private:
    std::mutex mutex_;
    float sampleRate_;
    bool clip_ = false;
    DcBlocker highPass_;
    // In creation order; a chain is always created after its destination,
    // so walking backwards renders every source before its destination.
    std::vector<std::unique_ptr<EffectChain>> chains_;
    std::vector<std::unique_ptr<Synth>> synths_;
    StereoBlock synthBlock_{}, voiceBlock_{}, generatorBlock_{};
};

} // namespace oc
