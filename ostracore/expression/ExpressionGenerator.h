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
    double CounterStep() const;
    void RenderBlock(float* stereo, int frames);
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
    LinearRamp panLeft_, panRight_;
    std::array<float, kBlockFrames> mono_{};
};

} // namespace oc
