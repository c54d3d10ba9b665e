#include "generators/chips/Opn.h"

#include <algorithm>
#include <cmath>

#include "system/Ids.h"

namespace oc {

namespace {

constexpr double kChipRate = Ym2612Voice::kClock / Ym2612Voice::kClocksPerSample;
constexpr int kEnvelopeDivider = 3; // the envelope clocks every third sample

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


int EffectiveRate(int rate, int keyScaleOffset)
{
    return rate == 0 ? 0 : std::min(63, 2 * rate + keyScaleOffset);
}

} // namespace

Ym2612Voice::Ym2612Voice(float sampleRate) : ChipVoice(sampleRate, kClock) {}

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
    case id::PARAM_YMFM_OP_ATTACK_RATE: op.attack = RegisterValue(value, 0, 31); return true;
    case id::PARAM_YMFM_OP_DECAY_RATE: op.decay = RegisterValue(value, 0, 31); return true;
    case id::PARAM_YMFM_OP_SUSTAIN_RATE: op.sustainRate = RegisterValue(value, 0, 31); return true;
    case id::PARAM_YMFM_OP_SUSTAIN_LEVEL: op.sustainLevel = RegisterValue(value, 0, 15); return true;
    case id::PARAM_YMFM_OP_RELEASE_RATE: op.release = RegisterValue(value, 0, 15); return true;
    case id::PARAM_YMFM_OP_LEVEL: op.level = RegisterValue(value, 0, 127); return true;
    case id::PARAM_YMFM_OP_FREQ_RATIO: op.multiple = RegisterValue(value, 0, 15); return true;
    case id::PARAM_YMFM_OP_DETUNE: op.detune = RegisterValue(value, 0, 7); return true;
    case id::PARAM_YMFM_OP_KEY_SCALE_RATE: op.keyScale = RegisterValue(value, 0, 3); return true;
    case id::PARAM_YMFM_OP_SSG_ENVELOPE: op.ssg = RegisterValue(value, 0, 8); return true;
    case id::PARAM_YMFM_OP_AM: op.am = value != 0.0f; return true;
    default: return ChipVoice::SetFloat(pid, value);
    }
}

void Ym2612Voice::WriteRegisters()
{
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
    for (FmOperator& op : operators_)
        op.KeyOn();
}

void Ym2612Voice::KeyOff()
{
    keyed_ = false;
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

float Ym2612Voice::Operator(int op, float modulation)
{
    int am = settings_[op].am ? amUnits_ : 0;
    return operators_[op].Compute(fm::ModulationUnits(modulation), levels_[op] + am);
}

float Ym2612Voice::ComputeSample()
{
    float feedback = 0.0f;
    if (feedback_ > 0)
        feedback = (feedbackHistory_[0] + feedbackHistory_[1]) * fm::FeedbackScale(feedback_);
    float o1 = Operator(0, feedback);
    feedbackHistory_[1] = feedbackHistory_[0];
    feedbackHistory_[0] = o1;
    float o2, o3, o4;
    switch (algorithm_) {
    case 0: o2 = Operator(1, o1); o3 = Operator(2, o2); o4 = Operator(3, o3); return o4;
    case 1: o2 = Operator(1, 0); o3 = Operator(2, o1 + o2); o4 = Operator(3, o3); return o4;
    case 2: o2 = Operator(1, 0); o3 = Operator(2, o2); o4 = Operator(3, o1 + o3); return o4;
    case 3: o2 = Operator(1, o1); o3 = Operator(2, 0); o4 = Operator(3, o2 + o3); return o4;
    case 4: o2 = Operator(1, o1); o3 = Operator(2, 0); o4 = Operator(3, o3); return o2 + o4;
    case 5: o2 = Operator(1, o1); o3 = Operator(2, o1); o4 = Operator(3, o1); return o2 + o3 + o4;
    case 6: o2 = Operator(1, o1); o3 = Operator(2, 0); o4 = Operator(3, 0); return o2 + o3 + o4;
    default: o2 = Operator(1, 0); o3 = Operator(2, 0); o4 = Operator(3, 0); return o1 + o2 + o3 + o4;
    }
}

void Ym2612Voice::RunClocks(double clocks)
{
    const double lfoStep = lfo_ >= 0 ? kLfoFrequencies[lfo_] / kChipRate : 0.0;
    const double pmCents = lfo_ >= 0 ? kPmDepthCents[pms_] : 0.0;
    const double amDb = lfo_ >= 0 ? kAmDepthDb[ams_] : 0.0;
    sampleTimer_.Run(clocks, kClocksPerSample, [&](double t) {
        const double lfoTriangle = lfoPhase_ < 0.5 ? 2.0 * lfoPhase_ : 2.0 - 2.0 * lfoPhase_; // 0..1
        amUnits_ = amDb > 0.0 ? static_cast<int>(amDb * lfoTriangle / fm::kUnitDb) : 0;
        if (++envelopeDivider_ >= kEnvelopeDivider) {
            envelopeDivider_ = 0;
            ++envelopeCounter_;
            for (FmOperator& op : operators_)
                op.ClockEnvelope(envelopeCounter_);
        }
        // The accumulator of the output stage saturates.
        SetDac(t, std::clamp(ComputeSample(), -1.0f, 1.0f));
        if (pmCents > 0.0) {
            const double vibrato = fm::CentsFactor(pmCents * (2.0 * lfoTriangle - 1.0));
            for (int i = 0; i < 4; ++i)
                operators_[i].AdvancePhase(static_cast<uint32_t>(increments_[i] * vibrato));
        } else {
            for (int i = 0; i < 4; ++i)
                operators_[i].AdvancePhase(increments_[i]);
        }
        lfoPhase_ += lfoStep;
        if (lfoPhase_ >= 1.0)
            lfoPhase_ -= 1.0;
    });
}

} // namespace oc
