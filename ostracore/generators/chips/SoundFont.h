#pragma once
// The sound-font voice: a set of sub-voices, each playing one sample of the
// bank at a pitch offset in cents, with its loop, a resonant low-pass and a
// pan position. Envelopes and modulators are computed by the program, which
// sends their results as gain, pitch and cutoff.
#include <cstdint>
#include <limits>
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
    // The filter is linear, so it runs once on the mono signal and the pan
    // scales its output. State and coefficients in double keep low cutoffs
    // clean; the feedback product is added last so the recursion from one
    // output to the next is as short as it can be.
    struct LowPass {
        double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
        double z1 = 0.0, z2 = 0.0;

        void SetCoefficients(const BiquadCoefficients& c)
        {
            b0 = c.b0, b1 = c.b1, b2 = c.b2, a1 = c.a1, a2 = c.a2;
        }
        float Process(float input)
        {
            const double x = input;
            const double y = b0 * x + z1;
            z1 = (b1 * x + z2) - a1 * y;
            z2 = b2 * x - a2 * y;
            return static_cast<float>(y);
        }
        void Reset() { z1 = z2 = 0.0; }
    };

    // Read once per block: the gain ramps linearly from `from` by `slope`
    // per frame, the pan splits the filtered signal into `left` and `right`.
    struct BlockLevels {
        float from, slope, left, right;
    };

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
        LowPass filter;
        // Per-block values kept while what they come from is unchanged.
        static constexpr float kUnset = std::numeric_limits<float>::quiet_NaN();
        float stepPitch = kUnset;
        double step = 1.0;
        float levelsPan = kUnset, levelsBalance = kUnset;
        float left = 0.0f, right = 0.0f;

        bool Looping() const;
        bool Playing() const { return data != nullptr && !ended; }
        void Restart();
        float SampleAt(int64_t index) const;
        float Interpolated() const;
        void Advance(double step);
        int64_t ReadLimit() const { return Looping() ? loopEnd : end; }
        int SafeRun(int64_t limit, int frames) const;
        void PrefetchNextBlock(int frames) const;
    };

    SubVoice* Current();
    void PrepareBlock(SubVoice& v);
    void RenderSubVoice(SubVoice& v, float* stereo, int frames);
    static void RenderEdgeFrame(SubVoice& v, const BlockLevels& l, float* stereo, int frame);
    static void RenderRun(SubVoice& v, const BlockLevels& l, float* stereo, int first, int count);

    std::vector<SubVoice> subVoices_;
    int current_ = 0;
    int active_ = 0;
    bool triggerPending_ = false;
};

} // namespace oc
