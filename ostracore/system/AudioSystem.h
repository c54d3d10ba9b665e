#pragma once
// An audio system: the master chain, the chains feeding it, and the synths.
// One mutex guards the system and everything it holds. Every render takes
// it, and so does every interface call from a thread other than the one that
// rendered the system last (SystemLock.h says why that thread goes without).
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "generators/FmCurveCache.h"
#include "system/DcBlocker.h"
#include "system/EffectChain.h"
#include "system/RenderBlock.h"
#include "system/Synth.h"

namespace oc {

namespace testing {
struct FactoryOverrides;
}

class AudioSystem {
public:
    explicit AudioSystem(float sampleRate);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    std::mutex& Mutex() { return mutex_; }
    // The thread of the last render; set by the render, under the lock.
    bool RendersOnThisThread() const { return renderThread_.load(std::memory_order_relaxed) == ThisThread(); }
    void MarkRenderThread() { renderThread_.store(ThisThread(), std::memory_order_relaxed); }
    float SampleRate() const { return sampleRate_; }

    void SetParameter(uint32_t id, float value);

    // The decoded FM curves of every generator of this system.
    FmCurveCache& Curves() { return curves_; }
    // A test's own kinds (TestSeams.h); null for every system of the program.
    const testing::FactoryOverrides* Overrides() const { return overrides_.get(); }
    void SetOverrides(std::unique_ptr<testing::FactoryOverrides> overrides);

    EffectChain& Master() { return *chains_.front(); }
    // A null destination means the master chain.
    EffectChain& CreateChain(EffectChain* destination);
    // A null output means the master chain.
    Synth& CreateSynth(EffectChain* output);

    // Overwrites 32 interleaved stereo frames; true when any sample of the
    // output went beyond ±1 before clamping.
    bool Render(float* output);

private:
    // Every synth into its chain and every chain but the master into its
    // destination.
    void RenderChains();
    // The plain path's sum in `output`, both mix stages at unity: meters
    // and finishes it.
    [[gnu::always_inline]] inline bool FinishPlainPath(Synth& synth, float* output);
    // Switches the meters of every mix stage, and of those created later
    // (PARAM_SYSTEM_METERS).
    void SetMetering(bool on);
    // The master's output's high-pass, full-scale check and clip.
    bool Finish(float* output);
    void Clip(float* output) const;

    // A value of each thread's own, read without a call into the thread
    // library (the engine asks at every parameter it sends): the address of
    // a thread-local byte, which no other living thread shares.
    static const void* ThisThread()
    {
        static thread_local char marker;
        return &marker;
    }

    std::mutex mutex_;
    std::atomic<const void*> renderThread_{nullptr};
    float sampleRate_;
    bool clip_ = false;
    bool metering_ = true;
    DcBlocker highPass_;
    // Declared before the synths, whose generators hold its tables.
    FmCurveCache curves_;
    std::unique_ptr<testing::FactoryOverrides> overrides_;
    // In creation order; a chain is always created after its destination,
    // so walking backwards renders every source before its destination.
    std::vector<std::unique_ptr<EffectChain>> chains_;
    std::vector<std::unique_ptr<Synth>> synths_;
    // Each on lines of its own: no vector of a pass over them straddles two.
    alignas(64) StereoBlock synthBlock_{};
    alignas(64) StereoBlock voiceBlock_{};
    alignas(64) StereoBlock generatorBlock_{};
};

} // namespace oc
