/*
 * Runs a two-part synthesis voice element: lookup tables turn a phase and an attenuation into a
 * sample, and an envelope state machine moves that attenuation clock by clock. KeyOn and KeyOff
 * pick the phase; each ClockEnvelope then settles due phase changes, turns the current rate and
 * the shared counter into an increment, and applies it. The returned mask is worked out from the
 * state after that step, so a caller can skip clocks that would change nothing. Rates and SSG mode
 * need to be set before KeyOn, which reads both.
 */
#include "generators/chips/FmOperator.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace oc {

namespace fm {

const float* GainTable()
{
    // Entry 64 is 6 dB down, a gain of about 0.501.
    static const std::array<float, kGainTableSize> table = [] {
        std::array<float, kGainTableSize> t{};
        for (int i = 0; i < kGainTableSize; ++i)
            t[i] = static_cast<float>(std::pow(10.0, -i * kUnitDb / 20.0));
        return t;
    }();
    return table.data();
}

const float* SineTable()
{
    // Sampling at i + 0.5 keeps every entry off zero and makes the halves exact mirrors in index:
    // entries 0 and 511 sit equally far from the zero crossings.
    static const std::array<float, 1 << kWaveBits> table = [] {
        std::array<float, 1 << kWaveBits> t{};
        for (int i = 0; i < (1 << kWaveBits); ++i)
            t[i] = static_cast<float>(std::sin(2.0 * 3.14159265358979323846 * (i + 0.5) / (1 << kWaveBits)));
        return t;
    }();
    return table.data();
}

float Waveform(int waveform, uint32_t index)
{
    const float* sine = SineTable();
    // Compute passes a phase plus modulation that may have wrapped below zero as unsigned; the
    // mask folds it back into one cycle.
    index &= 1023;
    const bool secondHalf = index & 512;
    switch (waveform) {
    case 1: return secondHalf ? 0.0f : sine[index];
    case 2: return sine[index & 511];
    case 3: return (index & 256) ? 0.0f : sine[index & 255];
    case 4: return secondHalf ? 0.0f : sine[(index << 1) & 1023];
    case 5: return secondHalf ? 0.0f : sine[(index << 1) & 511];
    case 6: return secondHalf ? -1.0f : 1.0f;
    case 7: {
        // An exponential fall from full level across each half cycle.
        float magnitude = AttenuationGain(static_cast<int>((index & 511) << 3));
        // The second half runs mirrored, from 4088 units at index 512 up to full negative level at
        // 1023.
        return secondHalf ? -AttenuationGain(static_cast<int>((511 - (index & 511)) << 3)) : magnitude;
    }
    default: return sine[index];
    }
}

const float* WaveformTable(int waveform)
{
    static const std::array<std::array<float, 1 << kWaveBits>, 8> tables = [] {
        std::array<std::array<float, 1 << kWaveBits>, 8> t{};
        for (int w = 0; w < 8; ++w)
            for (uint32_t i = 0; i < (1u << kWaveBits); ++i)
                t[static_cast<std::size_t>(w)][i] = Waveform(w, i);
        return t;
    }();
    return tables[static_cast<std::size_t>(waveform & 7)].data();
}

} // namespace fm

namespace {

// Attenuation increments of the four rates within each group of four,
// over eight consecutive updates.
constexpr uint8_t kIncrementPatterns[4][8] = {
    {0, 1, 0, 1, 0, 1, 0, 1},
    {0, 1, 0, 1, 1, 1, 0, 1},
    {0, 1, 1, 1, 0, 1, 1, 1},
    {0, 1, 1, 1, 1, 1, 1, 1},
};

} // namespace

uint32_t FmOperator::SkippedClocks(int rate)
{
    if (rate <= 0)
        return ~0u;
    // Slow rates update only on every 2^(11-group)-th clock.
    const int group = std::min(rate, 63) >> 2;
    // Rate 20 is group 5, giving mask 63: one clock in 64 can step. From rate 44 on, no clock is
    // skipped.
    return group < 11 ? (1u << (11 - group)) - 1 : 0;
}

int FmOperator::Increment(int rate, uint32_t counter)
{
    // Rate 0 needs its own test, because a counter of 0 passes even an all-ones mask.
    if (rate <= 0 || (counter & SkippedClocks(rate)))
        return 0;
    rate = std::min(rate, 63);
    const int group = rate >> 2;
    if (group < 11)
        return kIncrementPatterns[rate & 3][(counter >> (11 - group)) & 7];
    // Rate 48 (group 12) doubles its row to 0, 2, 0, 2; rates 60 to 63 reach steps of 16.
    return kIncrementPatterns[rate & 3][counter & 7] << (group - 11);
}

uint32_t FmOperator::EnvelopeIdleMask() const
{
    // Phase changes due at the next clock happen whatever the rate says.
    if (envelopePhase_ == EnvelopePhase::kOff)
        return ~0u;
    if (envelopePhase_ == EnvelopePhase::kAttack && attenuation_ == 0)
        return 0;
    if (envelopePhase_ == EnvelopePhase::kDecay && attenuation_ >= sustainLevel_)
        return 0;
    return SkippedClocks(CurrentRate());
}

int FmOperator::CurrentRate() const
{
    switch (envelopePhase_) {
    case EnvelopePhase::kAttack: return rates_.attack;
    case EnvelopePhase::kDecay: return rates_.decay;
    case EnvelopePhase::kSustain: return rates_.sustain;
    case EnvelopePhase::kRelease: return rates_.release;
    default: return 0;
    }
}

// Slower attacks start from whatever attenuation is left, so a retriggered note rises from its
// present level instead of dropping to silence first.
void FmOperator::KeyOn()
{
    phase_ = 0;
    ssgInverted_ = ssg_.Enabled() && ssg_.Attack();
    envelopePhase_ = EnvelopePhase::kAttack;
    // The fastest attack rates jump straight to full level.
    if (rates_.attack >= 62)
        attenuation_ = 0;
}

void FmOperator::KeyOff()
{
    if (envelopePhase_ == EnvelopePhase::kOff)
        return;
    // Leaving an inverted SSG envelope keeps the level it is heard at.
    if (ssg_.Enabled() && ssgInverted_)
        attenuation_ = (kSsgBoundary - attenuation_) & fm::kMaxAttenuation;
    // Cleared only after the test above has used it to convert the level.
    ssgInverted_ = false;
    envelopePhase_ = EnvelopePhase::kRelease;
}

void FmOperator::ApplySsgBoundary()
{
    if (attenuation_ < kSsgBoundary || envelopePhase_ == EnvelopePhase::kRelease)
        return;
    if (ssg_.Hold()) {
        // A held envelope keeps coming back here at maximum attenuation; the level test lets the
        // inversion flip just once.
        if (ssg_.Alternate() && attenuation_ < fm::kMaxAttenuation)
            ssgInverted_ = !ssgInverted_;
        attenuation_ = fm::kMaxAttenuation;
        envelopePhase_ = EnvelopePhase::kSustain;
        return;
    }
    if (ssg_.Alternate())
        ssgInverted_ = !ssgInverted_;
    else
        phase_ = 0;
    attenuation_ = 0;
    envelopePhase_ = rates_.attack >= 62 ? EnvelopePhase::kDecay : EnvelopePhase::kAttack;
    if (envelopePhase_ == EnvelopePhase::kAttack)
        attenuation_ = kSsgBoundary - 1;
}

void FmOperator::StepEnvelope(uint32_t counter)
{
    if (envelopePhase_ == EnvelopePhase::kOff)
        return;
    // Both tests run before the rate is read, so with a sustain level of 0 one clock can pass from
    // attack through decay into sustain.
    if (envelopePhase_ == EnvelopePhase::kAttack && attenuation_ == 0)
        envelopePhase_ = EnvelopePhase::kDecay;
    if (envelopePhase_ == EnvelopePhase::kDecay && attenuation_ >= sustainLevel_)
        envelopePhase_ = EnvelopePhase::kSustain;

    const int inc = Increment(CurrentRate(), counter) * incrementScale_;
    if (inc == 0)
        return;
    if (envelopePhase_ == EnvelopePhase::kAttack) {
        // The step shrinks with the attenuation: at 511 with inc 1, -512 >> 4 gives -32, leaving
        // 479. The shift rounds down, so even attenuation 1 still reaches 0.
        if (rates_.attack < 62)
            attenuation_ += (~attenuation_ * inc) >> 4;
        // An increment of 16 subtracts attenuation + 1, which lands on -1.
        attenuation_ = std::max(0, attenuation_);
        return;
    }
    // SSG envelopes move four times as fast through their half range.
    attenuation_ += ssg_.Enabled() && envelopePhase_ != EnvelopePhase::kRelease ? 4 * inc : inc;
    if (ssg_.Enabled())
        ApplySsgBoundary();
    if (attenuation_ >= fm::kMaxAttenuation) {
        attenuation_ = fm::kMaxAttenuation;
        // Only a release switches the operator off; decay and sustain stay at the maximum until
        // key off.
        if (envelopePhase_ == EnvelopePhase::kRelease)
            envelopePhase_ = EnvelopePhase::kOff;
    }
}

uint32_t FmOperator::ClockEnvelope(uint32_t counter)
{
    StepEnvelope(counter);
    return EnvelopeIdleMask();
}

} // namespace oc
