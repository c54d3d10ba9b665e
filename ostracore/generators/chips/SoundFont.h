#pragma once
// The sound-font voice: a set of sub-voices, each playing one sample of the
// bank at a pitch offset in cents, with its loop, a resonant low-pass and a
// pan position. Envelopes and modulators are computed by the program, which
// sends their results as gain, pitch and cutoff.
#include <cstdint>
#include <vector>

#include "dsp/Biquad.h"
#include "system/GeneratorUnit.h"

namespace oc {

class SoundFontVoice final : public GeneratorUnit {
public:
    // Sample loop modes as the bank stores them.
    enum LoopMode { kNoLoop = 0, kLoop = 1, kLoopUntilRelease = 3 };
    // Sub-voice indices beyond this are ignored rather than allocated.
    static constexpr int kMaxSubVoices = 1024;

    explicit SoundFontVoice(float sampleRate);
    bool SetFloat(uint32_t id, float value) override;
    bool SetPointer(uint32_t id, const void* data) override;
    void Trigger() override { triggerPending_ = true; }
    void Release() override;
    bool IsDone() const override;
    void Render(float* stereo, int frames) override;

private:
    struct SubVoice {
        const float* data = nullptr;
        float sampleRate = 44100.0f;
        int64_t start = 0, end = 0, loopStart = 0, loopEnd = 0;
        int loopMode = kNoLoop;
        float pan = 0.0f;
        float invQ = 1.0f;
        float gain = 1.0f, renderedGain = -1.0f;
        float deltaPitch = 0.0f;
        float cutoff = 20000.0f, configuredCutoff = -1.0f, configuredInvQ = -1.0f;
        double position = 0.0;
        bool released = false;
        bool ended = true;
        Biquad filterL, filterR;

        bool Looping() const;
        bool Playing() const { return data != nullptr && !ended; }
        void Restart();
        float SampleAt(int64_t index) const;
        float Interpolated() const;
        void Advance(double step);
    };

    SubVoice* Current();
    void RenderSubVoice(SubVoice& v, float* stereo, int frames);

    std::vector<SubVoice> subVoices_;
    int current_ = 0;
    int active_ = 0;
    bool triggerPending_ = false;
};

} // namespace oc
