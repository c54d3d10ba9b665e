#pragma once
// The operator shared by the Yamaha FM chips: a phase generator reading a
// 1024-step waveform, and the four-phase envelope generator whose rates
// follow the chips' common rate table. Attenuation is counted in the
// 10-bit envelope unit of 0.09375 dB (1023 = silence).
#include <cstdint>

namespace oc {

namespace fm {
inline constexpr int kMaxAttenuation = 0x3FF;
inline constexpr int kPhaseBits = 20;          // phase accumulator width
inline constexpr int kWaveBits = 10;           // waveform index width
inline constexpr double kUnitDb = 0.09375;     // one attenuation unit
// Attenuation units of a level in decibels.
constexpr int DbToUnits(double db) { return static_cast<int>(db / kUnitDb + 0.5); }
inline constexpr int kGainTableSize = 4096;
// Tables shared by every operator, built once.
const float* GainTable();  // kGainTableSize entries
const float* SineTable();  // 1 << kWaveBits entries
// Linear gain of an attenuation (any non-negative number of units).
inline float AttenuationGain(int units)
{
    return units >= kGainTableSize ? 0.0f : GainTable()[units < 0 ? 0 : units];
}
// 2^(cents/1200) for the few cents of an LFO's vibrato, without a call
// into the maths library per sample.
inline double CentsFactor(double cents)
{
    const double x = cents * (0.69314718055994531 / 1200.0);
    return 1.0 + x * (1.0 + x * (0.5 + x * (1.0 / 6.0)));
}
// Self-feedback of the first operator: the mean of its last two outputs
// shifts its phase by pi/16 at setting 1, doubling per step up to 4 pi at 7.
// Returns the factor on the sum of the two outputs, as modulation.
inline float FeedbackScale(int setting) { return setting <= 0 ? 0.0f : static_cast<float>(1 << setting) / 512.0f; }
// Operator modulation input in 1024-per-cycle units.
inline int32_t ModulationUnits(float modulation) { return static_cast<int32_t>(modulation * 4096.0f); }
// The feedback as ModulationUnits of the sum of the two outputs, in one
// product: the scale and the units are powers of two, so the index is the
// same, one product sooner on the chain from one sample to the next.
inline uint32_t FeedbackIndex(float outputSum, float feedbackUnits)
{
    return static_cast<uint32_t>(static_cast<int32_t>(outputSum * feedbackUnits));
}
// FeedbackScale times the units of ModulationUnits, for FeedbackIndex.
inline float FeedbackUnits(int setting) { return FeedbackScale(setting) * 4096.0f; }
// How many chip samples of a stretch to run from clock `t` on, at most
// `most`, without summing the periods first: the loop that runs the samples
// sums them as the timer does, beside the work of each sample, and the
// timer's test after the stretch starts any sample left out. So the count
// must never exceed what the timer starts before `clocks`: every sample k
// up to (clocks - t) / period less a millionth starts a millionth of a
// period before `clocks` or earlier, far beyond the rounding of a few dozen
// sums; a quotient that close to a whole number leaves its last sample to
// the next stretch.
inline int StretchLength(double t, double clocks, double period, int most)
{
    const double quotient = (clocks - t) / period - 1e-6;
    if (quotient >= most)
        return most;
    // t < clocks, so the quotient is above -1 and this is at least 1.
    const int n = static_cast<int>(quotient) + 1;
    return n < 1 ? 1 : n;
}
// Waveform w (0 sine, 1 half-sine, 2 absolute sine, 3 quarter pulses,
// 4 alternating sine, 5 alternating absolute sine, 6 square, 7 derived
// square) at a 10-bit phase index.
float Waveform(int waveform, uint32_t index);
// Waveform w (0..7) at every 10-bit index, built once: a lookup instead of
// the choice of shape per sample.
const float* WaveformTable(int waveform);
} // namespace fm

enum class EnvelopePhase : uint8_t { kAttack, kDecay, kSustain, kRelease, kOff };

// SSG envelope modes of the OPN family: register value 8..15, 0 = off.
struct SsgEnvelope {
    int mode = 0;
    bool Enabled() const { return mode & 8; }
    bool Hold() const { return mode & 1; }
    bool Alternate() const { return mode & 2; }
    bool Attack() const { return mode & 4; }
};

class FmOperator {
public:
    // Effective rates 0..63 of each phase, after key scaling.
    struct Rates {
        int attack = 0, decay = 0, sustain = 0, release = 0;
    };

    void KeyOn();
    void KeyOff();
    // One envelope clock; `counter` is the chip's global envelope counter.
    // Returns EnvelopeIdleMask() after it, which a chip asks for after every
    // clock: one call instead of two, with the state still at hand.
    uint32_t ClockEnvelope(uint32_t counter);
    // Output -1..1 at the current phase plus `modulation` (1024 = one
    // cycle), with `extraAttenuation` (total level, key scaling, AM).
    float Compute(int32_t modulation, int extraAttenuation) const
    {
        const int envelope = Attenuation();
        if (envelope >= fm::kMaxAttenuation)
            return 0.0f;
        const uint32_t index = (phase_ >> (fm::kPhaseBits - fm::kWaveBits)) + static_cast<uint32_t>(modulation);
        const float wave = waveform_ == 0 ? sine_[index & 1023] : fm::Waveform(waveform_, index);
        const int total = envelope + (extraAttenuation > 0 ? extraAttenuation : 0);
        return total >= fm::kGainTableSize ? 0.0f : wave * gain_[total];
    }
    void AdvancePhase(uint32_t increment) { phase_ = (phase_ + increment) & ((1u << fm::kPhaseBits) - 1); }
    // The phase accumulator, for chips that advance a copy of it through a
    // run of samples and add the difference back with AdvancePhase.
    uint32_t PhaseAccumulator() const { return phase_; }

    void SetRates(const Rates& r) { rates_ = r; }
    void SetSustainLevel(int units) { sustainLevel_ = units; }
    void SetWaveform(int w) { waveform_ = w; }
    void SetSsg(SsgEnvelope ssg)
    {
        ssg_ = ssg;
        ssgInverted_ = ssgInverted_ && ssg.Enabled();
    }
    // Chips whose envelope counts in coarser steps (the OPL family's 9-bit
    // attenuation) move several units per increment.
    void SetIncrementScale(int s) { incrementScale_ = s; }

    EnvelopePhase Phase() const { return envelopePhase_; }
    // A mask m such that ClockEnvelope(counter) changes nothing while
    // counter & m is not 0 and the operator is left alone (no other call
    // than Compute, AdvancePhase and the accessors): the envelope is off, or
    // no phase change is due and the rate skips those clocks. Slow envelopes
    // skip most clocks, and a chip can test the mask instead of calling.
    // Masks are 0, 2^k - 1 or all ones, so the smallest of several serves
    // for all of them.
    uint32_t EnvelopeIdleMask() const;
    // The attenuation heard: an inverted SSG envelope mirrors its level.
    int Attenuation() const
    {
        if (envelopePhase_ == EnvelopePhase::kOff)
            return fm::kMaxAttenuation;
        if (ssgInverted_ && envelopePhase_ != EnvelopePhase::kRelease)
            return (kSsgBoundary - attenuation_) & fm::kMaxAttenuation;
        return attenuation_;
    }
    // Released and fallen to silence.
    bool Silent() const
    {
        return envelopePhase_ == EnvelopePhase::kOff
            || (envelopePhase_ == EnvelopePhase::kRelease && Attenuation() >= fm::kMaxAttenuation);
    }

private:
    static constexpr int kSsgBoundary = 0x200;
    int CurrentRate() const;
    // The clocks a rate skips: a counter with any of these bits set brings
    // no step (rate 0 never steps).
    static uint32_t SkippedClocks(int rate);
    static int Increment(int rate, uint32_t counter);
    // ClockEnvelope's step, without the mask after it.
    void StepEnvelope(uint32_t counter);
    // SSG envelopes repeat, alternate or hold when the attenuation passes
    // the half-way point.
    void ApplySsgBoundary();

    const float* sine_ = fm::SineTable();
    const float* gain_ = fm::GainTable();
    uint32_t phase_ = 0;
    int attenuation_ = fm::kMaxAttenuation;
    EnvelopePhase envelopePhase_ = EnvelopePhase::kOff;
    Rates rates_;
    int sustainLevel_ = 0;
    int waveform_ = 0;
    int incrementScale_ = 1;
    SsgEnvelope ssg_;
    bool ssgInverted_ = false;
};

} // namespace oc
