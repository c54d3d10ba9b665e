#include "expression/ExpressionGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "dsp/PanLaw.h"
#include "expression/ExpressionCounterBits.h"
#include "system/Ids.h"

namespace oc {

namespace {

// Counter steps in one period of the played frequency.
constexpr double kStepsPerPeriod = 256.0;

int RoundedInt(float value, int lowest, int highest)
{
    return static_cast<int>(std::clamp(std::round(value), static_cast<float>(lowest), static_cast<float>(highest)));
}

int32_t SaturatedInt(float value)
{
    double v = std::clamp(std::round(static_cast<double>(value)), static_cast<double>(INT32_MIN),
                          static_cast<double>(INT32_MAX));
    return static_cast<int32_t>(v);
}

} // namespace

ExpressionGenerator::ExpressionGenerator(float sampleRate)
    : GeneratorUnit(sampleRate), steps_(kBlockFrames + 1), panLeft_(1.0f), panRight_(1.0f)
{
    Compile();
}

bool ExpressionGenerator::SetFloat(uint32_t pid, float value)
{
    if (!std::isfinite(value))
        return GeneratorUnit::SetFloat(pid, value);
    switch (pid) {
    case id::PARAM_EXP_OP_PRECEDENCE: {
        auto precedence = value != 0.0f ? OperatorPrecedence::Caustic : OperatorPrecedence::Cpp;
        if (precedence != precedence_) {
            precedence_ = precedence;
            Compile();
        }
        return true;
    }
    case id::PARAM_EXP_HEX:
        if ((value != 0.0f) != hexLiterals_) {
            hexLiterals_ = value != 0.0f;
            Compile();
        }
        return true;
    case id::PARAM_EXP_PERIOD_BITS: {
        int bits = RoundedInt(value, 1, 32);
        if (bits != periodBits_) {
            periodBits_ = bits;
            periodMask_ = (1ull << periodBits_) - 1;
            PrepareLevels();
        }
        return true;
    }
    case id::PARAM_EXP_OCTAVE:
        octave_ = RoundedInt(value, -4, 4);
        octaveScale_ = std::ldexp(1.0, octave_);
        return true;
    case id::PARAM_EXP_VAR_X: {
        // Sent with every update when automated; only a change forgets levels.
        int32_t x = SaturatedInt(value);
        if (x != variableX_) {
            variableX_ = x;
            levels_.Forget();
            levelStale_ = true;
        }
        return true;
    }
    default: return GeneratorUnit::SetFloat(pid, value);
    }
}

bool ExpressionGenerator::SetString(uint32_t pid, const char* text)
{
    if (pid != id::PARAM_EXP_EXPRESSION)
        return false;
    // The same text comes again with every re-sent group; only a change compiles.
    const char* newText = text ? text : "";
    if (text_ != newText) {
        text_ = newText;
        Compile();
    }
    return true;
}

void ExpressionGenerator::Compile()
{
    program_ = CompileExpression(text_, precedence_, hexLiterals_);
    counterBits_ = program_ ? CounterBitsAffectingLevel(*program_) : 0;
    PrepareLevels();
}

// t never has bits above the period, so only the bits below it can matter.
void ExpressionGenerator::PrepareLevels()
{
    levels_.Prepare(counterBits_ & static_cast<uint32_t>(periodMask_));
    levelStale_ = true;
}

void ExpressionGenerator::Trigger()
{
    counter_ = 0.0;
    levelStale_ = true;
}

float ExpressionGenerator::Evaluate(uint32_t t) const
{
    return LevelOf(program_->Evaluate(static_cast<int32_t>(t), variableX_));
}

float ExpressionGenerator::LevelOf(int32_t result)
{
    uint32_t low = static_cast<uint32_t>(result) & 0xFFu;
    return (static_cast<float>(low) - 128.0f) / 128.0f;
}

double ExpressionGenerator::CounterStep() const
{
    return kStepsPerPeriod * frequency_ * octaveScale_ / sampleRate_;
}

void ExpressionGenerator::AddLevel(double time, float level)
{
    if (level != level_) {
        steps_.AddStep(time, (level - level_) * drawnGain_);
        level_ = level;
    }
}

template <bool kListValues>
double ExpressionGenerator::WalkCounter(int frames, double step, double period)
{
    return step < 1.0 ? WalkCounterWith<kListValues, true>(frames, step, period)
                      : WalkCounterWith<kListValues, false>(frames, step, period);
}

template <bool kListValues, bool kBelowOnePerSample>
double ExpressionGenerator::WalkCounterWith(int frames, double step, double period)
{
    double counter = counter_;
    int crossings = 0, count = 0;
    // The low 32 bits of a value are all the mask can keep.
    const auto mask = static_cast<uint32_t>(periodMask_);
    for (int i = 0; i < frames; ++i) {
        const double next = counter + step;
        // The counter is never negative while the frequency is not, so
        // truncation is the floor; a negative frequency walks it down past
        // no value.
        const auto first = static_cast<int64_t>(counter);
        const int64_t passed = static_cast<int64_t>(next) - first;
        // Written whether or not the sample passes a value, and kept only
        // when it does: how many it passes changes from sample to sample, so
        // branching on it would often be guessed wrong.
        crossings_[static_cast<size_t>(crossings)] = {counter, first, passed, i};
        crossings += passed > 0 ? 1 : 0;
        if (!kListValues) {
        } else if (kBelowOnePerSample) {
            // Passes at most one value: one slot, kept as the crossing is.
            const auto k = static_cast<uint32_t>(first + 1);
            blockCounters_[static_cast<size_t>(count)] = static_cast<int32_t>(k & mask);
            count += passed > 0 ? 1 : 0;
        } else if (passed <= kMaxEvaluationsPerSample) {
            const auto base = static_cast<uint32_t>(first + 1);
            int32_t* values = blockCounters_.data() + count;
            for (uint32_t e = 0; e < kMaxEvaluationsPerSample; ++e)
                values[e] = static_cast<int32_t>((base + e) & mask);
            count += passed > 0 ? static_cast<int>(passed) : 0;
        } else {
            for (int64_t e = 1; e <= kMaxEvaluationsPerSample; ++e) {
                const auto k = static_cast<uint32_t>(first + SpreadEvaluation(passed, e));
                blockCounters_[static_cast<size_t>(count++)] = static_cast<int32_t>(k & mask);
            }
        }
        counter = next >= period ? std::fmod(next, period) : next;
    }
    crossingCount_ = crossings;
    blockCount_ = count;
    return counter;
}

void ExpressionGenerator::EvaluateListedLevels()
{
    program_->EvaluateMany(blockCounters_.data(), blockCount_, variableX_, blockResults_.data());
    for (size_t j = 0; j < static_cast<size_t>(blockCount_); ++j)
        blockLevels_[j] = LevelOf(blockResults_[j]);
}

template <bool kTurnsOften, class LevelSource>
void ExpressionGenerator::DrawLevels(double inverseStep, LevelSource&& levelOf)
{
    // Local copies of the state the loop updates: the step buffer's writes
    // cannot alias them, so they stay in registers.
    float drawn = level_;
    ExpressionStepMerger merger(mergedSteps_.data());
    const float gain = drawnGain_;
    int n = 0;
    for (int c = 0; c < crossingCount_; ++c) {
        const Crossing& crossing = crossings_[static_cast<size_t>(c)];
        // A value k lies (k - start) / step into its sample. Counted from the
        // whole value before the sample, k - first - (start - first) has the
        // same exact operands (start - first is exact) and so the same
        // rounded result, in small numbers worked out once per sample.
        const double fraction = crossing.start - static_cast<double>(crossing.first);
        const double sample = crossing.sample, last = sample + 0.999999;
        // Every value is added, changed or not: a level that stays adds
        // nothing.
        auto draw = [&](int64_t passed) {
            const float next = levelOf(crossing.first + passed, n++);
            const double time = std::min(sample + (static_cast<double>(passed) - fraction) * inverseStep, last);
            merger.Add<kTurnsOften>(time, (next - drawn) * gain);
            drawn = next;
        };
        if (crossing.count <= kMaxEvaluationsPerSample) {
            for (int64_t e = 1; e <= crossing.count; ++e)
                draw(e);
        } else {
            for (int64_t e = 1; e <= kMaxEvaluationsPerSample; ++e)
                draw(SpreadEvaluation(crossing.count, e));
        }
        // Steps merge within a sample only.
        merger.EndSample();
    }
    merger.Draw(steps_);
    level_ = drawn;
}

void ExpressionGenerator::RenderBlock(float* stereo, int frames)
{
    // Gain works like a volume register: a change is a band-limited step at
    // the start of the block, and at zero gain the bass cut lets the last
    // level decay instead of cutting it.
    if (gain_ != drawnGain_) {
        steps_.AddStep(0.0, level_ * (gain_ - drawnGain_));
        drawnGain_ = gain_;
    }
    const double period = static_cast<double>(periodMask_) + 1.0;
    const double step = CounterStep();
    const double inverseStep = step > 0.0 ? 1.0 / step : 0.0;
    if (levelStale_) {
        AddLevel(0.0, LevelAt(static_cast<uint64_t>(counter_)));
        levelStale_ = false;
    }
    if (!program_) {
        // Without a formula the level stays at the silence set above.
        counter_ = WalkCounter<false>(frames, step, period);
    } else if (levels_.Enabled()) {
        counter_ = WalkCounter<false>(frames, step, period);
        // Remembered levels belong to formulas that depend on a few low bits
        // of t: the waveforms, which rise and fall smoothly.
        DrawLevels<false>(inverseStep, [this](int64_t k, int) {
            return levels_.Level(static_cast<uint32_t>(static_cast<uint64_t>(k) & periodMask_),
                                 [this](uint32_t at) { return Evaluate(at); });
        });
    } else {
        // No level is remembered: the block's values go through the formula
        // in one batch first.
        counter_ = WalkCounter<true>(frames, step, period);
        EvaluateListedLevels();
        DrawLevels<true>(inverseStep, [this](int64_t, int n) { return blockLevels_[static_cast<size_t>(n)]; });
    }
    steps_.Read(mono_.data(), frames);
    // The filter's coefficients (two exponentials) only when its settings
    // changed; the block in one pass with the stage choice made once.
    const BandLimitSettings& b = bandLimit_;
    if (!filterConfigured_ || b.trebleAttenuation != configured_.trebleAttenuation
        || b.trebleFrequency != configured_.trebleFrequency || b.highPassFrequency != configured_.highPassFrequency) {
        filter_.Configure(b, sampleRate_);
        configured_ = b;
        filterConfigured_ = true;
    }
    filter_.ProcessBlock(mono_.data(), frames);
    ApplyPan(stereo, frames);
}

void ExpressionGenerator::ApplyPan(float* stereo, int frames)
{
    StereoGains gains = BalanceGains(pan_);
    panLeft_.SetTarget(gains.left);
    panRight_.SetTarget(gains.right);
    panLeft_.BeginBlock(frames);
    panRight_.BeginBlock(frames);
    // A pan that has settled scales every sample alike.
    if (panLeft_.IsSteady() && panRight_.IsSteady()) {
        const float left = panLeft_.Target(), right = panRight_.Target();
        for (int i = 0; i < frames; ++i) {
            const float s = mono_[static_cast<size_t>(i)];
            stereo[2 * i] = s * left;
            stereo[2 * i + 1] = s * right;
        }
        panLeft_.FinishSteadyBlock();
        panRight_.FinishSteadyBlock();
        return;
    }
    for (int i = 0; i < frames; ++i) {
        float s = mono_[static_cast<size_t>(i)];
        stereo[2 * i] = s * panLeft_.Next();
        stereo[2 * i + 1] = s * panRight_.Next();
    }
}

void ExpressionGenerator::Render(float* stereo, int frames)
{
    while (frames > 0) {
        int block = std::min(frames, kBlockFrames);
        RenderBlock(stereo, block);
        stereo += 2 * block;
        frames -= block;
    }
}

} // namespace oc
