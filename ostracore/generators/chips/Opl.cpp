#include "generators/chips/Opl.h"

#include <algorithm>
#include <cmath>

#include "dsp/ProcessorVariants.h"
#include "system/Ids.h"

namespace oc {

namespace {

// Frequency multiples, doubled so that the first entry (one half) is whole.
constexpr int kDoubledMultiples[16] = {1, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 20, 24, 24, 30, 30};
// Key-scale attenuation at the top octave by the top four frequency bits,
// in 0.75 dB steps.
constexpr int kKeyScaleTop[16] = {0, 32, 40, 45, 48, 51, 53, 55, 56, 58, 59, 60, 61, 62, 63, 64};
constexpr double kTremoloHz = 3.7;
constexpr double kVibratoHz = 6.1;
constexpr int kUnitsPerLevelStep = 8; // 0.75 dB
constexpr uint32_t kPhaseMask = (1u << fm::kPhaseBits) - 1;
constexpr int kIndexShift = fm::kPhaseBits - fm::kWaveBits;

int EffectiveRate(int rate, int offset)
{
    return rate == 0 ? 0 : std::min(63, 4 * rate + offset);
}

} // namespace

OplFamilyVoice::OplFamilyVoice(float sampleRate, double clock, int clocksPerSample, int operatorCount,
                               int fnumberBits)
    : ChipVoice(sampleRate, clock), operatorCount_(operatorCount), fnumberBits_(fnumberBits),
      chipRate_(clock / clocksPerSample), clocksPerSample_(clocksPerSample)
{
    for (FmOperator& op : operators_)
        op.SetIncrementScale(2);
}

OplFamilyVoice::FrequencyRegisters OplFamilyVoice::FrequencyFor(double hz) const
{
    // f = fnumber * rate * 2^block / 2^(fnumberBits + 10)
    const int maxF = (1 << fnumberBits_) - 1;
    for (int block = 0; block < 8; ++block) {
        double fnum = std::round(hz * std::ldexp(1.0, fnumberBits_ + 10 - block) / chipRate_);
        if (fnum <= maxF)
            return {static_cast<int>(std::max(0.0, fnum)), block};
    }
    return {maxF, 7};
}

bool OplFamilyVoice::SetFloat(uint32_t pid, float value)
{
    OperatorSettings& op = settings_[currentOp_];
    settingsChanged_ = true;
    switch (pid) {
    case id::PARAM_YMFM_FEEDBACK: feedback_ = RegisterValue(value, 0, 7); return true;
    case id::PARAM_YMFM_HIGHPASS_FREQ: return true;
    case id::PARAM_YMFM_OP_INDEX: currentOp_ = RegisterValue(value, 0, operatorCount_ - 1); return true;
    case id::PARAM_YMFM_OP_ATTACK_RATE: op.attack = RegisterValue(value, 0, 15); return true;
    case id::PARAM_YMFM_OP_DECAY_RATE: op.decay = RegisterValue(value, 0, 15); return true;
    case id::PARAM_YMFM_OP_SUSTAIN_RATE: op.sustained = RegisterValue(value, 0, 1) == 1; return true;
    case id::PARAM_YMFM_OP_SUSTAIN_LEVEL: op.sustainLevel = RegisterValue(value, 0, 15); return true;
    case id::PARAM_YMFM_OP_RELEASE_RATE: op.release = RegisterValue(value, 0, 15); return true;
    case id::PARAM_YMFM_OP_LEVEL: op.level = RegisterValue(value, 0, 63); return true;
    case id::PARAM_YMFM_OP_FREQ_RATIO: op.multiple = RegisterValue(value, 0, 15); return true;
    case id::PARAM_YMFM_OP_KEY_SCALE_RATE: op.keyScaleRate = value != 0.0f; return true;
    case id::PARAM_YMFM_OP_KEY_SCALE_LEVEL: op.keyScaleLevel = RegisterValue(value, 0, 3); return true;
    case id::PARAM_YMFM_OP_WAVEFORM: op.waveform = RegisterValue(value, 0, HighestWaveform()); return true;
    case id::PARAM_YMFM_OP_RECTIFIED: op.waveform = RegisterValue(value, 0, 1); return true;
    case id::PARAM_YMFM_OP_AM: op.am = value != 0.0f; return true;
    case id::PARAM_YMFM_OP_PM: op.vibrato = value != 0.0f; return true;
    default: return ChipVoice::SetFloat(pid, value);
    }
}

int OplFamilyVoice::FullKeyScale(FrequencyRegisters f, int fnumberBits)
{
    int top = kKeyScaleTop[(f.fnumber >> (fnumberBits - 4)) & 15];
    return std::max(0, top - 8 * (7 - f.block)) * kUnitsPerLevelStep;
}

int OplFamilyVoice::KeyScaleAttenuation(int setting, FrequencyRegisters f) const
{
    // OPL order of the settings: off, 3, 1.5 and 6 dB per octave.
    static constexpr int kShift[4] = {-1, 1, 2, 0};
    if (setting == 0)
        return 0;
    return FullKeyScale(f, fnumberBits_) >> kShift[setting];
}

void OplFamilyVoice::WriteRegisters()
{
    // Writing the same values again changes nothing.
    if (!settingsChanged_ && frequency_ == writtenFrequency_ && gain_ == writtenGain_)
        return;
    settingsChanged_ = false;
    writtenFrequency_ = frequency_;
    writtenGain_ = gain_;
    const FrequencyRegisters f = FrequencyFor(frequency_);
    // The key code: block and the top frequency bit.
    const int keyCode = (f.block << 1) | ((f.fnumber >> (fnumberBits_ - 1)) & 1);
    const uint32_t base = static_cast<uint32_t>(f.fnumber) << f.block;
    for (int i = 0; i < operatorCount_; ++i) {
        const OperatorSettings& s = settings_[i];
        increments_[i] = (base << (10 - fnumberBits_)) * kDoubledMultiples[s.multiple] / 2;
        const int offset = s.keyScaleRate ? keyCode : keyCode >> 2;
        FmOperator::Rates rates;
        rates.attack = EffectiveRate(s.attack, offset);
        rates.decay = EffectiveRate(s.decay, offset);
        rates.release = EffectiveRate(s.release, offset);
        // A percussive envelope keeps falling at its release rate.
        rates.sustain = s.sustained ? 0 : rates.release;
        FmOperator& op = operators_[i];
        op.SetRates(rates);
        op.SetSustainLevel((s.sustainLevel == 15 ? 31 : s.sustainLevel) << 5);
        op.SetWaveform(s.waveform);
        levels_[i] = OperatorLevel(i) + KeyScaleAttenuation(s.keyScaleLevel, f);
    }
}

void OplFamilyVoice::KeyOn()
{
    WriteRegisters();
    keyed_ = true;
    for (int i = 0; i < operatorCount_; ++i)
        operators_[i].KeyOn();
}

void OplFamilyVoice::KeyOff()
{
    keyed_ = false;
    for (int i = 0; i < operatorCount_; ++i)
        operators_[i].KeyOff();
}

bool OplFamilyVoice::IsDone() const
{
    if (keyed_ || TriggerPending())
        return false;
    for (int i = 0; i < operatorCount_; ++i)
        if (IsCarrier(i) && !operators_[i].Silent())
            return false;
    return true;
}

void OplFamilyVoice::RefreshAttenuation()
{
    for (int i = 0; i < 4; ++i) {
        const int envelope = operators_[i].Attenuation();
        attenuation_[i] = envelope >= fm::kMaxAttenuation ? fm::kGainTableSize : envelope + levels_[i];
    }
}

void OplFamilyVoice::RunClocks(double clocks)
{
    switch (Wiring()) {
    case Connection::kTwoSerial: RunChip<Connection::kTwoSerial>(clocks); break;
    case Connection::kTwoParallel: RunChip<Connection::kTwoParallel>(clocks); break;
    case Connection::kFourFmFm: RunChip<Connection::kFourFmFm>(clocks); break;
    case Connection::kFourFmAm: RunChip<Connection::kFourFmAm>(clocks); break;
    case Connection::kFourAmFm: RunChip<Connection::kFourAmFm>(clocks); break;
    case Connection::kFourAmAm: RunChip<Connection::kFourAmAm>(clocks); break;
    }
}

namespace {

// The output of one sample by connection, with the additions in the order
// of the chip's; op(i, modulation) is operator i's output (1..3).
template <OplFamilyVoice::Connection kConnection, class Op>
inline float Connect(float o1, Op&& op)
{
    using C = OplFamilyVoice::Connection;
    float o2, o3;
    switch (kConnection) {
    case C::kTwoSerial: return op(1, o1);
    case C::kTwoParallel: return o1 + op(1, 0.0f);
    case C::kFourFmFm: o2 = op(1, o1); o3 = op(2, o2); return op(3, o3);
    case C::kFourFmAm: o2 = op(1, o1); o3 = op(2, 0.0f); return o2 + op(3, o3);
    case C::kFourAmFm: o2 = op(1, 0.0f); o3 = op(2, o2); return o1 + op(3, o3);
    default: o2 = op(1, 0.0f); o3 = op(2, o2); return o1 + o3 + op(3, 0.0f);
    }
}

} // namespace

namespace {

constexpr int kStretch = 64; // samples per stretch; a 32-frame block at 48 kHz is 34

// The tremolo and vibrato of a stretch of samples, worked out before it.
struct LfoStretch {
    int tremoloUnits[kStretch];
    uint32_t steps[4][kStretch]; // phase increments per operator
};

struct LfoSettings {
    double tremoloStep, vibratoStep, tremoloDb, vibratoCents;
    int operators;
    const uint32_t* increment;
    const bool* vibrato;
    bool anyVibrato;
};

// The LFO values of the next n samples; advances both triangles. Nothing
// here chains from sample to sample but the phases, and the rest runs in
// vectors, four wide where the processor has them (the same products and
// sums either way).
OC_PROCESSOR_VARIANTS
void RunLfo(int n, const LfoSettings& set, double& tremoloPhase, double& vibratoPhase, LfoStretch& lfo)
{
    double tremolo[kStretch], vibrato[kStretch];
    double tp = tremoloPhase, vp = vibratoPhase;
#pragma GCC unroll 4
    for (int s = 0; s < n; ++s) {
        // The smaller of the two slopes is the rising one below half a
        // turn and the falling one above: the triangles without a choice.
        tremolo[s] = std::min(2.0 * tp, 2.0 - 2.0 * tp);
        vibrato[s] = std::min(4.0 * vp - 1.0, 3.0 - 4.0 * vp);
        tp += set.tremoloStep;
        if (tp >= 1.0)
            tp -= 1.0;
        vp += set.vibratoStep;
        if (vp >= 1.0)
            vp -= 1.0;
    }
    tremoloPhase = tp;
    vibratoPhase = vp;
    const double tremoloDb = set.tremoloDb;
    for (int s = 0; s < n; ++s)
        lfo.tremoloUnits[s] = static_cast<int>(tremoloDb * tremolo[s] / fm::kUnitDb);
    double factor[kStretch];
    if (set.anyVibrato) {
        const double cents = set.vibratoCents;
        for (int s = 0; s < n; ++s)
            factor[s] = fm::CentsFactor(cents * vibrato[s]);
    }
    for (int i = 0; i < set.operators; ++i) {
        uint32_t* steps = lfo.steps[i];
        const uint32_t increment = set.increment[i];
        if (!set.anyVibrato || !set.vibrato[i]) {
            for (int s = 0; s < n; ++s)
                steps[s] = increment;
            continue;
        }
        // The increments stay below 2^31, where the signed conversion
        // truncates as the unsigned one would, and faster.
        const double exact = increment;
        for (int s = 0; s < n; ++s)
            steps[s] = static_cast<uint32_t>(static_cast<int32_t>(exact * factor[s]));
    }
}

} // namespace

template <OplFamilyVoice::Connection kConnection>
void OplFamilyVoice::RunChip(double clocks)
{
    constexpr int kOperators =
        kConnection == Connection::kTwoSerial || kConnection == Connection::kTwoParallel ? 2 : 4;
    // The run's state lives in locals, so that it stays in registers; the
    // phases advance without the mask, which the waveform index and the
    // write back apply.
    uint32_t phase[kOperators], increment[kOperators], idle[kOperators];
    int amMask[kOperators];
    const float* wave[kOperators];
    bool vibrato[kOperators];
    bool anyVibrato = false;
    for (int i = 0; i < kOperators; ++i) {
        phase[i] = operators_[i].PhaseAccumulator();
        increment[i] = increments_[i];
        idle[i] = operators_[i].EnvelopeIdleMask();
        amMask[i] = settings_[i].am ? -1 : 0;
        wave[i] = fm::WaveformTable(settings_[i].waveform);
        vibrato[i] = settings_[i].vibrato;
        anyVibrato = anyVibrato || vibrato[i];
    }
    const LfoSettings lfoSettings{kTremoloHz / chipRate_, kVibratoHz / chipRate_, TremoloDepthDb(), VibratoDepthCents(),
                                  kOperators, increment, vibrato, anyVibrato};
    // A clock with counter & idleAll not 0 leaves every operator as it is.
    uint32_t idleAll = *std::min_element(idle, idle + kOperators);
    RefreshAttenuation();
    // The gains, looked up again when the attenuation or the tremolo moves.
    float gain[kOperators];
    int gainTremolo = 0;
    auto lookUpGains = [&](int tremoloUnits) {
        for (int i = 0; i < kOperators; ++i) {
            const int total = attenuation_[i] + (tremoloUnits & amMask[i]);
            gain[i] = total >= fm::kGainTableSize ? 0.0f : gainTable_[total];
        }
        gainTremolo = tremoloUnits;
    };
    lookUpGains(0);
    auto op = [&](int i, float modulation) {
        const uint32_t index = (phase[i] >> kIndexShift) + static_cast<uint32_t>(fm::ModulationUnits(modulation));
        return wave[i][index & 1023] * gain[i];
    };
    const bool feedback = feedback_ > 0;
    const float feedbackUnits = fm::FeedbackUnits(feedback_);
    float h0 = feedbackHistory_[0], h1 = feedbackHistory_[1];
    double tremoloPhase = tremoloPhase_, vibratoPhase = vibratoPhase_;
    uint32_t counter = envelopeCounter_;
    LfoStretch lfo;
    float levels[kStretch];
    // The sample timer's loop, written out for the same reason, in
    // stretches: the LFO values of a stretch come first, its levels become
    // band-limited steps after it.
    const double period = std::max(static_cast<double>(clocksPerSample_), ChipTimer::kMinimumPeriod);
    double t = sampleTimer_.remaining;
    while (t < clocks) {
        const double first = t;
        int n = 0;
        for (; n < kStretch && t < clocks; t += period)
            ++n;
        RunLfo(n, lfoSettings, tremoloPhase, vibratoPhase, lfo);
        for (int s = 0; s < n; ++s) {
            ++counter;
            bool gainsMove = false;
            if ((counter & idleAll) == 0) {
                for (int i = 0; i < kOperators; ++i) {
                    if (counter & idle[i])
                        continue;
                    idle[i] = operators_[i].ClockEnvelope(counter);
                    gainsMove = true;
                }
                if (gainsMove) {
                    RefreshAttenuation();
                    idleAll = *std::min_element(idle, idle + kOperators);
                }
            }
            const int tremoloUnits = lfo.tremoloUnits[s];
            if (gainsMove || tremoloUnits != gainTremolo)
                lookUpGains(tremoloUnits);
            const uint32_t feedbackIndex = feedback ? fm::FeedbackIndex(h0 + h1, feedbackUnits) : 0u;
            const float o1 = wave[0][((phase[0] >> kIndexShift) + feedbackIndex) & 1023] * gain[0];
            h1 = h0;
            h0 = o1;
            // A silent operator's zero gain on a negative wave gives -0; the
            // + 0 makes it the 0 of the output.
            levels[s] = std::clamp(Connect<kConnection>(o1, op), -1.0f, 1.0f) + 0.0f;
            for (int i = 0; i < kOperators; ++i)
                phase[i] += lfo.steps[i][s];
        }
        SetDacRun(first, period, levels, n);
    }
    sampleTimer_.remaining = t - clocks;
    for (int i = 0; i < kOperators; ++i)
        operators_[i].AdvancePhase((phase[i] - operators_[i].PhaseAccumulator()) & kPhaseMask);
    feedbackHistory_[0] = h0;
    feedbackHistory_[1] = h1;
    tremoloPhase_ = tremoloPhase;
    vibratoPhase_ = vibratoPhase;
    envelopeCounter_ = counter;
}
// ---- YM3812 ------------------------------------------------------------

Ym3812Voice::Ym3812Voice(float sampleRate) : OplFamilyVoice(sampleRate, 3579545.0, 72, 2, 10) {}

bool Ym3812Voice::SetFloat(uint32_t pid, float value)
{
    switch (pid) {
    case id::PARAM_YMFM_ALGORITHM: algorithm_ = RegisterValue(value, 0, 1); return true;
    case id::PARAM_YMFM_AMS: deepTremolo_ = RegisterValue(value, 0, 1) == 1; return true;
    case id::PARAM_YMFM_PMS: deepVibrato_ = RegisterValue(value, 0, 1) == 1; return true;
    default: return OplFamilyVoice::SetFloat(pid, value);
    }
}

// ---- YMF262 ------------------------------------------------------------

Ymf262Voice::Ymf262Voice(float sampleRate) : OplFamilyVoice(sampleRate, 14318180.0, 288, 4, 10) {}

bool Ymf262Voice::SetFloat(uint32_t pid, float value)
{
    switch (pid) {
    case id::PARAM_YMFM_ALGORITHM: algorithm_ = RegisterValue(value, 0, 3); return true;
    case id::PARAM_YMFM_PAN: hardPan_ = RegisterValue(value, -1, 1); return true;
    case id::PARAM_YMFM_AMS: deepTremolo_ = RegisterValue(value, 0, 1) == 1; return true;
    case id::PARAM_YMFM_PMS: deepVibrato_ = RegisterValue(value, 0, 1) == 1; return true;
    default: return OplFamilyVoice::SetFloat(pid, value);
    }
}

bool Ymf262Voice::IsCarrier(int op) const
{
    switch (algorithm_) {
    case 0: return op == 3;
    case 1: return op == 1 || op == 3;
    case 2: return op == 0 || op == 3;
    default: return op == 0 || op == 2 || op == 3;
    }
}

OplFamilyVoice::Connection Ymf262Voice::Wiring() const
{
    switch (algorithm_) {
    case 0: return Connection::kFourFmFm;
    case 1: return Connection::kFourFmAm;
    case 2: return Connection::kFourAmFm;
    default: return Connection::kFourAmAm;
    }
}

// ---- YM2413 ------------------------------------------------------------

Ym2413Voice::Ym2413Voice(float sampleRate) : OplFamilyVoice(sampleRate, 3579545.0, 72, 2, 9) {}

bool Ym2413Voice::SetFloat(uint32_t pid, float value)
{
    // The channel has a modulator and a carrier only.
    if (pid == id::PARAM_YMFM_OP_INDEX) {
        currentOp_ = RegisterValue(value, 0, 1);
        return true;
    }
    return OplFamilyVoice::SetFloat(pid, value);
}

int Ym2413Voice::OperatorLevel(int op) const
{
    if (op == 0)
        return settings_[0].level << 3;
    return volumeRegister_ << 5; // 3 dB steps
}

void Ym2413Voice::WriteRegisters()
{
    volumeRegister_ = 15 - VolumeRegister(gain_, 15);
    OplFamilyVoice::WriteRegisters();
}

int Ym2413Voice::KeyScaleAttenuation(int setting, FrequencyRegisters f) const
{
    // OPLL order of the settings: off, 1.5, 3 and 6 dB per octave.
    static constexpr int kShift[4] = {-1, 2, 1, 0};
    if (setting == 0)
        return 0;
    return FullKeyScale(f, fnumberBits_) >> kShift[setting];
}

} // namespace oc
