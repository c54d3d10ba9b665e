#pragma once
// Shared output stage of the synthesis generators: a kind produces its raw
// signal block by block, and this base applies the generator's gain and pan,
// both ramped across each rendered frame.
#include "dsp/GainRamp.h"
#include "system/GeneratorUnit.h"

namespace oc {

class SynthesisVoice : public GeneratorUnit {
public:
    // The longest block a kind is asked to synthesise at once (a frame of
    // the audio system is 32 samples).
    static constexpr int kBlock = 64;

    using GeneratorUnit::GeneratorUnit;
    void Render(float* stereo, int frames) final;

protected:
    // Called once at the start of each rendered frame of `frames` samples,
    // before the blocks are synthesised: the place to start parameter ramps.
    virtual void BeginFrame(int /*frames*/) {}
    // Writes n samples of the raw signal into left, and into right when the
    // source is stereo; returns the number of channels written (1 or 2).
    virtual int Synthesize(float* left, float* right, int n) = 0;

private:
    float left_[kBlock] = {};
    float right_[kBlock] = {};
    GainRamp leftGain_, rightGain_;
};

} // namespace oc
