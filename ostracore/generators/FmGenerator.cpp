#include "generators/FmGenerator.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "system/Ids.h"

namespace oc {

namespace {

int RoundClamped(float value, int lo, int hi)
{
    return static_cast<int>(std::clamp(std::lround(value), static_cast<long>(lo), static_cast<long>(hi)));
}

// Triangle starting at 0, up to 1 at a quarter period, down to -1 at three
// quarters: a note starts at its own pitch and full gain swing.
float TriangleLfo(double phase)
{
    if (phase < 0.25)
        return static_cast<float>(4.0 * phase);
    if (phase < 0.75)
        return static_cast<float>(2.0 - 4.0 * phase);
    return static_cast<float>(4.0 * phase - 4.0);
}

// 2^(semitones / 12) for the vibrato's swing of at most one semitone: a
// cubic is exact to a millionth there, and much cheaper than exp2.
float VibratoFactor(float semitones)
{
    const float x = semitones * (0.69314718f / 12.0f);
    return 1.0f + x * (1.0f + x * (0.5f + x * (1.0f / 6.0f)));
}

} // namespace

FmGenerator::FmGenerator(float sampleRate) : SynthesisVoice(sampleRate)
{
    for (Operator& op : ops_) {
        op.custom = std::make_unique<OperatorWave>();
        op.custom->fill(0.0f);
        SelectWave(op);
    }
}

bool FmGenerator::SetFloat(uint32_t pid, float value)
{
    if (!std::isfinite(value))
        return SynthesisVoice::SetFloat(pid, value);
    switch (pid) {
    case id::PARAM_FM_NUM_OPS: numOperators_ = RoundClamped(value, 2, kMaxOperators); return true;
    case id::PARAM_FM_OP_INDEX: selected_ = RoundClamped(value, 0, kMaxOperators - 1); return true;
    case id::PARAM_FM_LFO_FREQ: lfoFrequency_ = std::clamp(value, 0.0f, 100.0f); return true;
    case id::PARAM_FM_CLIP_MODE: {
        const int mode = RoundClamped(value, 0, 2);
        clipMode_ = static_cast<ClipMode>(mode);
        return true;
    }
    case id::PARAM_FM_LOW_PASS_FREQ:
        filtersDirty_ |= value != lowPassFrequency_;
        lowPassFrequency_ = value;
        return true;
    case id::PARAM_FM_HIGH_PASS_FREQ:
        filtersDirty_ |= value != highPassFrequency_;
        highPassFrequency_ = value;
        return true;
    default:
        if (SetOperatorFloat(ops_[static_cast<size_t>(selected_)], pid, value))
            return true;
        return SynthesisVoice::SetFloat(pid, value);
    }
}

bool FmGenerator::SetOperatorFloat(Operator& op, uint32_t pid, float value)
{
    switch (pid) {
    case id::PARAM_FM_OP_OUTPUT_MASK:
        op.outputMask = static_cast<uint32_t>(RoundClamped(value, 0, (1 << kMaxOperators) - 1));
        return true;
    case id::PARAM_FM_OP_GAIN: op.gain = std::max(value, 0.0f); return true;
    case id::PARAM_FM_OP_OCTAVE: op.octave = RoundClamped(value, -4, 4); break;
    case id::PARAM_FM_OP_SEMI: op.semitones = RoundClamped(value, -6, 6); break;
    case id::PARAM_FM_OP_CENT: op.cents = std::clamp(value, -1.0f, 1.0f); break;
    case id::PARAM_FM_OP_FEEDBACK: op.feedback = std::clamp(value, 0.0f, 4.0f); return true;
    case id::PARAM_FM_OP_TREMOLO: op.tremolo = std::clamp(value, 0.0f, 1.0f); return true;
    case id::PARAM_FM_OP_VIBRATO: op.vibrato = std::clamp(value, 0.0f, 1.0f); return true;
    case id::PARAM_FM_OP_CURVE_PRESET:
        op.preset = RoundClamped(value, 0, kCustomCurvePreset);
        SelectWave(op);
        return true;
    default: return false;
    }
    // Cents are a fraction of a semitone.
    op.ratio = std::exp2(op.octave + (op.semitones + static_cast<double>(op.cents)) / 12.0);
    return true;
}

bool FmGenerator::SetPointer(uint32_t pid, const void* data)
{
    if (pid != id::PARAM_FM_OP_CUSTOM_CURVE)
        return SynthesisVoice::SetPointer(pid, data);
    // The caller's buffer lives only for this call: decode it now.
    Operator& op = ops_[static_cast<size_t>(selected_)];
    DecodeCustomCurve(static_cast<const float*>(data), *op.custom);
    return true;
}

void FmGenerator::SelectWave(Operator& op)
{
    op.wave = op.preset == kCustomCurvePreset ? op.custom.get() : &PresetOperatorWave(op.preset);
}

void FmGenerator::UpdateFilters()
{
    // A low-pass at or near half the sample rate would do nothing but warp.
    lowPassOn_ = lowPassFrequency_ < 0.45f * sampleRate_;
    if (lowPassOn_)
        lowPass_.Configure(TwoPoleFilter::Kind::LowPass, std::max(lowPassFrequency_, 10.0f), sampleRate_);
    highPass_.Configure(TwoPoleFilter::Kind::HighPass, std::clamp(highPassFrequency_, 2.0f, 100.0f), sampleRate_);
    filtersDirty_ = false;
}

void FmGenerator::BeginFrame(int frames)
{
    for (Operator& op : ops_) {
        op.gainRamp.End();
        op.gainRamp.Begin(op.gain, frames);
    }
}

float FmGenerator::RenderSample(double increment, float lfo)
{
    constexpr double kPeriod = 4294967296.0; // phase units per period
    constexpr float kPeriodF = 4294967296.0f;
    std::array<float, kMaxOperators> modulation = lateModulation_;
    lateModulation_.fill(0.0f);
    const float tremoloShape = 0.5f + 0.5f * lfo;
    float sum = 0.0f;
    for (int j = 0; j < numOperators_; ++j) {
        Operator& op = ops_[static_cast<size_t>(j)];
        // Modulation index: a full-scale modulator swings the phase by 8 pi,
        // feedback by its amount times pi times the mean of the last two
        // outputs; both expressed here in periods.
        float offset = 4.0f * modulation[static_cast<size_t>(j)];
        if (op.feedback > 0.0f)
            offset += 0.25f * op.feedback * (op.output + op.previousOutput);
        const auto shift = static_cast<uint32_t>(static_cast<int64_t>(offset * kPeriodF));
        const float value = LookupOperatorWave(*op.wave, op.phase + shift);
        const float gain = op.gainRamp.Next() * (1.0f - op.tremolo * tremoloShape);
        op.previousOutput = op.output;
        op.output = value * gain;

        double step = increment * op.ratio;
        if (op.vibrato > 0.0f)
            step *= VibratoFactor(op.vibrato * lfo);
        op.phase += static_cast<uint32_t>(static_cast<int64_t>(step * kPeriod));

        if (op.outputMask == 0) {
            sum += clipMode_ == ClipMode::EachCarrier ? std::clamp(op.output, -1.0f, 1.0f) : op.output;
            continue;
        }
        const uint32_t targets = op.outputMask & ((1u << numOperators_) - 1);
        for (uint32_t m = targets >> (j + 1) << (j + 1); m != 0; m &= m - 1)
            modulation[static_cast<size_t>(std::countr_zero(m))] += op.output;
        for (uint32_t m = targets & ((2u << j) - 1); m != 0; m &= m - 1)
            lateModulation_[static_cast<size_t>(std::countr_zero(m))] += op.output;
    }
    if (clipMode_ == ClipMode::FinalResult)
        sum = std::clamp(sum, -1.0f, 1.0f);
    return sum;
}

int FmGenerator::Synthesize(float* left, float* /*right*/, int n)
{
    if (filtersDirty_)
        UpdateFilters();
    const double increment = static_cast<double>(frequency_) / sampleRate_;
    const double lfoIncrement = static_cast<double>(lfoFrequency_) / sampleRate_;
    for (int i = 0; i < n; ++i) {
        const float lfo = TriangleLfo(lfoPhase_);
        lfoPhase_ += lfoIncrement;
        lfoPhase_ -= std::floor(lfoPhase_);
        float y = RenderSample(increment, lfo);
        if (lowPassOn_)
            y = lowPass_.Process(y);
        left[i] = highPass_.Process(y);
    }
    return 1;
}

} // namespace oc
