#include "generators/chips/Opn.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <immintrin.h>

#include "dsp/ProcessorVariants.h"
#include "system/Ids.h"

namespace oc {

namespace {

constexpr double kChipRate = Ym2612Voice::kClock / Ym2612Voice::kClocksPerSample;
constexpr int kEnvelopeDivider = 3; // the envelope clocks every third sample
constexpr uint32_t kPhaseMask = (1u << fm::kPhaseBits) - 1;
constexpr int kIndexShift = fm::kPhaseBits - fm::kWaveBits;

// Detune in phase-increment units, by detune magnitude and key code.
constexpr uint8_t kDetune[4][32] = {
    {0},
    {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 6, 6, 7},
    {1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 6, 6, 7, 8, 8, 9, 10, 11, 12, 13, 14, 16, 16, 16, 16},
    {2, 2, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 6, 6, 7, 8, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 20, 22, 22, 22, 22},
};

constexpr double kLfoFrequencies[8] = {3.98, 5.56, 6.02, 6.37, 6.88, 9.63, 48.1, 72.2};
constexpr double kAmDepthDb[4] = {0.0, 1.4, 5.9, 11.8};
constexpr double kPmDepthCents[8] = {0.0, 3.4, 6.7, 10.0, 14.0, 20.0, 40.0, 80.0};

// Which operators each algorithm sends to the output.
constexpr bool kCarriers[8][4] = {
    {false, false, false, true}, {false, false, false, true}, {false, false, false, true},
    {false, false, false, true}, {false, true, false, true},  {false, true, true, true},
    {false, true, true, true},   {true, true, true, true},
};

// The first operator's feedback in fixed point. Its output times the
// feedback's units (its scaled output) is at most 1024 in size; it is
// approximated as the sine in 2^-30 units times the scaled gain in 2^-20
// units, a product in 2^-50 units within 2^-19 of the exact one and so
// within 2^-15 + 2^-19 of the float rounded from it.
constexpr int kFixedSineBits = 30;
constexpr int kFixedGainBits = 20;
constexpr int kFixedBits = kFixedSineBits + kFixedGainBits;

// The sine in 2^-30 units, built once.
const int32_t* FixedSineTable()
{
    static const std::array<int32_t, 1 << fm::kWaveBits> table = [] {
        std::array<int32_t, 1 << fm::kWaveBits> t{};
        const float* sine = fm::SineTable();
        for (std::size_t i = 0; i < t.size(); ++i)
            t[i] = static_cast<int32_t>(std::lround(std::ldexp(sine[i], kFixedSineBits)));
        return t;
    }();
    return table.data();
}

// A scaled gain or output (a float, so the products by powers of two are
// exact) in fixed point, truncated.
int64_t FixedGain(float scaledGain) { return static_cast<int64_t>(scaledGain * 0x1p20f); }
int64_t FixedOutput(float scaledOutput) { return static_cast<int64_t>(scaledOutput * 0x1p50f); }

// The feedback index of two scaled outputs is their float sum truncated
// toward zero. The fixed-point sum is within 2^-14 + 2^-18 of the float
// one, which rounds by at most 2^-14 (the sum is below 2048): where it lies
// 2^-12 or more from a whole index, so does the float sum, and the
// truncations agree; a nearer sum (rare) takes its index from the floats.
constexpr int64_t kFixedNear = int64_t{1} << (kFixedBits - 12);
bool NearWholeIndex(int64_t sum)
{
    constexpr uint64_t kFraction = (uint64_t{1} << kFixedBits) - 1;
    return ((static_cast<uint64_t>(sum) + kFixedNear) & kFraction) < 2 * kFixedNear;
}
// The index of a fixed-point sum not near a whole one: its floor, plus one
// below zero, which is its truncation toward zero there (two shifts side by
// side instead of a correction after the floor).
uint32_t TruncatedFeedback(int64_t sum) { return static_cast<uint32_t>((sum >> kFixedBits) - (sum >> 63)); }

// At most this scaled gain, with as little in the history, the scaled
// outputs sum to at most a half: the feedback index is 0 at every sample.
constexpr float kSilentFeedback = 0.25f;

int EffectiveRate(int rate, int keyScaleOffset)
{
    return rate == 0 ? 0 : std::min(63, 2 * rate + keyScaleOffset);
}

} // namespace

Ym2612Voice::Ym2612Voice(float sampleRate) : ChipVoice(sampleRate, kClock), fixedSineTable_(FixedSineTable()) {}

Ym2612Voice::FrequencyRegisters Ym2612Voice::FrequencyFor(double hz)
{
    for (int block = 0; block < 8; ++block) {
        double fnum = std::round(hz * (1 << 20) / (kChipRate * std::ldexp(1.0, block - 1)));
        if (fnum <= 2047.0)
            return {static_cast<int>(std::max(0.0, fnum)), block};
    }
    return {2047, 7};
}

int Ym2612Voice::KeyCode(FrequencyRegisters f)
{
    const int f11 = (f.fnumber >> 10) & 1;
    const int f10 = (f.fnumber >> 9) & 1, f9 = (f.fnumber >> 8) & 1, f8 = (f.fnumber >> 7) & 1;
    const int low = f11 ? (f10 | f9 | f8) : (f10 & f9 & f8);
    return (f.block << 2) | (f11 << 1) | low;
}

bool Ym2612Voice::SetFloat(uint32_t pid, float value)
{
    OperatorSettings& op = settings_[currentOp_];
    switch (pid) {
    case id::PARAM_YMFM_ALGORITHM: algorithm_ = RegisterValue(value, 0, 7); return true;
    case id::PARAM_YMFM_PAN: hardPan_ = RegisterValue(value, -1, 1); return true;
    case id::PARAM_YMFM_AMS: ams_ = RegisterValue(value, 0, 3); return true;
    case id::PARAM_YMFM_PMS: pms_ = RegisterValue(value, 0, 7); return true;
    case id::PARAM_YMFM_LFO: lfo_ = RegisterValue(value, -1, 7); return true;
    case id::PARAM_YMFM_FEEDBACK: feedback_ = RegisterValue(value, 0, 7); return true;
    case id::PARAM_YMFM_HIGHPASS_FREQ: return true;
    case id::PARAM_YMFM_OP_INDEX: currentOp_ = RegisterValue(value, 0, 3); return true;
    case id::PARAM_YMFM_OP_ATTACK_RATE: op.attack = RegisterValue(value, 0, 31); break;
    case id::PARAM_YMFM_OP_DECAY_RATE: op.decay = RegisterValue(value, 0, 31); break;
    case id::PARAM_YMFM_OP_SUSTAIN_RATE: op.sustainRate = RegisterValue(value, 0, 31); break;
    case id::PARAM_YMFM_OP_SUSTAIN_LEVEL: op.sustainLevel = RegisterValue(value, 0, 15); break;
    case id::PARAM_YMFM_OP_RELEASE_RATE: op.release = RegisterValue(value, 0, 15); break;
    case id::PARAM_YMFM_OP_LEVEL: op.level = RegisterValue(value, 0, 127); break;
    case id::PARAM_YMFM_OP_FREQ_RATIO: op.multiple = RegisterValue(value, 0, 15); break;
    case id::PARAM_YMFM_OP_DETUNE: op.detune = RegisterValue(value, 0, 7); break;
    case id::PARAM_YMFM_OP_KEY_SCALE_RATE: op.keyScale = RegisterValue(value, 0, 3); break;
    case id::PARAM_YMFM_OP_SSG_ENVELOPE: op.ssg = RegisterValue(value, 0, 8); break;
    case id::PARAM_YMFM_OP_AM: op.am = value != 0.0f; break;
    default: return ChipVoice::SetFloat(pid, value);
    }
    settingsChanged_ = true;
    return true;
}

void Ym2612Voice::WriteRegisters()
{
    // Writing the same values again changes nothing.
    if (!settingsChanged_ && frequency_ == writtenFrequency_)
        return;
    settingsChanged_ = false;
    operatorsChanged_ = true;
    writtenFrequency_ = frequency_;
    const FrequencyRegisters f = FrequencyFor(frequency_);
    const int keyCode = KeyCode(f);
    const int base = (f.fnumber << f.block) >> 1;
    for (int i = 0; i < 4; ++i) {
        const OperatorSettings& s = settings_[i];
        // Detune bit 2 is the sign.
        int detune = kDetune[s.detune & 3][keyCode];
        int increment = std::max(0, (s.detune & 4) ? base - detune : base + detune);
        increments_[i] = static_cast<uint32_t>(s.multiple == 0 ? increment / 2 : increment * s.multiple);
        const int ks = keyCode >> (3 - s.keyScale);
        FmOperator::Rates rates;
        rates.attack = EffectiveRate(s.attack, ks);
        rates.decay = EffectiveRate(s.decay, ks);
        rates.sustain = EffectiveRate(s.sustainRate, ks);
        rates.release = std::min(63, 4 * s.release + 2 + ks);
        operators_[i].SetRates(rates);
        // Sustain level 15 means the bottom of the range, 93 dB.
        operators_[i].SetSustainLevel((s.sustainLevel == 15 ? 31 : s.sustainLevel) << 5);
        operators_[i].SetSsg({s.ssg == 0 ? 0 : 7 + s.ssg});
        levels_[i] = s.level << 3;
    }
}

void Ym2612Voice::KeyOn()
{
    WriteRegisters();
    keyed_ = true;
    operatorsChanged_ = true;
    for (FmOperator& op : operators_)
        op.KeyOn();
}

void Ym2612Voice::KeyOff()
{
    keyed_ = false;
    operatorsChanged_ = true;
    for (FmOperator& op : operators_)
        op.KeyOff();
}

bool Ym2612Voice::IsDone() const
{
    if (keyed_ || TriggerPending())
        return false;
    for (int i = 0; i < 4; ++i)
        if (kCarriers[algorithm_][i] && !operators_[i].Silent())
            return false;
    return true;
}

void Ym2612Voice::RefreshAttenuation()
{
    for (int i = 0; i < 4; ++i) {
        const int envelope = operators_[i].Attenuation();
        attenuation_[i] = envelope >= fm::kMaxAttenuation ? fm::kGainTableSize : envelope + levels_[i];
    }
}

bool Ym2612Voice::ClockEnvelopes(uint32_t counter, uint32_t (&phase)[4])
{
    bool clocked = false;
    for (int i = 0; i < 4; ++i) {
        if (counter & idle_[i])
            continue;
        // An SSG envelope can restart the phase: the operator takes the
        // phase of the run first, and the run takes its phase back.
        FmOperator& op = operators_[i];
        op.AdvancePhase((phase[i] - op.PhaseAccumulator()) & kPhaseMask);
        idle_[i] = op.ClockEnvelope(counter);
        phase[i] = op.PhaseAccumulator();
        clocked = true;
    }
    if (clocked) {
        RefreshAttenuation();
        idleAll_ = *std::min_element(idle_.begin(), idle_.end());
    }
    return clocked;
}

struct Ym2612Voice::LfoValues {
    double triangle[kChunk]; // 0..1
    // The tremolo's attenuation: the same `heldAmUnits` at every sample of
    // the stretch when `amHolds`, else amUnits[s].
    bool amHolds;
    int heldAmUnits;
    int amUnits[kChunk];
    // The vibrato's factor on the phase increments (only with vibrato).
    double factor[kChunk];
    int AmUnits(int s) const { return amHolds ? heldAmUnits : amUnits[s]; }
};

namespace {

// The smaller of the two slopes is the rising one below half a turn and the
// falling one above, both computed exactly: the triangle without a choice to
// make.
[[gnu::always_inline]] inline double Triangle(double phase) { return std::min(2.0 * phase, 2.0 - 2.0 * phase); }

// The LFO's triangle at n samples from `phase` on, each phase the one before
// plus `step` as a double sum, wrapping at a whole turn; returns the phase
// after them, and sets `oneSlope` when the triangle only rises or only falls
// over the stretch (its phases lie in one range, below or above a half).
//
// Inside one power-of-two range of the phase, [top / 2, top), the phases are
// multiples of its spacing (top * 2^-53), so every sum rounds the step to the
// same multiple of it: the phases are the first plus k times that multiple,
// exact products and sums that run in vectors, instead of a chain of
// dependent additions. A stretch that leaves the range (or wraps), starts at
// 0, or whose step lies halfway between two multiples (a tie, rounded to the
// even sum, which depends on the phase) is summed one sample at a time.
[[gnu::always_inline]] inline double FillTriangle(double phase, double step, int n, double* triangle, bool& oneSlope)
{
    oneSlope = false;
    if (phase > 0.0) {
        const uint64_t exponent = std::bit_cast<uint64_t>(phase) & 0x7FF0000000000000ull;
        const double top = std::bit_cast<double>(exponent + 0x0010000000000000ull);
        const double spacing = top * 0x1p-53;
        // Exact while the first sum stays in the range; when it leaves it,
        // `last` reaches `top` and the stretch is summed instead.
        const double rounded = (phase + step) - phase;
        const double halfway = step - rounded;
        const double last = phase + n * rounded;
        if (step > spacing && last < top && halfway != 0.5 * spacing && halfway != -0.5 * spacing) {
            for (int s = 0; s < n; ++s)
                triangle[s] = Triangle(phase + s * rounded);
            oneSlope = true;
            return last;
        }
    }
    for (int s = 0; s < n; ++s) {
        triangle[s] = Triangle(phase);
        phase += step;
        if (phase >= 1.0)
            phase -= 1.0;
    }
    return phase;
}

} // namespace

// Inlined into the run, which is built for each processor: four wide where
// the processor has it, the same products and sums either way.
[[gnu::always_inline]] inline void Ym2612Voice::RunLfo(int n, bool tremolo, bool vibrato, LfoValues& lfo)
{
    bool oneSlope;
    lfoPhase_ = FillTriangle(lfoPhase_, kLfoFrequencies[lfo_] / kChipRate, n, lfo.triangle, oneSlope);
    // The rest has no chain from sample to sample, and the compiler runs it
    // in vectors.
    // Without tremolo the units are those of an LFO at rest, so that the run
    // reads them alike either way.
    lfo.amHolds = true;
    lfo.heldAmUnits = 0;
    if (tremolo) {
        const double amDb = kAmDepthDb[ams_];
        auto units = [&](int s) { return static_cast<int>(amDb * lfo.triangle[s] / fm::kUnitDb); };
        // The units follow the triangle (every step a rounding that keeps
        // order, then a truncation): on one slope, the same at both ends is
        // the same throughout, as it is for most stretches of a tremolo
        // that steps every few hundred samples.
        const int first = units(0);
        lfo.amHolds = oneSlope && units(n - 1) == first;
        lfo.heldAmUnits = first;
        if (!lfo.amHolds)
            for (int s = 0; s < n; ++s)
                lfo.amUnits[s] = units(s);
    }
    if (vibrato) {
        const double pmCents = kPmDepthCents[pms_];
        for (int s = 0; s < n; ++s)
            lfo.factor[s] = fm::CentsFactor(pmCents * (2.0 * lfo.triangle[s] - 1.0));
    }
}

namespace {

// The accumulator of the output stage saturates: std::min(std::max(x, -1),
// 1) in two instructions, where the compiler would branch around a limit
// (and mispredict when loud carriers saturate often).
inline float Saturate(float x)
{
    const __m128 limited = _mm_min_ss(_mm_set_ss(1.0f), _mm_max_ss(_mm_set_ss(-1.0f), _mm_set_ss(x)));
    return _mm_cvtss_f32(limited);
}

// The output of an operator that is off: its zero gain gives +0 or -0,
// which as a modulation is index 0, and which in a sum leaves the other term
// as it is, or gives a zero where that term is one, which the + 0 after the
// sum makes the 0 of the output either way. So an operator that stays off
// through a run is left out of it: Plus and Value take this in its place.
struct Off {};
inline float Plus(float a, float b) { return a + b; }
inline float Plus(float a, Off) { return a; }
inline float Plus(Off, float b) { return b; }
inline Off Plus(Off, Off) { return {}; }
inline float Value(float x) { return x; }
inline float Value(Off) { return 0.0f; }

// Operator i's output (1..3) from op(i, modulation), or Off when kOff has
// its bit.
template <int kOperator, unsigned kOff, class Op, class In>
[[gnu::always_inline]] inline auto Output(Op& op, In modulation)
{
    if constexpr ((kOff >> kOperator) & 1u)
        return Off{};
    else
        return op(kOperator, Value(modulation));
}

// The output of one sample by algorithm, with the additions in the order of
// the chip's connections; op(i, modulation) is operator i's output (1..3),
// and the operators in kOff are off.
template <int kAlgorithm, unsigned kOff, class Op>
inline float Connect(float o1, Op&& op)
{
    auto out = [&op]<int kOperator>(auto modulation) __attribute__((always_inline)) {
        return Output<kOperator, kOff>(op, modulation);
    };
    constexpr float none = 0.0f;
    if constexpr (kAlgorithm == 0) {
        const auto o2 = out.template operator()<1>(o1);
        const auto o3 = out.template operator()<2>(o2);
        return Value(out.template operator()<3>(o3));
    } else if constexpr (kAlgorithm == 1) {
        const auto o2 = out.template operator()<1>(none);
        const auto o3 = out.template operator()<2>(Plus(o1, o2));
        return Value(out.template operator()<3>(o3));
    } else if constexpr (kAlgorithm == 2) {
        const auto o2 = out.template operator()<1>(none);
        const auto o3 = out.template operator()<2>(o2);
        return Value(out.template operator()<3>(Plus(o1, o3)));
    } else if constexpr (kAlgorithm == 3) {
        const auto o2 = out.template operator()<1>(o1);
        const auto o3 = out.template operator()<2>(none);
        return Value(out.template operator()<3>(Plus(o2, o3)));
    } else if constexpr (kAlgorithm == 4) {
        const auto o2 = out.template operator()<1>(o1);
        const auto o3 = out.template operator()<2>(none);
        return Value(Plus(o2, out.template operator()<3>(o3)));
    } else if constexpr (kAlgorithm == 5) {
        const auto o2 = out.template operator()<1>(o1);
        const auto o3 = out.template operator()<2>(o1);
        return Value(Plus(Plus(o2, o3), out.template operator()<3>(o1)));
    } else if constexpr (kAlgorithm == 6) {
        const auto o2 = out.template operator()<1>(o1);
        const auto o3 = out.template operator()<2>(none);
        return Value(Plus(Plus(o2, o3), out.template operator()<3>(none)));
    } else {
        const auto o2 = out.template operator()<1>(none);
        const auto o3 = out.template operator()<2>(none);
        return Value(Plus(Plus(Plus(o1, o2), o3), out.template operator()<3>(none)));
    }
}

// The operators whose outputs reach the output, by algorithm, as bits.
constexpr unsigned kCarrierBits[8] = {0x8, 0x8, 0x8, 0x8, 0xA, 0xE, 0xE, 0xF};

// Whether a run is built for the later operators in `off` being off in
// algorithm a: the carriers among them, while another carrier plays (a
// voice whose carriers are all off is silent, and done once released).
// Off modulators of the first four algorithms are not worth the builds.
constexpr bool RunsWithOff(int a, unsigned off)
{
    const unsigned later = kCarrierBits[a] & 0xEu;
    return (off & ~later) == 0 && (off != kCarrierBits[a]);
}

} // namespace

void Ym2612Voice::RunClocks(double clocks) { RunChannel(clocks); }

unsigned Ym2612Voice::OffCarriers() const
{
    // An operator that is off stays off until the next key-on, which comes
    // between runs.
    unsigned off = 0;
    for (int i = 1; i < 4; ++i)
        if (operators_[i].Phase() == EnvelopePhase::kOff)
            off |= 1u << i;
    off &= kCarrierBits[algorithm_];
    return RunsWithOff(algorithm_, off) ? off : 0;
}

// The runs are inlined here, built for each processor: the operators' loop
// then takes fewer instructions (the same sums; no fused products).
OC_PROCESSOR_VARIANTS
void Ym2612Voice::RunChannel(double clocks)
{
    if (const unsigned off = OffCarriers()) {
        RunChannelWithOff(clocks, off);
        return;
    }
    if (lfo_ >= 0)
        RunAlgorithm<true>(clocks);
    else
        RunAlgorithm<false>(clocks);
}

template <bool kLfo>
[[gnu::always_inline]] inline void Ym2612Voice::RunAlgorithm(double clocks)
{
    switch (algorithm_) {
    case 0: RunChip<0, kLfo, 0>(clocks); break;
    case 1: RunChip<1, kLfo, 0>(clocks); break;
    case 2: RunChip<2, kLfo, 0>(clocks); break;
    case 3: RunChip<3, kLfo, 0>(clocks); break;
    case 4: RunChip<4, kLfo, 0>(clocks); break;
    case 5: RunChip<5, kLfo, 0>(clocks); break;
    case 6: RunChip<6, kLfo, 0>(clocks); break;
    default: RunChip<7, kLfo, 0>(clocks); break;
    }
}

// RunChannel with carriers off, for the algorithms with more than one (the
// first four have one, the fourth operator).
void Ym2612Voice::RunChannelWithOff(double clocks, unsigned off)
{
    const bool lfo = lfo_ >= 0;
    switch (algorithm_) {
    case 4: lfo ? RunWithOff<4, true>(clocks, off) : RunWithOff<4, false>(clocks, off); break;
    case 5: lfo ? RunWithOff<5, true>(clocks, off) : RunWithOff<5, false>(clocks, off); break;
    case 6: lfo ? RunWithOff<6, true>(clocks, off) : RunWithOff<6, false>(clocks, off); break;
    case 7: lfo ? RunWithOff<7, true>(clocks, off) : RunWithOff<7, false>(clocks, off); break;
    default: break;
    }
}

// A function for each algorithm and LFO setting, built for each processor:
// in one function with all their runs, or with RunChannel's, the compiler
// kept the gains, the history and the timer in memory through the operators'
// loops, which it allocates registers for one by one only up to a hundred
// loops a function.
template <int kAlgorithm, bool kLfo>
OC_PROCESSOR_VARIANTS void Ym2612Voice::RunWithOff(double clocks, unsigned off)
{
    auto run = [&]<unsigned kOff>() __attribute__((always_inline)) {
        if constexpr (kOff != 0 && RunsWithOff(kAlgorithm, kOff))
            RunChip<kAlgorithm, kLfo, kOff>(clocks);
    };
    switch (off) {
    case 0x2: run.template operator()<0x2>(); break;
    case 0x4: run.template operator()<0x4>(); break;
    case 0x6: run.template operator()<0x6>(); break;
    case 0x8: run.template operator()<0x8>(); break;
    case 0xA: run.template operator()<0xA>(); break;
    case 0xC: run.template operator()<0xC>(); break;
    case 0xE: run.template operator()<0xE>(); break;
    default: break;
    }
}

namespace {

using PhaseQuad = uint32_t __attribute__((vector_size(4 * sizeof(uint32_t))));

PhaseQuad LoadPhases(const uint32_t (&p)[4])
{
    PhaseQuad q;
    __builtin_memcpy(&q, p, sizeof q);
    return q;
}

// A copy to store, so that the phases themselves stay in a register.
void StorePhases(uint32_t (&at)[4], PhaseQuad q) { __builtin_memcpy(at, &q, sizeof q); }

// The phases of a stretch's samples from..n-1 and their waveform indexes,
// the first phase `phase`, each the one before plus its step; leaves the
// phases after the stretch in `phase`. The phases do not hang on the output,
// so they are worked out ahead of the operators, four at a time, and the
// operators' loop reads the indexes. (In memory between stretches: a vector
// live across the calls of a run would be kept there inside this loop too.)
template <class Step>
void FillPhases(uint32_t (&phase)[4], int from, int n, Step&& step, uint32_t (*phases)[4], uint32_t (*indexes)[4])
{
    PhaseQuad p = LoadPhases(phase);
    for (int s = from; s < n; ++s) {
        StorePhases(phases[s], p);
        StorePhases(indexes[s], p >> kIndexShift);
        p += step(s);
    }
    StorePhases(phase, p);
}

// FillPhases with the same step at every sample (no vibrato): two samples'
// phases side by side in each vector, so that a sample costs half a sum,
// half a shift and two half stores. The same sums, so the same phases.
[[gnu::always_inline]] inline void FillSteadyPhases(uint32_t (&phase)[4], int from, int n, PhaseQuad step,
                                                    uint32_t (*phases)[4], uint32_t (*indexes)[4])
{
    using PhasePair = uint32_t __attribute__((vector_size(8 * sizeof(uint32_t))));
    PhaseQuad p = LoadPhases(phase);
    int s = from;
    if (s + 2 <= n) {
        const PhaseQuad next = p + step;
        PhasePair pair = {p[0], p[1], p[2], p[3], next[0], next[1], next[2], next[3]};
        const PhaseQuad twice = step + step;
        const PhasePair pairStep = {twice[0], twice[1], twice[2], twice[3], twice[0], twice[1], twice[2], twice[3]};
        for (; s + 2 <= n; s += 2) {
            __builtin_memcpy(phases[s], &pair, sizeof pair);
            const PhasePair index = pair >> kIndexShift;
            __builtin_memcpy(indexes[s], &index, sizeof index);
            pair += pairStep;
        }
        __builtin_memcpy(&p, &pair, sizeof p);
    }
    for (; s < n; ++s) {
        StorePhases(phases[s], p);
        StorePhases(indexes[s], p >> kIndexShift);
        p += step;
    }
    StorePhases(phase, p);
}

// The first k in from..to-1 with units[k] != units, else `to`: eight at a
// time, since the tremolo holds its units for hundreds of samples.
int NextChange(const int* values, int from, int to, int value)
{
    using Octet = int32_t __attribute__((vector_size(8 * sizeof(int32_t))));
    const Octet same = {value, value, value, value, value, value, value, value};
    int k = from;
    for (; k + 8 <= to; k += 8) {
        Octet eight;
        __builtin_memcpy(&eight, values + k, sizeof eight);
        const Octet differ = eight ^ same;
        uint64_t lanes[4];
        __builtin_memcpy(lanes, &differ, sizeof lanes);
        if (lanes[0] | lanes[1] | lanes[2] | lanes[3])
            break;
    }
    for (; k < to; ++k)
        if (values[k] != value)
            return k;
    return to;
}

// The envelope divider and counter of a run as its samples pass: each sample
// moves the divider on, and every kEnvelopeDivider-th clocks the counter.
struct EnvelopeClock {
    int divider;
    uint32_t counter;

    // One sample; true when it clocks the envelopes at a counter no
    // operator idles at.
    bool Step(uint32_t idleAll)
    {
        if (++divider < kEnvelopeDivider)
            return false;
        divider = 0;
        ++counter;
        return (counter & idleAll) == 0;
    }
    // Samples ahead of the next one that Step answers true for: every
    // operator idles at counters with a bit of idleAll set, so the next
    // clock that counts is the next counter with none of them.
    int64_t SamplesToNextClock(uint32_t idleAll) const
    {
        const uint32_t idleClocks = (counter | idleAll) - counter;
        return (kEnvelopeDivider - divider) + int64_t{kEnvelopeDivider} * idleClocks;
    }
    // `samples` Steps known to answer false.
    void Skip(int samples)
    {
        const int first = kEnvelopeDivider - divider;
        if (samples >= first)
            counter += static_cast<uint32_t>((samples - first) / kEnvelopeDivider + 1);
        divider = (divider + samples) % kEnvelopeDivider;
    }
};

} // namespace

template <int kAlgorithm, bool kLfo, unsigned kOff>
[[gnu::always_inline]] inline void Ym2612Voice::RunChip(double clocks)
{
    // The tremolo reaches only the operators with AM on.
    const int amMask[4] = {settings_[0].am ? -1 : 0, settings_[1].am ? -1 : 0, settings_[2].am ? -1 : 0,
                           settings_[3].am ? -1 : 0};
    const bool tremolo = kLfo && kAmDepthDb[ams_] > 0.0 && (amMask[0] | amMask[1] | amMask[2] | amMask[3]);
    const bool vibrato = kLfo && kPmDepthCents[pms_] > 0.0;
    // The phases advance in copies, without the mask, which the waveform
    // index and the write back apply.
    uint32_t p[4] = {operators_[0].PhaseAccumulator(), operators_[1].PhaseAccumulator(),
                     operators_[2].PhaseAccumulator(), operators_[3].PhaseAccumulator()};
    const PhaseQuad increments = {increments_[0], increments_[1], increments_[2], increments_[3]};
    // Key-on, key-off and the registers may have moved the envelopes since
    // the last run.
    if (operatorsChanged_) {
        for (int i = 0; i < 4; ++i)
            idle_[i] = operators_[i].EnvelopeIdleMask();
        idleAll_ = *std::min_element(idle_.begin(), idle_.end());
        RefreshAttenuation();
        operatorsChanged_ = false;
    }
    // Zero without feedback, which makes every feedback index 0.
    const float feedbackUnits = fm::FeedbackUnits(feedback_);
    // The gains, looked up again when the attenuation or the tremolo moves.
    // The first operator's gain also comes times the feedback's units (a
    // power of two, so the products are exact), as a float and in fixed
    // point: its output so scaled sums to the feedback index at once.
    float g0 = 0.0f, g1 = 0.0f, g2 = 0.0f, g3 = 0.0f, g0Feedback = 0.0f;
    int64_t g0Fixed = 0;
    int gainAmUnits = 0;
    auto lookUpGains = [&](int amUnits) {
        float g[4];
        for (int i = 0; i < 4; ++i) {
            const int total = attenuation_[i] + (amUnits & amMask[i]);
            g[i] = total >= fm::kGainTableSize ? 0.0f : gainTable_[total];
        }
        g0 = g[0], g1 = g[1], g2 = g[2], g3 = g[3];
        g0Feedback = g0 * feedbackUnits;
        g0Fixed = FixedGain(g0Feedback);
        gainAmUnits = amUnits;
    };
    lookUpGains(0);
    const float* sine = sineTable_;
    const int32_t* fixedSine = fixedSineTable_;
    // Every operator of this chip reads the sine waveform.
    auto wave = [sine](uint32_t index, float modulation) {
        return sine[(index + static_cast<uint32_t>(fm::ModulationUnits(modulation))) & 1023];
    };
    // The feedback history: the first operator's last two outputs.
    float h0 = feedbackHistory_[0], h1 = feedbackHistory_[1];
    EnvelopeClock envelope{envelopeDivider_, envelopeCounter_};
    [[maybe_unused]] LfoValues lfo;
    uint32_t phases[kChunk][4], indexes[kChunk][4];
    // Phases from sample `from` of the stretch on; the vibrato's steps are
    // the increments times its factor, truncated (the products stay below
    // 2^21, so the signed conversion truncates them as the unsigned one
    // would, and pairs well).
    using Wide = double __attribute__((vector_size(4 * sizeof(double))));
    using Steps = int32_t __attribute__((vector_size(4 * sizeof(int32_t))));
    const Wide wideIncrements = __builtin_convertvector(increments, Wide);
    auto fillPhases = [&](int from, int n) {
        if (kLfo && vibrato)
            FillPhases(p, from, n, [&](int s) {
                const Wide f = {lfo.factor[s], lfo.factor[s], lfo.factor[s], lfo.factor[s]};
                return reinterpret_cast<PhaseQuad>(__builtin_convertvector(wideIncrements * f, Steps));
            }, phases, indexes);
        else
            FillSteadyPhases(p, from, n, increments, phases, indexes);
    };
    // The sample timer's loop, written out so that the state of the run
    // stays in registers, in stretches: the LFO values and the phases of a
    // stretch come first, its levels become band-limited steps after it.
    const double period = kClocksPerSample;
    double t = sampleTimer_.remaining;
    float levels[kChunk];
    // Sample s with the first operator's feedback index given; returns the
    // first operator's waveform index.
    auto sample = [&](int s, uint32_t feedbackIndex) __attribute__((always_inline)) {
        const uint32_t* index = indexes[s];
        const uint32_t at = (index[0] + feedbackIndex) & 1023;
        const float o1 = sine[at] * g0;
        h1 = h0, h0 = o1;
        const float out = Connect<kAlgorithm, kOff>(o1, [&](int i, float modulation) {
            return i == 1   ? wave(index[1], modulation) * g1
                   : i == 2 ? wave(index[2], modulation) * g2
                            : wave(index[3], modulation) * g3;
        });
        // A silent operator's zero gain on a negative wave gives -0 where
        // FmOperator::Compute gives 0: as a modulation it is index 0, in a
        // sum it is lost, and the + 0 makes it the 0 of the output (added
        // before the limits, which leave 0 and every other sum alike).
        levels[s] = Saturate(out + 0.0f);
        t += period;
        return at;
    };
    // (h0 + h1) times the units, as fm::FeedbackIndex takes it: scaling by
    // a power of two is exact on both sides.
    auto floatFeedback = [&] {
        return static_cast<uint32_t>(static_cast<int32_t>(h0 * feedbackUnits + h1 * feedbackUnits));
    };
    // The history's scaled outputs in fixed point, kept from run to run: each
    // is its sample's own product, whatever the gain since.
    int64_t p0 = FixedOutput(h0 * feedbackUnits), p1 = FixedOutput(h1 * feedbackUnits);
    // Samples from..to-1 with the gains as they stand, the feedback summed
    // in fixed point: an integer load, product, sum and shifts on the chain
    // from one sample to the next, instead of a float load, two products, a
    // float sum and its conversion. The loop leaves at a sum near a whole
    // index, so that the floats stay off the chain.
    auto runWithFixedPoint = [&](int from, int to) __attribute__((always_inline)) {
        for (int s = from; s < to; ++s) {
            for (; s < to; ++s) {
                const int64_t sum = p0 + p1;
                if (NearWholeIndex(sum))
                    break;
                p1 = p0;
                p0 = fixedSine[sample(s, TruncatedFeedback(sum))] * g0Fixed;
            }
            if (s == to)
                break;
            p1 = p0;
            p0 = fixedSine[sample(s, floatFeedback())] * g0Fixed;
        }
    };
    // Samples from..to-1 whose feedback index is 0 (see kSilentFeedback).
    auto runWithoutFeedback = [&](int from, int to) __attribute__((always_inline)) {
        for (int s = from; s < to; ++s)
            sample(s, 0);
        p0 = FixedOutput(h0 * feedbackUnits), p1 = FixedOutput(h1 * feedbackUnits);
    };
    // Without feedback, or with a first operator too quiet for it, the
    // feedback index is 0 once the history holds two of its outputs.
    auto runSamples = [&](int from, int to) __attribute__((always_inline)) {
        if (g0Feedback <= kSilentFeedback) {
            const bool quietHistory = std::fabs(h0 * feedbackUnits) <= kSilentFeedback
                                      && std::fabs(h1 * feedbackUnits) <= kSilentFeedback;
            const int lead = quietHistory ? from : std::min(from + 2, to);
            runWithFixedPoint(from, lead);
            runWithoutFeedback(lead, to);
        } else {
            runWithFixedPoint(from, to);
        }
    };
    while (t < clocks) {
        const double first = t;
        const int n = fm::StretchLength(t, clocks, period, kChunk);
        if constexpr (kLfo)
            RunLfo(n, tremolo, vibrato, lfo);
        fillPhases(0, n);
        // The samples go in runs between the ones where the gains may move:
        // an envelope clock that counts, or a tremolo step. Each run starts
        // with such a sample's bookkeeping.
        for (int s = 0; s < n;) {
            const int amUnits = kLfo ? lfo.AmUnits(s) : 0;
            bool gainsMove = amUnits != gainAmUnits;
            if (envelope.Step(idleAll_)) {
                uint32_t phase[4] = {phases[s][0], phases[s][1], phases[s][2], phases[s][3]};
                if (ClockEnvelopes(envelope.counter, phase)) {
                    gainsMove = true;
                    // An SSG envelope may have restarted a phase.
                    const PhaseQuad moved = (LoadPhases(phase) ^ LoadPhases(phases[s])) & kPhaseMask;
                    if (moved[0] | moved[1] | moved[2] | moved[3]) {
                        std::copy_n(phase, 4, p);
                        fillPhases(s, n);
                    }
                }
            }
            if (gainsMove)
                lookUpGains(amUnits);
            int end = static_cast<int>(std::min<int64_t>(n, s + envelope.SamplesToNextClock(idleAll_)));
            if (tremolo && !lfo.amHolds)
                end = NextChange(lfo.amUnits, s + 1, end, gainAmUnits);
            envelope.Skip(end - s - 1);
            runSamples(s, end);
            s = end;
        }
        SetDacRun(first, period, levels, n);
    }
    sampleTimer_.remaining = t - clocks;
    for (int i = 0; i < 4; ++i)
        operators_[i].AdvancePhase((p[i] - operators_[i].PhaseAccumulator()) & kPhaseMask);
    feedbackHistory_[0] = h0;
    feedbackHistory_[1] = h1;
    envelopeDivider_ = envelope.divider;
    envelopeCounter_ = envelope.counter;
}

} // namespace oc
