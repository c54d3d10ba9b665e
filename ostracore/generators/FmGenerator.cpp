#include "generators/FmGenerator.h"

#include <algorithm>
#include <cmath>

#include "generators/FmCurveCache.h"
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
        op.custom = DecodedCustomCurve(nullptr);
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
    // The caller's buffer lives only for this call: the cache copies it.
    Operator& op = ops_[static_cast<size_t>(selected_)];
    op.custom = DecodedCustomCurve(static_cast<const float*>(data));
    SelectWave(op);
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

template <int N, bool kLateRoutes, bool kFeedback>
void FmGenerator::RenderBlock(float* out, int n, double increment, double lfoIncrement)
{
    constexpr double kPeriod = 4294967296.0; // phase units per period
    constexpr float kPeriodF = 4294967296.0f;
    constexpr uint32_t kPlayed = (1u << N) - 1;
    // Routing stays fixed across the block: work it out once. Modulation of
    // a later operator arrives in the same sample; of itself or an earlier
    // one, one sample late. The branches on routes always go the same way
    // within a block, so they cost nothing on the chain from one operator to
    // the next.
    bool early[N][N] = {}, late[N][N] = {};
    bool carrier[N] = {};
    for (int j = 0; j < N; ++j) {
        const uint32_t targets = ops_[static_cast<size_t>(j)].outputMask & kPlayed;
        carrier[j] = ops_[static_cast<size_t>(j)].outputMask == 0;
        for (int k = 0; k < N; ++k)
            (k > j ? early : late)[j][k] = ((targets >> k) & 1u) != 0;
    }

    // Everything that does not depend on the operators' outputs (LFO, phase
    // steps with vibrato, gains with tremolo) is worked out for the whole
    // block first, leaving the sample loop only the chain of modulation.
    bool usesLfo = false;
    for (int j = 0; j < N; ++j)
        usesLfo |= ops_[static_cast<size_t>(j)].vibrato > 0.0f || ops_[static_cast<size_t>(j)].tremolo > 0.0f;
    float lfo[kBlock];
    for (int i = 0; i < n; ++i) {
        if (usesLfo)
            lfo[i] = TriangleLfo(lfoPhase_);
        lfoPhase_ += lfoIncrement;
        if (lfoPhase_ >= 1.0)
            lfoPhase_ -= 1.0;
    }
    // Modulation is summed in phase units: a full-scale modulator swings the
    // phase by 8 pi, four periods. Scaling by powers of two is exact, so this
    // gives the same phase offsets as summing first and scaling after.
    constexpr float kUnitsPerModulation = 4.0f * kPeriodF;
    uint32_t steps[N][kBlock];
    float gains[N][kBlock], modulationGains[N][kBlock];
    for (int j = 0; j < N; ++j) {
        Operator& op = ops_[static_cast<size_t>(j)];
        const double step = increment * op.ratio;
        if (op.vibrato > 0.0f) {
            for (int i = 0; i < n; ++i) {
                const double s = step * VibratoFactor(op.vibrato * lfo[i]);
                steps[j][i] = static_cast<uint32_t>(static_cast<int64_t>(s * kPeriod));
            }
        } else {
            const auto fixed = static_cast<uint32_t>(static_cast<int64_t>(step * kPeriod));
            std::fill(steps[j], steps[j] + n, fixed);
        }
        if (op.tremolo > 0.0f) {
            for (int i = 0; i < n; ++i)
                gains[j][i] = op.gainRamp.Next() * (1.0f - op.tremolo * (0.5f + 0.5f * lfo[i]));
        } else {
            for (int i = 0; i < n; ++i)
                gains[j][i] = op.gainRamp.Next();
        }
        for (int i = 0; i < n; ++i)
            modulationGains[j][i] = gains[j][i] * kUnitsPerModulation;
    }

    // Working copies, so that writes to `out` cannot force reloads.
    uint32_t phase[N];
    float output[N], previous[N], feedbackUnits[N];
    const OperatorWave* wave[N];
    for (int j = 0; j < N; ++j) {
        const Operator& op = ops_[static_cast<size_t>(j)];
        phase[j] = op.phase;
        output[j] = op.output;
        previous[j] = op.previousOutput;
        // Feedback swings the phase by its amount times pi times the mean of
        // the last two outputs: a quarter period per unit of their sum.
        feedbackUnits[j] = 0.25f * op.feedback * kPeriodF;
        wave[j] = op.wave;
    }
    float nextLate[N];
    for (int k = 0; k < N; ++k)
        nextLate[k] = lateModulation_[static_cast<size_t>(k)];
    const bool clipEach = clipMode_ == ClipMode::EachCarrier;
    const bool clipFinal = clipMode_ == ClipMode::FinalResult;
    // The output filters run inside the same loop: their recursions then
    // overlap the operators' instead of waiting for the block to finish.
    const bool lowPassOn = lowPassOn_;
    TwoPoleFilter lowPass = lowPass_, highPass = highPass_;
    for (int i = 0; i < n; ++i) {
        float modulation[N];
#pragma GCC unroll 4
        for (int k = 0; k < N; ++k) {
            modulation[k] = nextLate[k];
            nextLate[k] = 0.0f;
        }
        float sum = 0.0f;
#pragma GCC unroll 4
        for (int j = 0; j < N; ++j) {
            // Without feedback the term is left out rather than multiplied
            // by zero: it would chain every sample to the one before. Nothing
            // reaches the first operator in the same sample, so without late
            // routes its modulation is exactly 0 and needs no add either.
            float units;
            if constexpr (kFeedback) {
                units = feedbackUnits[j] * (output[j] + previous[j]);
                if (kLateRoutes || j > 0)
                    units += modulation[j];
            } else {
                units = modulation[j];
            }
            const auto shift = static_cast<uint32_t>(static_cast<int64_t>(units));
            const float value = LookupOperatorWave(*wave[j], phase[j] + shift);
            previous[j] = output[j];
            output[j] = value * gains[j][i];
            // The same product scaled to phase units, computed alongside so
            // the next operator need not wait for a second multiply.
            const float routed = value * modulationGains[j][i];
            phase[j] += steps[j][i];
            if (carrier[j])
                sum += clipEach ? std::clamp(output[j], -1.0f, 1.0f) : output[j];
#pragma GCC unroll 4
            for (int k = j + 1; k < N; ++k)
                if (early[j][k])
                    modulation[k] += routed;
            if constexpr (kLateRoutes) {
#pragma GCC unroll 4
                for (int k = 0; k <= j; ++k)
                    if (late[j][k])
                        nextLate[k] += routed;
            }
        }
        float result = clipFinal ? std::clamp(sum, -1.0f, 1.0f) : sum;
        if (lowPassOn)
            result = lowPass.Step(result);
        out[i] = highPass.Step(result);
    }
    if (lowPassOn) {
        lowPass.EndBlock();
        lowPass_ = lowPass;
    }
    highPass.EndBlock();
    highPass_ = highPass;
    for (int k = 0; k < N; ++k)
        lateModulation_[static_cast<size_t>(k)] = nextLate[k];
    for (int j = 0; j < N; ++j) {
        Operator& op = ops_[static_cast<size_t>(j)];
        op.phase = phase[j];
        op.output = output[j];
        op.previousOutput = previous[j];
    }
}

template <bool kFeedback>
void FmGenerator::RenderBlockFor(float* out, int n, double increment, double lfoIncrement, bool lateRoutes)
{
    switch (numOperators_ * 2 + (lateRoutes ? 1 : 0)) {
    case 4: RenderBlock<2, false, kFeedback>(out, n, increment, lfoIncrement); break;
    case 5: RenderBlock<2, true, kFeedback>(out, n, increment, lfoIncrement); break;
    case 6: RenderBlock<3, false, kFeedback>(out, n, increment, lfoIncrement); break;
    case 7: RenderBlock<3, true, kFeedback>(out, n, increment, lfoIncrement); break;
    case 8: RenderBlock<4, false, kFeedback>(out, n, increment, lfoIncrement); break;
    default: RenderBlock<4, true, kFeedback>(out, n, increment, lfoIncrement); break;
    }
}

int FmGenerator::Synthesize(float* left, float* /*right*/, int n)
{
    if (filtersDirty_)
        UpdateFilters();
    const double increment = static_cast<double>(frequency_) / sampleRate_;
    const double lfoIncrement = static_cast<double>(lfoFrequency_) / sampleRate_;
    // Routes back to the same or an earlier operator are rare: blocks
    // without them skip that bookkeeping.
    bool lateRoutes = std::any_of(lateModulation_.begin(), lateModulation_.end(), [](float m) { return m != 0.0f; });
    for (int j = 0; j < numOperators_; ++j)
        lateRoutes |= (ops_[static_cast<size_t>(j)].outputMask & ((2u << j) - 1)) != 0;
    bool feedback = false;
    for (int j = 0; j < numOperators_; ++j)
        feedback |= ops_[static_cast<size_t>(j)].feedback != 0.0f;
    if (feedback)
        RenderBlockFor<true>(left, n, increment, lfoIncrement, lateRoutes);
    else
        RenderBlockFor<false>(left, n, increment, lfoIncrement, lateRoutes);
    return 1;
}

} // namespace oc
