#include "generators/FmGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <emmintrin.h>

#include "dsp/ProcessorVariants.h"
#include "dsp/QuadTranspose.h"
#include "dsp/TwoPoleFilterPair.h"
#include "generators/FmCurveCache.h"
#include "system/Ids.h"

namespace oc {

namespace {

// The engine sends level times envelope, at most 1. A gain is held far above
// that but low enough that the phase units of every modulator and feedback
// (2^34 per unit of output) stay within the 64-bit conversion of a phase
// offset: a larger one was undefined there.
constexpr float kMaxOperatorGain = 65536.0f;

// An operator index sent as the whole number it is (0 to 3, or -0), or -1.
// The processor's truncation gives the index itself, and for anything out
// of range or not a number a value outside 0..3; converted back, it equals
// the value only when the value was whole.
inline int WholeOperatorIndex(float value)
{
    const int whole = _mm_cvtt_ss2si(_mm_set_ss(value));
    return static_cast<unsigned>(whole) < FmGenerator::kMaxOperators && static_cast<float>(whole) == value ? whole
                                                                                                           : -1;
}

// A gain from +0 to the largest, which is kept as it is. The bits of a
// float with its sign clear order as its values, so one unsigned comparison
// asks both bounds; -0, negatives and not-a-number (all above) go to the
// clamp, which keeps -0 as it is too.
inline bool InGainRange(float value)
{
    uint32_t bits = 0, largest = 0;
    std::memcpy(&bits, &value, sizeof bits);
    std::memcpy(&largest, &kMaxOperatorGain, sizeof largest);
    return bits <= largest;
}

// Kept inline: it sits on the path of every parameter the engine sends.
[[gnu::always_inline]] inline int RoundClamped(float value, int lo, int hi)
{
    // The engine sends operator indices and counts many times a frame, as
    // whole numbers in range: those need no call to the rounding routine.
    if (value >= static_cast<float>(lo) && value <= static_cast<float>(hi)) {
        const int whole = static_cast<int>(value);
        if (static_cast<float>(whole) == value)
            return whole;
    }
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

inline double WrappedLfoPhase(double phase)
{
    return phase >= 1.0 ? phase - 1.0 : phase;
}

// The phase after n steps, each as WrappedLfoPhase(phase + increment). In a
// block whose steps stay well below 1 (most blocks: a period is at least 480
// samples) none wraps, and the same sums are made without the checks.
inline void AdvanceUnusedLfo(double& phase, double increment, int n)
{
    if (phase + n * increment < 0.999) {
#pragma GCC unroll 8
        for (int i = 0; i < n; ++i)
            phase += increment;
        return;
    }
#pragma GCC unroll 4
    for (int i = 0; i < n; ++i)
        phase = WrappedLfoPhase(phase + increment);
}

// 2^(semitones / 12) for the vibrato's swing of at most one semitone: a
// cubic is exact to a millionth there, and much cheaper than exp2.
template <typename T>
T VibratoFactor(T semitones)
{
    const T x = semitones * (0.69314718f / 12.0f);
    return 1.0f + x * (1.0f + x * (0.5f + x * (1.0f / 6.0f)));
}

// factors[i] = VibratoFactor(depth * lfo[i]), four at a time with the same
// operations in each lane; returns the largest.
inline float VibratoFactors(float depth, const float* lfo, float* factors, int n)
{
    OperatorQuad largest = {0.0f, 0.0f, 0.0f, 0.0f};
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        OperatorQuad x;
        std::memcpy(&x, lfo + i, sizeof x);
        const OperatorQuad factor = VibratoFactor<OperatorQuad>(depth * x);
        std::memcpy(factors + i, &factor, sizeof factor);
        largest = largest < factor ? factor : largest;
    }
    float result = std::max(std::max(largest[0], largest[1]), std::max(largest[2], largest[3]));
    for (; i < n; ++i) {
        factors[i] = VibratoFactor(depth * lfo[i]);
        result = std::max(result, factors[i]);
    }
    return result;
}

} // namespace

FmGenerator::FmGenerator(float sampleRate, FmCurveCache* curves) : SynthesisVoice(sampleRate), curves_(curves)
{
    for (Operator& op : ops_)
        SelectWave(op);
}

FmCurveCache& FmGenerator::Curves()
{
    // Room for every operator's curve and the one replacing it.
    if (!curves_) {
        ownCurves_ = std::make_unique<FmCurveCache>(kMaxOperators + 1);
        curves_ = ownCurves_.get();
    }
    return *curves_;
}

bool FmGenerator::SetFloat(uint32_t pid, float value)
{
    // The engine sends every operator's index and gain at each update, the
    // index twice as often: both are answered here, in a body small enough
    // to need no saved registers, before the search through every other
    // identifier.
    if (pid == id::PARAM_FM_OP_INDEX) {
        if (const int whole = WholeOperatorIndex(value); whole >= 0) {
            selected_ = whole;
            return true;
        }
    } else if (pid == id::PARAM_FM_OP_GAIN) {
        if (InGainRange(value)) {
            ops_[static_cast<size_t>(selected_)].gain = value;
            return true;
        }
    }
    return SetAnyFloat(pid, value);
}

bool FmGenerator::SetAnyFloat(uint32_t pid, float value)
{
    if (!std::isfinite(value))
        return SynthesisVoice::SetFloat(pid, value);
    switch (pid) {
    case id::PARAM_FM_NUM_OPS:
        numOperators_ = RoundClamped(value, 2, kMaxOperators);
        shapeDirty_ = true;
        return true;
    case id::PARAM_FM_OP_INDEX: selected_ = RoundClamped(value, 0, kMaxOperators - 1); return true;
    case id::PARAM_FM_LFO_FREQ: lfoFrequency_ = std::clamp(value, 0.0f, 100.0f); return true;
    case id::PARAM_FM_CLIP_MODE: {
        const auto mode = static_cast<ClipMode>(RoundClamped(value, 0, 2));
        output_.clipEach = mode == ClipMode::EachCarrier;
        output_.clipFinal = mode == ClipMode::FinalResult;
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
        shapeDirty_ = true;
        return true;
    case id::PARAM_FM_OP_GAIN: op.gain = std::clamp(value, 0.0f, kMaxOperatorGain); return true;
    // Envelopes and automation send the pitch values at every update:
    // an unchanged one leaves the ratio as it is.
    case id::PARAM_FM_OP_OCTAVE: {
        const int octave = RoundClamped(value, -4, 4);
        if (octave == op.octave)
            return true;
        op.octave = octave;
        break;
    }
    case id::PARAM_FM_OP_SEMI: {
        const int semitones = RoundClamped(value, -6, 6);
        if (semitones == op.semitones)
            return true;
        op.semitones = semitones;
        break;
    }
    case id::PARAM_FM_OP_CENT: {
        const float cents = std::clamp(value, -1.0f, 1.0f);
        if (cents == op.cents)
            return true;
        op.cents = cents;
        break;
    }
    case id::PARAM_FM_OP_FEEDBACK:
        op.feedback = std::clamp(value, 0.0f, 4.0f);
        shapeDirty_ = true;
        return true;
    case id::PARAM_FM_OP_TREMOLO:
        op.tremolo = std::clamp(value, 0.0f, 1.0f);
        shapeDirty_ = true;
        return true;
    case id::PARAM_FM_OP_VIBRATO:
        op.vibrato = std::clamp(value, 0.0f, 1.0f);
        shapeDirty_ = true;
        return true;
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
    op.custom = Curves().Acquire(static_cast<const float*>(data));
    SelectWave(op);
    return true;
}

void FmGenerator::SelectWave(Operator& op)
{
    const bool custom = op.preset == kCustomCurvePreset;
    op.steps = custom ? &op.custom.Steps() : &PresetOperatorSteps(op.preset);
}

void FmGenerator::UpdateFilters()
{
    // A low-pass at or near half the sample rate would do nothing but warp.
    output_.lowPassOn = lowPassFrequency_ < 0.45f * sampleRate_;
    if (output_.lowPassOn)
        output_.lowPass.Configure(TwoPoleFilter::Kind::LowPass, std::max(lowPassFrequency_, 10.0f), sampleRate_);
    output_.highPass.Configure(TwoPoleFilter::Kind::HighPass, std::clamp(highPassFrequency_, 2.0f, 100.0f), sampleRate_);
    filtersDirty_ = false;
}

void FmGenerator::UpdateShape()
{
    const uint32_t played = (1u << numOperators_) - 1;
    shape_ = {};
    for (int j = 0; j < numOperators_; ++j) {
        const Operator& op = ops_[static_cast<size_t>(j)];
        const uint32_t targets = op.outputMask & played, upToSelf = (2u << j) - 1;
        shape_.early[static_cast<size_t>(j)] = targets & ~upToSelf;
        shape_.late[static_cast<size_t>(j)] = targets & upToSelf;
        shape_.carriers |= op.outputMask == 0 ? 1u << j : 0u;
        shape_.lateRoutes |= (op.outputMask & upToSelf) != 0;
        shape_.feedback |= op.feedback != 0.0f;
        shape_.usesLfo |= op.vibrato > 0.0f || op.tremolo > 0.0f;
    }
    shapeDirty_ = false;
}

void FmGenerator::BeginFrame(int frames)
{
    for (Operator& op : ops_) {
        op.gainRamp.End();
        op.gainRamp.Begin(op.gain, frames);
    }
}

namespace {

constexpr int kFrames = SynthesisVoice::kBlock;

// Which operators feed which, fixed across a block: bit k of early[j] (k
// after j) or late[j] (k at or before j) when operator j modulates operator
// k. Modulation of a later operator arrives in the same sample; of itself or
// an earlier one, one sample late.
template <int N>
struct Routing {
    uint32_t early[N], late[N];
    uint32_t carriers;

    bool Early(int j, int k) const { return ((early[j] >> k) & 1u) != 0; }
    bool Late(int j, int k) const { return ((late[j] >> k) & 1u) != 0; }
    bool Carrier(int j) const { return ((carriers >> j) & 1u) != 0; }
};

// Everything that does not depend on the operators' outputs, worked out for
// the whole block before the chain of modulation runs.
template <int N>
struct BlockInputs {
    uint32_t steps[N][kFrames];
    float gains[N][kFrames];
    // Operators without vibrato take the same step every sample.
    bool steady[N];
    // Every phase offset a modulator gives lies below 2^54 units.
    bool modulationNear;
};

// A steady operator after the first has only steps[j][0] written at first:
// the blocks that run the later operators in lanes take their phases from
// it alone. The paths that step every operator sample by sample fill the
// rest first.
template <int N>
void FillSteadySteps(BlockInputs<N>& in, int n)
{
    for (int j = 1; j < N; ++j)
        if (in.steady[j])
            std::fill(in.steps[j] + 1, in.steps[j] + n, in.steps[j][0]);
}

// Modulation is summed in phase units: a full-scale modulator swings the
// phase by 8 pi, four periods. Scaling by a power of two is exact (the gains
// are bounded, so no product overflows), so an output scaled after its gain
// equals the value scaled by the scaled gain.
constexpr float kUnitsPerModulation = 4.0f * 4294967296.0f;

// One operator's running values during a block.
struct Lane {
    uint32_t phase = 0;
    float output = 0.0f, previous = 0.0f;
    // Feedback swings the phase by its amount times pi times the mean of the
    // last two outputs: a quarter period per unit of their sum.
    float feedbackUnits = 0.0f;
    const OperatorWaveSteps* steps = nullptr;

    float Feedback() const { return feedbackUnits * (output + previous); }
    // A phase offset cut to whole units, modulo 2^32.
    static uint32_t WholeUnits(float units) { return static_cast<uint32_t>(static_cast<int64_t>(units)); }
    // One sample at a phase offset of `units`; returns the output scaled
    // for the operators it modulates.
    float Step(float units, float gain, uint32_t step)
    {
        const float value = LookupOperatorWave(*steps, phase + WholeUnits(units));
        previous = output;
        output = value * gain;
        phase += step;
        return output * kUnitsPerModulation;
    }
};

using OutputStage = FmOutputStage;

// The first operator of a block without late routes: nothing modulates it
// but its own feedback. Only its output is kept: what it routes is that
// output scaled, worked out where it is used, off the feedback chain.
//
// With feedback, each sample's table entry follows from the sample before,
// so a load that misses the cache holds up the whole chain, and the table
// is as large as the cache. Where asked to, each sample then asks for the
// next one's entry ahead, guessed from the offset's last two values carried
// on in a straight line: the offset moves smoothly, so the guess mostly
// lands on the right line. The request comes after the sample's own load,
// which thus keeps its place on the chain. The guess only warms the cache;
// the samples are the same whatever it is.
template <bool kSelfFeedback>
struct LeadOperator {
    Lane& lane;
    const float* gains;
    const uint32_t* steps;
    bool fetchAhead = false;
    uint32_t lastShift = kSelfFeedback ? Lane::WholeUnits(lane.Feedback()) : 0u;

    void Step(int i, float& output)
    {
        const float units = kSelfFeedback ? lane.Feedback() : 0.0f;
        lane.Step(units, gains[i], steps[i]);
        if constexpr (kSelfFeedback) {
            const uint32_t shift = Lane::WholeUnits(units);
            if (fetchAhead)
                PrefetchOperatorWave(*lane.steps, lane.phase + 2 * shift - lastShift);
            lastShift = shift;
        }
        output = lane.output;
    }
};

// Operator j's part of sample i: its step with the modulation that reached
// it, its share of the carrier sum and its modulation of later operators.
// Returns its output scaled for the operators it modulates.
template <int N, bool kFeedback>
inline float OperatorInSample(int j, int i, Lane& lane, const Routing<N>& routing, const BlockInputs<N>& in,
                              const OutputStage& stage, float (&modulation)[N], float& sum)
{
    const float units = kFeedback ? lane.Feedback() + modulation[j] : modulation[j];
    const float routed = lane.Step(units, in.gains[j][i], in.steps[j][i]);
    if (routing.Carrier(j))
        sum += stage.Carrier(lane.output);
#pragma GCC unroll 4
    for (int k = j + 1; k < N; ++k)
        if (routing.Early(j, k))
            modulation[k] += routed;
    return routed;
}

// Blocks in which every modulation reaches a later operator. The first
// operator runs a few samples ahead of the others: its own feedback is the
// longest chain from one sample to the next, and with the lead the later
// operators and the output filters of earlier samples overlap it instead of
// waiting on it. Each sample's sums are added in the same order as when
// every operator runs in turn, so the result is the same. Feedback on a
// later operator is rare; without it, no later operator carries anything
// but its phase from one sample to the next.
template <int N, bool kLeadFeedback, bool kLaterFeedback>
void RenderWithLead(float* out, int n, const Routing<N>& routing, const BlockInputs<N>& in, Lane (&lanes)[N],
                    OutputStage& outputStage)
{
    constexpr int kLead = 4;
    float leadOutput[kFrames];
    // Local copies, which the stores to `out` cannot alias: the operators'
    // and filters' states then stay in registers.
    Lane local[N];
    std::copy(lanes, lanes + N, local);
    OutputStage stage = outputStage;
    LeadOperator<kLeadFeedback> lead{local[0], in.gains[0], in.steps[0]};
    auto rest = [&](int i) {
        float modulation[N];
        float sum = 0.0f;
        if (routing.Carrier(0))
            sum += stage.Carrier(leadOutput[i]);
#pragma GCC unroll 4
        for (int k = 1; k < N; ++k)
            modulation[k] = routing.Early(0, k) ? 0.0f + leadOutput[i] * kUnitsPerModulation : 0.0f;
#pragma GCC unroll 4
        for (int j = 1; j < N; ++j)
            OperatorInSample<N, kLaterFeedback>(j, i, local[j], routing, in, stage, modulation, sum);
        out[i] = stage.Finish(sum);
    };
    const int ahead = std::min(kLead, n);
    for (int i = 0; i < ahead; ++i)
        lead.Step(i, leadOutput[i]);
    for (int i = ahead; i < n; ++i) {
        lead.Step(i, leadOutput[i]);
        rest(i - ahead);
    }
    for (int i = n - ahead; i < n; ++i)
        rest(i);
    std::copy(local, local + N, lanes);
    outputStage = stage;
}

template <typename Quad, typename T>
inline Quad LoadQuad(const T* from)
{
    Quad v;
    std::memcpy(&v, from, sizeof v);
    return v;
}

// phases[i] = the phase before step i; returns the phase after the last
// step. Four lanes at a time: a running sum within the four, then the carry
// of the ones before (whole numbers modulo 2^32, so any order gives the same).
inline uint32_t PhasesBeforeEachStep(uint32_t phase, const uint32_t* steps, uint32_t* phases, int n)
{
    const PhaseQuad zero = {0, 0, 0, 0};
    using Lanes = int32_t __attribute__((vector_size(4 * sizeof(int32_t))));
    PhaseQuad carry = {phase, phase, phase, phase};
    for (int i = 0; i < n; i += 4) {
        // Exclusive running sum: lane l holds steps 0..l-1 of the four.
        const PhaseQuad v = LoadQuad<PhaseQuad>(steps + i);
        PhaseQuad sum = __builtin_shuffle(zero, v, Lanes{0, 4, 5, 6});
        sum += __builtin_shuffle(zero, sum, Lanes{0, 4, 5, 6});
        sum += __builtin_shuffle(zero, sum, Lanes{0, 1, 4, 5});
        sum += carry;
        std::memcpy(phases + i, &sum, sizeof sum);
        // The last lane's phase after its step, in every lane: kept in the
        // vector instead of a round trip through a scalar register.
        carry = __builtin_shuffle(sum + v, Lanes{3, 3, 3, 3});
    }
    return carry[0];
}

// As PhasesBeforeEachStep where every step is `step`: the phase before step
// i is the first phase plus i steps, the same whole number modulo 2^32.
inline uint32_t PhasesBeforeSteadySteps(uint32_t phase, uint32_t step, uint32_t* phases, int n)
{
    PhaseQuad before = PhaseQuad{phase, phase, phase, phase} + PhaseQuad{0, 1, 2, 3} * step;
    const uint32_t four = 4 * step;
    // A block of 32 is eight stores and adds: unrolled, the loop's own
    // count and test do not outnumber them.
#pragma GCC unroll 8
    for (int i = 0; i < n; i += 4) {
        std::memcpy(phases + i, &before, sizeof before);
        before += four;
    }
    return phase + static_cast<uint32_t>(n) * step;
}

// Four samples in double, as the output filters take them.
using DoubleQuad = double __attribute__((vector_size(4 * sizeof(double))));

// The clip, four samples at a time, with std::clamp's comparisons: minps
// and maxps give their second operand unless the first is strictly less or
// greater, so NaN and signed zeros come out as std::clamp gives them.
inline OperatorQuad ClampedToFullScale(OperatorQuad x)
{
    const __m128 low = _mm_set1_ps(-1.0f), high = _mm_set1_ps(1.0f);
    return _mm_max_ps(low, _mm_min_ps(high, x));
}

// As RenderWithLead without feedback on the later operators, which then
// depend on nothing from their own earlier samples but their phase: each
// runs four samples side by side while the first operator's feedback chain
// works out the next four. Each lane's sums are those of the one-sample
// path, in the same order, so the samples are the same bit for bit. Where
// AVX2 is there, its build (no fused multiply-add) is picked at run time.
// Built apart for blocks whose modulation is known to stay near (most), so
// that their quads wrap each offset the short way without asking.
template <int N, bool kLeadFeedback, bool kModulationNear>
OC_PROCESSOR_VARIANTS void
RenderWithFollowersInLanes(float* out, int n, const Routing<N>& routing, const BlockInputs<N>& in, Lane (&lanes)[N],
                           OutputStage& outputStage)
{
    constexpr int kLanes = 4;
    alignas(16) float leadOutput[kFrames];
    alignas(16) uint32_t phases[N][kFrames];
    alignas(16) float outputs[N][kFrames];
    Lane local[N];
    std::copy(lanes, lanes + N, local);
    // The stage's flags and, without the low-pass, its high-pass in locals;
    // with it, the pair below holds both filters.
    const bool clipEach = outputStage.clipEach, clipFinal = outputStage.clipFinal,
               lowPassOn = outputStage.lowPassOn;
    TwoPoleFilter highPass = outputStage.highPass;
    for (int j = 1; j < N; ++j)
        local[j].phase = in.steady[j] ? PhasesBeforeSteadySteps(local[j].phase, in.steps[j][0], phases[j], n)
                                      : PhasesBeforeEachStep(local[j].phase, in.steps[j], phases[j], n);
    LeadOperator<kLeadFeedback> lead{local[0], in.gains[0], in.steps[0]};
    // The first operator's chain sets the pace where the later operators
    // modulate none of each other. Where they do, their chain through each
    // quad is as long, and fetching ahead costs more than it saves.
    lead.fetchAhead = true;
    for (int j = 1; j < N; ++j)
        lead.fetchAhead &= routing.early[j] == 0;
    // With the low-pass on, both output filters share one vector, the
    // high-pass a sample behind.
    TwoPoleFilterPair filters(outputStage.lowPass, outputStage.highPass);
    auto followers = [&](int i) __attribute__((always_inline)) {
        OperatorQuad sum = {0.0f, 0.0f, 0.0f, 0.0f};
        const auto carried = LoadQuad<OperatorQuad>(leadOutput + i);
        const OperatorQuad routedByLead = carried * kUnitsPerModulation;
        if (routing.Carrier(0))
            sum += clipEach ? ClampedToFullScale(carried) : carried;
        OperatorQuad modulation[N];
#pragma GCC unroll 4
        for (int k = 1; k < N; ++k)
            modulation[k] = routing.Early(0, k) ? 0.0f + routedByLead : OperatorQuad{};
#pragma GCC unroll 4
        for (int j = 1; j < N; ++j) {
            const PhaseQuad offset =
                kModulationNear ? WrappedNearPhaseUnits(modulation[j]) : WrappedPhaseUnits(modulation[j]);
            const PhaseQuad phase = LoadQuad<PhaseQuad>(phases[j] + i) + offset;
            const OperatorQuad value = LookupOperatorWave(*local[j].steps, phase);
            const OperatorQuad output = value * LoadQuad<OperatorQuad>(in.gains[j] + i);
            std::memcpy(outputs[j] + i, &output, sizeof output);
            const OperatorQuad routed = output * kUnitsPerModulation;
            if (routing.Carrier(j))
                sum += clipEach ? ClampedToFullScale(output) : output;
#pragma GCC unroll 4
            for (int k = j + 1; k < N; ++k)
                if (routing.Early(j, k))
                    modulation[k] += routed;
        }
        if (clipFinal)
            sum = ClampedToFullScale(sum);
        if (!lowPassOn) {
            for (int l = 0; l < kLanes; ++l)
                out[i + l] = highPass.Step(sum[l]);
            return;
        }
        // The four sums widened at once, as the filters take them.
        const auto wide = __builtin_convertvector(sum, DoubleQuad);
        for (int l = 0; l < kLanes; ++l) {
            if (i + l == 0)
                filters.Begin(wide[l]);
            else
                out[i + l - 1] = filters.Step(wide[l]);
        }
    };
    for (int i = 0; i < kLanes; ++i)
        lead.Step(i, leadOutput[i]);
    for (int i = kLanes; i < n; i += kLanes) {
        for (int l = 0; l < kLanes; ++l)
            lead.Step(i + l, leadOutput[i + l]);
        followers(i - kLanes);
    }
    followers(n - kLanes);
    if (lowPassOn) {
        out[n - 1] = filters.End();
        filters.StoreInto(outputStage.lowPass, outputStage.highPass);
    } else {
        outputStage.highPass = highPass;
    }
    // Field by field, each value from where it was made: a copy of the
    // local lanes in wide moves would wait for the narrow stores just made
    // into them, which the store queue cannot hand on to a wider load.
    for (int j = 0; j < N; ++j) {
        lanes[j].phase = local[j].phase;
        lanes[j].output = j == 0 ? local[0].output : outputs[j][n - 1];
        lanes[j].previous = j == 0 ? local[0].previous : outputs[j][n - 2];
    }
}

template <int N, bool kLeadFeedback>
void RenderWithFollowersInLanes(float* out, int n, const Routing<N>& routing, const BlockInputs<N>& in,
                                Lane (&lanes)[N], OutputStage& stage)
{
    if (in.modulationNear)
        RenderWithFollowersInLanes<N, kLeadFeedback, true>(out, n, routing, in, lanes, stage);
    else
        RenderWithFollowersInLanes<N, kLeadFeedback, false>(out, n, routing, in, lanes, stage);
}

template <int N>
void RenderForwardRoutes(float* out, int n, const Routing<N>& routing, BlockInputs<N>& in, Lane (&lanes)[N],
                         OutputStage& stage)
{
    const bool leadFeedback = lanes[0].feedbackUnits != 0.0f;
    bool laterFeedback = false;
    for (int j = 1; j < N; ++j)
        laterFeedback |= lanes[j].feedbackUnits != 0.0f;
    if (laterFeedback || n % 4 != 0)
        FillSteadySteps(in, n);
    if (leadFeedback && laterFeedback)
        RenderWithLead<N, true, true>(out, n, routing, in, lanes, stage);
    else if (laterFeedback)
        RenderWithLead<N, false, true>(out, n, routing, in, lanes, stage);
    else if (n % 4 != 0)
        leadFeedback ? RenderWithLead<N, true, false>(out, n, routing, in, lanes, stage)
                     : RenderWithLead<N, false, false>(out, n, routing, in, lanes, stage);
    else if (leadFeedback)
        RenderWithFollowersInLanes<N, true>(out, n, routing, in, lanes, stage);
    else
        RenderWithFollowersInLanes<N, false>(out, n, routing, in, lanes, stage);
}

// Sample by sample through every operator, for routings with modulation
// back to the same or an earlier operator, which arrives one sample late.
template <int N, bool kFeedback>
void RenderSampleMajor(float* out, int n, const Routing<N>& routing, const BlockInputs<N>& in, Lane (&lanes)[N],
                       float (&late)[N], OutputStage& outputStage)
{
    OutputStage stage = outputStage;
    Lane local[N];
    std::copy(lanes, lanes + N, local);
    float nextLate[N];
    std::copy(late, late + N, nextLate);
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
            const float routed = OperatorInSample<N, kFeedback>(j, i, local[j], routing, in, stage, modulation, sum);
#pragma GCC unroll 4
            for (int k = 0; k <= j; ++k)
                if (routing.Late(j, k))
                    nextLate[k] += routed;
        }
        out[i] = stage.Finish(sum);
    }
    std::copy(nextLate, nextLate + N, late);
    outputStage = stage;
    std::copy(local, local + N, lanes);
}

// gains[j][i] = operator j's gain at sample i: the ramp's value after i + 1
// steps. The ramps are running sums: stepped side by side in one vector,
// one lane per operator, each lane adding as one ramp alone does.
template <int N>
[[gnu::always_inline]] inline void RampedGains(GainRamp* (&ramps)[N], float (&gains)[N][kFrames], int n)
{
    bool flat = true;
    for (int j = 0; j < N; ++j)
        flat &= ramps[j]->Flat();
    if (flat) {
        // Held gains: adding a step of 0 gives the same value every time.
        for (int j = 0; j < N; ++j) {
            std::fill(gains[j], gains[j] + n, ramps[j]->Next());
        }
        return;
    }
    OperatorQuad current = {}, step = {};
    for (int j = 0; j < N; ++j) {
        current[j] = ramps[j]->Current();
        step[j] = ramps[j]->Step();
    }
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        // Four samples of every ramp, then turned into four samples of each.
        const OperatorQuad s0 = current += step, s1 = current += step, s2 = current += step, s3 = current += step;
        OperatorQuad columns[4] = {s0, s1, s2, s3};
        TransposeQuads(columns);
        for (int j = 0; j < N; ++j)
            std::memcpy(gains[j] + i, &columns[j], sizeof columns[j]);
    }
    for (; i < n; ++i) {
        current += step;
        for (int j = 0; j < N; ++j)
            gains[j][i] = current[j];
    }
    for (int j = 0; j < N; ++j)
        ramps[j]->SetCurrent(current[j]);
}

// steps[i] = the phase step at factors[i] times `step` periods, cut to a
// whole number of phase units and kept modulo 2^32. Four at a time, in
// double as one at a time, where every step lies in [0, 2^32) units (any
// pitch below the sample rate): there the 32-bit cut of x, or from 2^31 on
// that of x - 2^31 (exact) with the top bit set again, is the 64-bit cut.
// Scaling by 2^32 before or after the product with the factor gives the same
// double: the scale is a power of two. Written once for both builds of the
// block: in the AVX2 one the four doubles share one register.
inline void VibratoStepsInLanes(double units, const float* factors, uint32_t* steps, int n)
{
    using Doubles = double __attribute__((vector_size(4 * sizeof(double))));
    using Ints = int32_t __attribute__((vector_size(4 * sizeof(int32_t))));
    constexpr double kHalf = 2147483648.0;
    for (int i = 0; i < n; i += 4) {
        OperatorQuad f;
        std::memcpy(&f, factors + i, sizeof f);
        const Doubles x = units * __builtin_convertvector(f, Doubles);
        const auto high = x >= kHalf;
        const Doubles lowered = high ? x - kHalf : x;
        const PhaseQuad cut = reinterpret_cast<PhaseQuad>(__builtin_convertvector(lowered, Ints));
        // -2^31 converts to the top bit alone: cheaper than narrowing the mask.
        const Doubles minusHalf = Doubles{} - kHalf;
        const Doubles top = high ? minusHalf : Doubles{};
        const PhaseQuad tops = reinterpret_cast<PhaseQuad>(__builtin_convertvector(top, Ints));
        const PhaseQuad result = cut | tops;
        std::memcpy(steps + i, &result, sizeof result);
    }
}

// As VibratoSteps in lanes; `largest` is the largest factor.
inline void VibratoSteps(double step, const float* factors, float largest, uint32_t* steps, int n)
{
    constexpr double kPeriod = 4294967296.0;
    if (!(step >= 0.0 && step * largest * kPeriod < kPeriod) || n % 4 != 0) {
        for (int i = 0; i < n; ++i) {
            const double s = step * factors[i];
            steps[i] = static_cast<uint32_t>(static_cast<int64_t>(s * kPeriod));
        }
        return;
    }
    VibratoStepsInLanes(step * kPeriod, factors, steps, n);
}

} // namespace

template <int N, bool kLateRoutes, bool kFeedback>
[[gnu::always_inline]] inline void FmGenerator::RenderBlock(float* out, int n, double increment, double lfoIncrement)
{
    static_assert(kFrames == kBlock);
    constexpr double kPeriod = 4294967296.0; // phase units per period
    constexpr float kPeriodF = 4294967296.0f;
    Routing<N> routing;
    for (int j = 0; j < N; ++j) {
        routing.early[j] = shape_.early[static_cast<size_t>(j)];
        routing.late[j] = shape_.late[static_cast<size_t>(j)];
    }
    routing.carriers = shape_.carriers;
    const bool usesLfo = shape_.usesLfo;
    float lfo[kBlock];
    // The phase runs on while nothing uses it, so that a depth turned up
    // later finds it where it would have been.
    double lfoPhase = lfoPhase_;
    if (usesLfo) {
        for (int i = 0; i < n; ++i) {
            lfo[i] = TriangleLfo(lfoPhase);
            lfoPhase = WrappedLfoPhase(lfoPhase + lfoIncrement);
        }
    } else {
        AdvanceUnusedLfo(lfoPhase, lfoIncrement, n);
    }
    lfoPhase_ = lfoPhase;
    BlockInputs<N> in;
    in.modulationNear = ModulationNear<N>(n);
    GainRamp* ramps[N];
    for (int j = 0; j < N; ++j)
        ramps[j] = &ops_[static_cast<size_t>(j)].gainRamp;
    RampedGains<N>(ramps, in.gains, n);
    // Operators usually share one vibrato depth: its factors are computed
    // once for all of them.
    float factors[kBlock];
    float factorsDepth = 0.0f, largestFactor = 0.0f;
    double steps[N];
    for (int j = 0; j < N; ++j) {
        Operator& op = ops_[static_cast<size_t>(j)];
        const double step = increment * op.ratio;
        steps[j] = step;
        // Operators at the same ratio and depth, as in stacks that repeat a
        // ratio, take the same steps: worked out once.
        in.steady[j] = !(op.vibrato > 0.0f);
        int same = op.vibrato > 0.0f ? 0 : j;
        while (same < j && !(steps[same] == step && ops_[static_cast<size_t>(same)].vibrato == op.vibrato))
            ++same;
        if (same < j) {
            std::copy(in.steps[same], in.steps[same] + n, in.steps[j]);
        } else if (op.vibrato > 0.0f) {
            if (op.vibrato != factorsDepth) {
                largestFactor = VibratoFactors(op.vibrato, lfo, factors, n);
                factorsDepth = op.vibrato;
            }
            VibratoSteps(step, factors, largestFactor, in.steps[j], n);
        } else {
            const auto fixed = static_cast<uint32_t>(static_cast<int64_t>(step * kPeriod));
            if (j == 0)
                std::fill(in.steps[j], in.steps[j] + n, fixed);
            else
                in.steps[j][0] = fixed; // the rest as FillSteadySteps says
        }
        float* gains = in.gains[j];
        if (op.tremolo > 0.0f)
            for (int i = 0; i < n; ++i)
                gains[i] *= 1.0f - op.tremolo * (0.5f + 0.5f * lfo[i]);
    }

    Lane lanes[N];
    for (int j = 0; j < N; ++j) {
        const Operator& op = ops_[static_cast<size_t>(j)];
        lanes[j] = {op.phase, op.output, op.previousOutput, kFeedback ? 0.25f * op.feedback * kPeriodF : 0.0f,
                    op.steps};
    }
    if constexpr (kLateRoutes) {
        float late[N];
        std::copy(lateModulation_.begin(), lateModulation_.begin() + N, late);
        FillSteadySteps(in, n);
        RenderSampleMajor<N, kFeedback>(out, n, routing, in, lanes, late, output_);
        std::copy(late, late + N, lateModulation_.begin());
    } else {
        RenderForwardRoutes<N>(out, n, routing, in, lanes, output_);
        std::fill(lateModulation_.begin(), lateModulation_.begin() + N, 0.0f);
    }
    if (output_.lowPassOn)
        output_.lowPass.EndBlock();
    output_.highPass.EndBlock();
    for (int j = 0; j < N; ++j) {
        Operator& op = ops_[static_cast<size_t>(j)];
        op.phase = lanes[j].phase;
        op.output = lanes[j].output;
        op.previousOutput = lanes[j].previous;
    }
}

// Whether this block's modulation stays below 2^54 phase units, which
// WrappedNearPhaseUnits asks: preset waves lie within full scale, a ramp
// within |start| + n |step| of its start, a tremolo only lowers a gain, and
// 2^34 units per unit of output put modulators whose gains sum below 2^19
// below 2^53 (the float sums' rounding stays far inside the other factor of
// two). Custom curves may reach beyond full scale: their blocks check each
// offset.
template <int N>
bool FmGenerator::ModulationNear(int n) const
{
    float gains = 0.0f;
    bool presets = true;
    for (int j = 0; j < N; ++j) {
        if (shape_.early[static_cast<size_t>(j)] == 0)
            continue;
        const Operator& op = ops_[static_cast<size_t>(j)];
        gains += std::fabs(op.gainRamp.Current()) + std::fabs(op.gainRamp.Step()) * static_cast<float>(n);
        presets &= op.preset != kCustomCurvePreset;
    }
    return presets && gains < 524288.0f;
}

// The block's set-up runs in double and in four lanes: where AVX2 is there,
// a build of it (and every block kind inlined into it) is picked at run
// time. It enables no fused multiply-add, so both builds give the same
// samples.
template <bool kFeedback>
OC_PROCESSOR_VARIANTS void
FmGenerator::RenderBlockFor(float* out, int n, double increment, double lfoIncrement, bool lateRoutes)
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
    if (shapeDirty_)
        UpdateShape();
    // Routes back to the same or an earlier operator are rare: blocks
    // without them skip that bookkeeping.
    const bool lateRoutes =
        shape_.lateRoutes || std::any_of(lateModulation_.begin(), lateModulation_.end(), [](float m) { return m != 0.0f; });
    if (shape_.feedback)
        RenderBlockFor<true>(left, n, increment, lfoIncrement, lateRoutes);
    else
        RenderBlockFor<false>(left, n, increment, lfoIncrement, lateRoutes);
    return 1;
}

} // namespace oc
