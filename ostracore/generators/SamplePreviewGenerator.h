#pragma once
// Plays a sample unpitched at its own rate, in any of the stored formats:
// float PCM (mono or stereo), 7-bit PCM, 1-bit DPCM, ADPCM-A and ADPCM-B.
// The data is read by reference; the sequential formats are decoded as the
// position moves on, from the decoder's reset state at every start.
#include <cstdint>

#include "dsp/AdpcmA.h"
#include "dsp/AdpcmB.h"
#include "dsp/Dpcm.h"
#include "generators/SynthesisVoice.h"

namespace oc {

enum class SampleFormat : int { PcmFloat = 0, Pcm7Bit = 1, Dpcm = 2, AdpcmA = 3, AdpcmB = 4 };

class SamplePreviewGenerator final : public SynthesisVoice {
public:
    using SynthesisVoice::SynthesisVoice;
    bool SetFloat(uint32_t id, float value) override;
    bool SetPointer(uint32_t id, const void* data) override;
    bool Get(uint32_t id, float& out) const override;
    void Trigger() override { Restart(); }
    bool IsDone() const override;

private:
    int Synthesize(float* left, float* right, int n) override;
    void Restart();
    // Value of the next sample in order (0 past the end), and of the right
    // channel at the same index for stereo float data.
    float Produce();
    float RightAt(int index) const;
    bool Stereo() const;

    SampleFormat format_ = SampleFormat::PcmFloat;
    double rate_ = 48000.0;
    int count_ = 0;
    const void* left_ = nullptr;
    const float* right_ = nullptr;
    int dacStart_ = 64;

    // Playback: position_ lies between samples held_ and held_ + 1, whose
    // values are current_ and next_.
    double position_ = 0.0;
    int held_ = 0;
    int produced_ = 0;
    float current_ = 0.0f, next_ = 0.0f;
    AdpcmADecoder adpcmA_;
    AdpcmBDecoder adpcmB_;
    DpcmDecoder dpcm_;
};

} // namespace oc
