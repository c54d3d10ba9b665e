#pragma once
// The sampler voice: float PCM read by reference from pinned sample data,
// pitched by the ratio of the played frequency to the sample's root
// frequency, linearly interpolated, optionally looped, then through one
// resonant filter per channel.
#include "dsp/Biquad.h"
#include "generators/SynthesisVoice.h"

namespace oc {

class PcmGenerator final : public SynthesisVoice {
public:
    using SynthesisVoice::SynthesisVoice;
    bool SetFloat(uint32_t id, float value) override;
    bool SetPointer(uint32_t id, const void* data) override;
    bool Get(uint32_t id, float& out) const override;
    void Trigger() override;
    bool IsDone() const override;

private:
    int Synthesize(float* left, float* right, int n) override;
    bool Looping() const;
    int PlayEnd() const;
    float ValueAt(const float* data, int index) const;
    // How many of the next `limit` frames read two plain neighbours and
    // neither wrap nor end, so that they need no checks.
    int PlainRun(double step, int end, int limit) const;
    template <bool kStereo>
    void ReadPlain(float* left, float* right, int frames, double step);
    // One frame with every check: seams, the loop and the end.
    void ReadChecked(float* left, float* right, double step, bool looping, int end);
    void UpdateFilters();

    const float* left_ = nullptr;
    const float* right_ = nullptr;
    int count_ = 0;
    double dataRate_ = 48000.0;
    double rootFrequency_ = 440.0;
    int loopStart_ = -1;
    int loopEnd_ = 0;
    bool loopMode_ = false;
    double position_ = 0.0;
    bool ended_ = false;

    int filterType_ = 0;
    float filterFrequency_ = 2000.0f, filterQ_ = 1.0f;
    bool filterDirty_ = true;
    Biquad filterLeft_, filterRight_;
};

} // namespace oc
