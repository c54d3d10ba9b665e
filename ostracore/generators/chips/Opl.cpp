#include "generators/chips/Opl.h"

#include <algorithm>
#include <cmath>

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

float OplFamilyVoice::Operator(int op, float modulation)
{
    int extra = levels_[op];
    if (settings_[op].am)
        extra += tremoloUnits_;
    return operators_[op].Compute(fm::ModulationUnits(modulation), extra);
}

float OplFamilyVoice::SelfFeedback() const
{
    if (feedback_ == 0)
        return 0.0f;
    return (feedbackHistory_[0] + feedbackHistory_[1]) * fm::FeedbackScale(feedback_);
}

void OplFamilyVoice::RememberFeedback(float out)
{
    feedbackHistory_[1] = feedbackHistory_[0];
    feedbackHistory_[0] = out;
}

void OplFamilyVoice::RunClocks(double clocks)
{
    const double tremoloStep = kTremoloHz / chipRate_, vibratoStep = kVibratoHz / chipRate_;
    const double tremoloDb = TremoloDepthDb(), vibratoCents = VibratoDepthCents();
    bool anyVibrato = false;
    for (int i = 0; i < operatorCount_; ++i)
        anyVibrato = anyVibrato || settings_[i].vibrato;
    sampleTimer_.Run(clocks, clocksPerSample_, [&](double t) {
        ++envelopeCounter_;
        for (int i = 0; i < operatorCount_; ++i)
            operators_[i].ClockEnvelope(envelopeCounter_);
        const double tremolo = tremoloPhase_ < 0.5 ? 2.0 * tremoloPhase_ : 2.0 - 2.0 * tremoloPhase_;
        tremoloUnits_ = static_cast<int>(tremoloDb * tremolo / fm::kUnitDb);
        SetDac(t, std::clamp(ComputeSample(), -1.0f, 1.0f));
        double vibrato = 1.0;
        if (anyVibrato) {
            const double tri = vibratoPhase_ < 0.5 ? 4.0 * vibratoPhase_ - 1.0 : 3.0 - 4.0 * vibratoPhase_;
            vibrato = fm::CentsFactor(vibratoCents * tri);
        }
        for (int i = 0; i < operatorCount_; ++i) {
            uint32_t inc = increments_[i];
            if (settings_[i].vibrato)
                inc = static_cast<uint32_t>(inc * vibrato);
            operators_[i].AdvancePhase(inc);
        }
        tremoloPhase_ += tremoloStep;
        if (tremoloPhase_ >= 1.0)
            tremoloPhase_ -= 1.0;
        vibratoPhase_ += vibratoStep;
        if (vibratoPhase_ >= 1.0)
            vibratoPhase_ -= 1.0;
    });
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

float Ym3812Voice::ComputeSample()
{
    float m = Operator(0, SelfFeedback());
    RememberFeedback(m);
    if (algorithm_ == 1)
        return m + Operator(1, 0.0f);
    return Operator(1, m);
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

float Ymf262Voice::ComputeSample()
{
    float o1 = Operator(0, SelfFeedback());
    RememberFeedback(o1);
    switch (algorithm_) {
    case 0: { // FM-FM: 1 -> 2 -> 3 -> 4
        float o2 = Operator(1, o1);
        float o3 = Operator(2, o2);
        return Operator(3, o3);
    }
    case 1: { // FM-AM: (1 -> 2) + (3 -> 4)
        float o2 = Operator(1, o1);
        float o3 = Operator(2, 0.0f);
        return o2 + Operator(3, o3);
    }
    case 2: { // AM-FM: 1 + (2 -> 3 -> 4)
        float o2 = Operator(1, 0.0f);
        float o3 = Operator(2, o2);
        return o1 + Operator(3, o3);
    }
    default: { // AM-AM: 1 + (2 -> 3) + 4
        float o2 = Operator(1, 0.0f);
        float o3 = Operator(2, o2);
        return o1 + o3 + Operator(3, 0.0f);
    }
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

float Ym2413Voice::ComputeSample()
{
    float m = Operator(0, SelfFeedback());
    RememberFeedback(m);
    return Operator(1, m);
}

} // namespace oc
