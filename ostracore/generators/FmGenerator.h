#pragma once
// Software FM voice of 2 to 4 phase-modulated operators. Each operator has
// its own frequency ratio, waveform (preset or custom curve), gain, tremolo
// and vibrato; operator 0 may feed back on itself. An operator's output mask
// names the operators it modulates (bit k: operator k); operators with an
// empty mask are carriers and sum into the output, which is clipped as the
// clip mode says and then low- and high-pass filtered.
#include <algorithm>
#include <array>
#include <memory>

#include "dsp/GainRamp.h"
#include "dsp/TwoPoleFilter.h"
#include "generators/FmCurveCache.h"
#include "generators/FmOperatorWaves.h"
#include "generators/SynthesisVoice.h"

namespace oc {

// The carrier sum's clipping and the output filters, kept by the generator
// as the blocks use them, so that a block reads and hands back the filters'
// states in place instead of through copies of its own.
struct FmOutputStage {
    bool clipEach = true, clipFinal = false, lowPassOn = true;
    TwoPoleFilter lowPass, highPass;

    float Carrier(float output) const { return clipEach ? std::clamp(output, -1.0f, 1.0f) : output; }
    float Finish(float sum)
    {
        float result = clipFinal ? std::clamp(sum, -1.0f, 1.0f) : sum;
        if (lowPassOn)
            result = lowPass.Step(result);
        return highPass.Step(result);
    }
};

class FmGenerator final : public SynthesisVoice {
public:
    static constexpr int kMaxOperators = 4;
    enum class ClipMode { None = 0, EachCarrier = 1, FinalResult = 2 };

    // `curves` is the audio system's curve cache; a generator made on its
    // own (null) keeps a small cache of its own.
    explicit FmGenerator(float sampleRate, FmCurveCache* curves = nullptr);
    bool SetFloat(uint32_t id, float value) override;
    bool SetPointer(uint32_t id, const void* data) override;
    void Trigger() override { lfoPhase_ = 0.0; }

private:
    struct Operator {
        uint32_t outputMask = 0;
        int preset = 0;
        const OperatorWaveSteps* steps = nullptr;
        FmCurveCache::Handle custom; // table of the last custom curve
        int octave = 0, semitones = 0;
        float cents = 0.0f;
        double ratio = 1.0;
        float feedback = 0.0f, tremolo = 0.0f, vibrato = 0.0f;
        float gain = 1.0f;
        GainRamp gainRamp;
        uint32_t phase = 0; // 2^32 per period
        float output = 0.0f, previousOutput = 0.0f;
    };

    void BeginFrame(int frames) override;
    int Synthesize(float* left, float* right, int n) override;
    [[gnu::noinline]] bool SetAnyFloat(uint32_t id, float value);
    bool SetOperatorFloat(Operator& op, uint32_t id, float value);
    void SelectWave(Operator& op);
    void UpdateFilters();
    void UpdateShape();
    template <int N>
    bool ModulationNear(int n) const;
    template <bool kFeedback>
    void RenderBlockFor(float* out, int n, double increment, double lfoIncrement, bool lateRoutes);
    template <int N, bool kLateRoutes, bool kFeedback>
    void RenderBlock(float* out, int n, double increment, double lfoIncrement);

    FmCurveCache& Curves();

    // Declared before the operators, whose handles it must outlive.
    std::unique_ptr<FmCurveCache> ownCurves_;
    FmCurveCache* curves_;
    std::array<Operator, kMaxOperators> ops_;
    int numOperators_ = 2;
    int selected_ = 0;
    float lfoFrequency_ = 6.0f;
    double lfoPhase_ = 0.0;
    float lowPassFrequency_ = 8000.0f, highPassFrequency_ = 16.0f;
    bool filtersDirty_ = true;
    // Its clip flags follow the clip mode (at first each carrier).
    FmOutputStage output_;
    // The routes (bit k of early[j] or late[j]: operator j modulates k,
    // later in the same sample or earlier one sample late; bit j of
    // carriers: j is heard) and what the block needs of the feedback and LFO
    // paths, kept across blocks and worked out again when a parameter that
    // shapes them changes: the index and gain the engine sends at every
    // update change none.
    struct Shape {
        std::array<uint32_t, kMaxOperators> early{}, late{};
        uint32_t carriers = 0;
        bool lateRoutes = false, feedback = false, usesLfo = false;
    };
    Shape shape_;
    bool shapeDirty_ = true;
    // Modulation that reaches an operator from itself or a later one arrives
    // one sample late; held in phase units (2^32 per period).
    std::array<float, kMaxOperators> lateModulation_{};
};

} // namespace oc
