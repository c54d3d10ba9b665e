#pragma once
// A generator whose waveform is an integer formula of a counter t, which runs
// 256 steps per period of the played frequency (shifted by whole octaves) and
// wraps at 2^periodBits. The low 8 bits of the result, read as unsigned, are
// the output level; level changes are drawn as band-limited steps.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "dsp/BandLimitFilter.h"
#include "dsp/BandLimitedSteps.h"
#include "dsp/LinearRamp.h"
#include "expression/ExpressionCompiler.h"
#include "expression/ExpressionLevelCache.h"
#include "expression/ExpressionStepMerger.h"
#include "system/GeneratorUnit.h"

namespace oc {

class ExpressionGenerator final : public GeneratorUnit {
public:
    explicit ExpressionGenerator(float sampleRate);

    bool SetFloat(uint32_t id, float value) override;
    bool SetString(uint32_t id, const char* text) override;
    void Trigger() override;
    void Render(float* stereo, int frames) override;

private:
    // Rendering runs in short blocks: the step buffer clears its whole length
    // on every read.
    static constexpr int kBlockFrames = 64;

    void Compile();
    void PrepareLevels();
    // The formula's output level at a counter value, -1..1 (0 when the
    // formula does not compile).
    float LevelAt(uint64_t counter)
    {
        if (!program_)
            return 0.0f;
        auto t = static_cast<uint32_t>(counter & periodMask_);
        return levels_.Level(t, [this](uint32_t at) { return Evaluate(at); });
    }
    float Evaluate(uint32_t t) const;
    // The output level of a formula result: its low byte around 128.
    static float LevelOf(int32_t result);
    double CounterStep() const;
    void RenderBlock(float* stereo, int frames);
    // Walks the counter across a block: records each sample in which it
    // reaches new values and, with kListValues, lists the values whose
    // levels are drawn (at high pitch at most kMaxEvaluationsPerSample per
    // sample, evenly spread, always including the last). Returns the counter
    // after the block.
    template <bool kListValues>
    double WalkCounter(int frames, double step, double period);
    // kBelowOnePerSample: step < 1, so a sample passes at most one value.
    template <bool kListValues, bool kBelowOnePerSample>
    double WalkCounterWith(int frames, double step, double period);
    // The formula's level of each listed value, in one batch.
    void EvaluateListedLevels();
    // Draws the level changes of the walked block as band-limited steps;
    // levelOf(k, n) gives the level of the n-th drawn value, counter k.
    // kTurnsOften: the levels go up and down at random (see the merger).
    template <bool kTurnsOften, class LevelSource>
    void DrawLevels(double inverseStep, LevelSource&& levelOf);
    void AddLevel(double time, float level);
    void ApplyPan(float* stereo, int frames);

    std::string text_ = "t";
    OperatorPrecedence precedence_ = OperatorPrecedence::Cpp;
    bool hexLiterals_ = false;
    std::optional<ExpressionProgram> program_;
    uint32_t counterBits_ = 0; // the bits of t the level depends on
    ExpressionLevelCache levels_;
    int periodBits_ = 32;
    uint64_t periodMask_ = 0xFFFFFFFFull;
    int octave_ = 0;
    double octaveScale_ = 1.0; // 2^octave_
    int32_t variableX_ = 0;

    double counter_ = 0.0; // fractional position of t within one period
    float level_ = 0.0f;   // formula level currently drawn, before gain
    float drawnGain_ = 1.0f;
    BandLimitedSteps steps_;
    BandLimitFilter filter_;
    BandLimitSettings configured_{};
    bool filterConfigured_ = false;
    LinearRamp panLeft_, panRight_;
    std::array<float, kBlockFrames> mono_{};

    // A sample of the block in which the counter reaches new values: the
    // counter at its start, the whole value before it and how many it
    // passes.
    struct Crossing {
        double start;
        int64_t first;
        int64_t count;
        int sample;
    };
    static constexpr int kMaxEvaluationsPerSample = 8;
    static constexpr int kMaxBlockEvaluations = kMaxEvaluationsPerSample * kBlockFrames;
    // The e-th (1-based) of the values drawn in a sample that passes
    // `passed` > kMaxEvaluationsPerSample of them, counted from the whole
    // value before it.
    static int64_t SpreadEvaluation(int64_t passed, int64_t e)
    {
        return (passed * e + kMaxEvaluationsPerSample - 1) / kMaxEvaluationsPerSample;
    }
    // Sample i writes its crossing and a whole row of kMaxEvaluationsPerSample
    // values before it knows how many it keeps; they start at most at i and
    // i * kMaxEvaluationsPerSample, so they fit.
    std::array<Crossing, kBlockFrames> crossings_{};
    int crossingCount_ = 0;
    std::array<int32_t, kMaxBlockEvaluations> blockCounters_{};
    std::array<int32_t, kMaxBlockEvaluations> blockResults_{};
    std::array<float, kMaxBlockEvaluations> blockLevels_{};
    std::array<ExpressionStepMerger::Step, kMaxBlockEvaluations + 1> mergedSteps_{};
    int blockCount_ = 0;
    // Whether level_ is the formula's level at the counter's whole value.
    // A block ends on the level of the last value it reached, so only a new
    // formula, x, period or phase makes the next block look it up again.
    bool levelStale_ = true;
};

} // namespace oc
