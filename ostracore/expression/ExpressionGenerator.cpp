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
// At high pitches t passes many values per output sample; the formula is
// evaluated at most this many times per sample, evenly spread, always
// including the last value reached.
constexpr int64_t kMaxEvaluationsPerSample = 8;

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
    case id::PARAM_EXP_OCTAVE: octave_ = RoundedInt(value, -4, 4); return true;
    case id::PARAM_EXP_VAR_X: {
        // Sent with every update when automated; only a change forgets levels.
        int32_t x = SaturatedInt(value);
        if (x != variableX_) {
            variableX_ = x;
            levels_.Forget();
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
}

void ExpressionGenerator::Trigger()
{
    counter_ = 0.0;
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
    return kStepsPerPeriod * frequency_ * std::ldexp(1.0, octave_) / sampleRate_;
}

void ExpressionGenerator::AddLevel(double time, float level)
{
    if (level != level_) {
        merger_.Add(steps_, time, (level - level_) * drawnGain_);
        level_ = level;
    }
}

template <class Draw, class EndSample>
double ExpressionGenerator::WalkCounter(int frames, double counter, double step, double period, Draw&& draw,
                                        EndSample&& endSample) const
{
    for (int i = 0; i < frames; ++i) {
        double next = counter + step;
        // The counter is never negative, so truncation is the floor.
        auto first = static_cast<int64_t>(counter);
        int64_t crossings = static_cast<int64_t>(next) - first;
        if (crossings > 0) {
            if (crossings <= kMaxEvaluationsPerSample) {
                for (int64_t k = first + 1; k <= first + crossings; ++k)
                    draw(i, k, counter);
            } else {
                for (int64_t e = 1; e <= kMaxEvaluationsPerSample; ++e)
                    draw(i, first + (crossings * e + kMaxEvaluationsPerSample - 1) / kMaxEvaluationsPerSample,
                         counter);
            }
            endSample();
        }
        counter = next >= period ? std::fmod(next, period) : next;
    }
    return counter;
}

double ExpressionGenerator::EvaluateBlockLevels(int frames, double step, double period, double inverseStep)
{
    int count = 0;
    const double counter = WalkCounter(
        frames, counter_, step, period,
        [&](int i, int64_t k, double start) {
            const auto n = static_cast<size_t>(count++);
            blockCounters_[n] = static_cast<int32_t>(static_cast<uint64_t>(k) & periodMask_);
            blockSamples_[n] = i;
            blockTimes_[n] = std::min(i + (static_cast<double>(k) - start) * inverseStep, i + 0.999999);
        },
        [] {});
    program_->EvaluateMany(blockCounters_.data(), count, variableX_, blockResults_.data());
    blockCount_ = count;
    return counter;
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
    const double period = std::ldexp(1.0, periodBits_);
    const double step = CounterStep();
    const double inverseStep = step > 0.0 ? 1.0 / step : 0.0;
    // The formula, t or x may have changed since the last block.
    AddLevel(0.0, LevelAt(static_cast<uint64_t>(counter_)));
    merger_.Flush(steps_);
    // Local copies of the state the loops update: the step buffer's writes
    // cannot alias them, so they stay in registers.
    float drawn = level_;
    ExpressionStepMerger merger = merger_;
    const float gain = drawnGain_;
    auto draw = [&](double time, float level) {
        if (level == drawn)
            return;
        merger.Add(steps_, time, (level - drawn) * gain);
        drawn = level;
    };
    double counter;
    if (program_ && !levels_.Enabled()) {
        // No level is remembered: the block's counter values go through the
        // formula in one batch first. Steps merge within a sample, as below.
        counter = EvaluateBlockLevels(frames, step, period, inverseStep);
        for (int n = 0; n < blockCount_; ++n) {
            const auto j = static_cast<size_t>(n);
            if (n > 0 && blockSamples_[j] != blockSamples_[j - 1])
                merger.Flush(steps_);
            draw(blockTimes_[j], LevelOf(blockResults_[j]));
        }
        if (blockCount_ > 0)
            merger.Flush(steps_);
    } else {
        counter = WalkCounter(
            frames, counter_, step, period,
            [&](int i, int64_t k, double start) {
                const float level = LevelAt(static_cast<uint64_t>(k));
                draw(std::min(i + (static_cast<double>(k) - start) * inverseStep, i + 0.999999), level);
            },
            [&] { merger.Flush(steps_); });
    }
    level_ = drawn;
    counter_ = counter;
    merger_ = merger;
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
