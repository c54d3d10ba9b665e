#pragma once
// A chain of effects, processed in creation order on the sum of everything
// routed into it; its output feeds its destination chain, or the system
// output for the master chain.
#include <cstdint>
#include <memory>
#include <vector>

#include "system/EffectSlot.h"
#include "system/Renderable.h"

namespace oc {

class EffectChain final : public Renderable {
public:
    // A null destination makes this the master chain.
    EffectChain(AudioSystem& system, float sampleRate, EffectChain* destination);

    EffectChain* Destination() const { return destination_; }

    // Null for a type that is not an effect.
    EffectSlot* CreateEffect(uint32_t type);
    void Clear()
    {
        units_.clear();
        effects_.clear();
    }
    bool HasEffects() const { return !units_.empty(); }

    // Render steps: the input is cleared, summed into, then processed.
    // Clearing only marks the input empty: the first block added is copied
    // in, and an input nothing reached is cleared when it is processed.
    void ClearInput() { empty_ = true; }
    // The same as adding a block of zeros (+0.0).
    void AddSilenceToInput();
    // Runs `mix` on the block in place, then adds it to the input.
    void AddToInputThrough(MixStage& mix, float* stereo);
    // Runs the effects and the mix stage; the result stays in Output() and,
    // but for the master chain, is added to the destination's input.
    void Process();
    // The master chain's Process: the result also goes to `output`.
    void ProcessInto(float* output);
    const StereoBlock& Output() const { return input_; }

private:
    // Clears an input nothing reached and runs the effects; false, with the
    // mix stage moved on over silence, when the output is silence.
    bool RunEffects();

    float sampleRate_;
    std::vector<std::unique_ptr<EffectSlot>> effects_;
    // What each render reads first sits together, in one line: each render
    // finds it long out of cache.
    bool empty_ = true;
    EffectChain* destination_;
    // The effects' units in order, apart from their slots: the render calls
    // each without first loading its slot.
    std::vector<EffectUnit*> units_;
    // On lines of its own: no vector of the effects' passes straddles two.
    alignas(64) StereoBlock input_{};
};

} // namespace oc
