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
    // Calls draw(i, k, counter) for every counter value k whose level sample
    // i draws (counter: its value at the start of sample i) and endSample()
    // after each sample that drew; returns the counter after the block.
    template <class Draw, class EndSample>
    double WalkCounter(int frames, double counter, double step, double period, Draw&& draw,
                       EndSample&& endSample) const;
    // The formula's results for this block's counter values when no level
    // is remembered, in the order WalkCounter visits them, with the sample
    // and time of each: one batch through the formula. Returns the counter
    // after the block.
    double EvaluateBlockLevels(int frames, double step, double period, double inverseStep);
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
    int32_t variableX_ = 0;

    double counter_ = 0.0; // fractional position of t within one period
    float level_ = 0.0f;   // formula level currently drawn, before gain
    float drawnGain_ = 1.0f;
    BandLimitedSteps steps_;
    ExpressionStepMerger merger_;
    BandLimitFilter filter_;
    BandLimitSettings configured_{};
    bool filterConfigured_ = false;
    LinearRamp panLeft_, panRight_;
    std::array<float, kBlockFrames> mono_{};
    static constexpr int kMaxBlockEvaluations = 8 * kBlockFrames;
    std::array<int32_t, kMaxBlockEvaluations> blockCounters_{};
    std::array<int32_t, kMaxBlockEvaluations> blockResults_{};
    std::array<int, kMaxBlockEvaluations> blockSamples_{};
    std::array<double, kMaxBlockEvaluations> blockTimes_{};
    int blockCount_ = 0;
};

} // namespace oc
