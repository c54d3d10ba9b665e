/*
 * Steps a tone flip-flop, a noise shift register and a 32-step envelope in clock time and reports
 * the gated level to SetDac after every tick. RunClocks merges the three timers, and Output reads
 * the state they leave. WriteRegisters has to run before a new pitch, gain or envelope rate
 * reaches RunClocks, while mixer, noise and shape changes act directly.
 */
#include "generators/chips/Ym2149.h"

#include <algorithm>
#include <cmath>

#include "system/Ids.h"

namespace oc {

namespace {

constexpr int kEnvelopeSteps = 32;

} // namespace

Ym2149Voice::Ym2149Voice(float sampleRate) : ChipVoice(sampleRate, kClock) {}

bool Ym2149Voice::SetFloat(uint32_t pid, float value)
{
    switch (pid) {
    case id::PARAM_YM2149_MIXER: mixer_ = RegisterValue(value, 0, 3); return true;
    case id::PARAM_YM2149_NOISE_FREQUENCY: noisePeriod_ = RegisterValue(value, 0, 31); return true;
    // Value 0 turns the envelope off and 1 to 8 select chip shapes 8 to 15 through 7 + shape_, so
    // 3 means shape 10.
    case id::PARAM_YM2149_ENV_SHAPE: {
        int shape = RegisterValue(value, 0, 8);
        if (shape != shape_) {
            shape_ = shape;
            RestartEnvelope(); // writing the shape register restarts the envelope
        }
        return true;
    }
    case id::PARAM_YM2149_ENV_AUTO_FREQUENCY: autoEnvelope_ = value != 0.0f; return true;
    case id::PARAM_YM2149_ENV_AUTO_FREQUENCY_OCTAVE: autoOctave_ = RegisterValue(value, -8, 8); return true;
    case id::PARAM_YM2149_ENV_MANUAL_FREQUENCY: manualEnvelopePeriod_ = RegisterValue(value, 0, 65535); return true;
    default: return ChipVoice::SetFloat(pid, value);
    }
}

float Ym2149Voice::DacLevel(int level)
{
    // About 1.5 dB per step of the 32-step scale.
    if (level <= 0)
        return 0.0f;
    return static_cast<float>(std::pow(10.0, -(31 - std::min(level, 31)) * 1.5 / 20.0));
}

Ym2149Voice::EnvelopeShape Ym2149Voice::ShapeFor(int shapeRegister)
{
    switch (shapeRegister) {
    case 8: return {false, false, false, 0};
    case 9: return {false, true, false, 0};
    case 10: return {false, false, true, 0};
    case 11: return {false, true, false, 31};
    case 12: return {true, false, false, 0};
    case 13: return {true, true, false, 31};
    case 14: return {true, false, true, 0};
    default: return {true, true, false, 0};
    }
}

void Ym2149Voice::RestartEnvelope()
{
    envelopeStep_ = 0;
    envelopeRising_ = ShapeFor(7 + shape_).attack;
    envelopeHolding_ = false;
    envelopeTimer_.remaining = 0.0;
}

void Ym2149Voice::KeyOn()
{
    RestartEnvelope();
}

void Ym2149Voice::WriteRegisters()
{
    const double scale = Prescale();
    // RunClocks flips the tone every 8 * scale * tonePeriod_ clocks, and two flips make a cycle,
    // hence the 16.
    double tone = frequency_ > 0.0f ? std::round(kClock / (16.0 * scale * frequency_)) : 4095.0;
    tonePeriod_ = static_cast<int>(std::clamp(tone, 1.0, 4095.0));
    if (autoEnvelope_) {
        double f = frequency_ * std::ldexp(1.0, autoOctave_);
        // One ramp is 32 steps of 8 * scale clocks per period unit, hence the 256. Octave -1
        // halves the ramp rate; the alternating shapes need two ramps per repeat, so they sound an
        // octave lower still.
        double period = f > 0.0 ? std::round(kClock / (256.0 * scale * f)) : 65535.0;
        envelopePeriod_ = static_cast<int>(std::clamp(period, 1.0, 65535.0));
    } else {
        envelopePeriod_ = std::max(1, manualEnvelopePeriod_);
    }
    volume_ = VolumeRegister(gain_, 15);
}

int Ym2149Voice::EnvelopeLevel() const
{
    if (envelopeHolding_)
        return ShapeFor(7 + shape_).holdLevel;
    return envelopeRising_ ? envelopeStep_ : kEnvelopeSteps - 1 - envelopeStep_;
}

void Ym2149Voice::StepEnvelope()
{
    if (envelopeHolding_)
        return;
    if (++envelopeStep_ < kEnvelopeSteps)
        return;
    // A finished ramp stops at holdLevel, turns round, or with neither flag set repeats in the
    // same direction.
    EnvelopeShape shape = ShapeFor(7 + shape_);
    envelopeStep_ = 0;
    if (shape.hold)
        envelopeHolding_ = true;
    else if (shape.alternate)
        envelopeRising_ = !envelopeRising_;
}

void Ym2149Voice::StepNoise()
{
    // 17-bit register, taps at bits 0 and 3.
    uint32_t feedback = (lfsr_ ^ (lfsr_ >> 3)) & 1;
    // The new bit enters at bit 16. An all-zero register would feed back zeros forever, so lfsr_
    // has to start nonzero.
    lfsr_ = (lfsr_ >> 1) | (feedback << 16);
}

float Ym2149Voice::Output() const
{
    // The envelope replaces the volume rather than scaling it, so this check is what lets volume 0
    // silence an enveloped voice.
    if (volume_ == 0)
        return 0.0f;
    // Mixer bits enable tone and noise; a disabled source reads as high, so
    // with both off the channel outputs its volume as a constant level.
    bool toneGate = !(mixer_ & 2) || toneHigh_;
    bool noiseGate = !(mixer_ & 1) || (lfsr_ & 1);
    if (!(toneGate && noiseGate))
        return 0.0f;
    int level = shape_ != 0 ? EnvelopeLevel() : 2 * volume_ + 1;
    return DacLevel(level);
}

void Ym2149Voice::RunClocks(double clocks)
{
    const double scale = Prescale();
    // A noise period of 0 counts as 1, since a zero period would keep the loop below at the same t
    // forever.
    const double periods[3] = {8.0 * scale * tonePeriod_, 16.0 * scale * std::max(1, noisePeriod_),
                               8.0 * scale * envelopePeriod_};
    ChipTimer* timers[3] = {&toneTimer_, &noiseTimer_, &envelopeTimer_};
    const bool envelopeRuns = shape_ != 0;
    SetDac(0.0, Output());
    // Merge the three timers' ticks in time order.
    double next[3];
    for (int i = 0; i < 3; ++i)
        next[i] = timers[i]->remaining;
    if (!envelopeRuns)
        next[2] = 1e300;
    if (!(mixer_ & 1))
        next[1] = 1e300; // a disabled noise generator cannot be heard
    while (true) {
        int which = 0;
        for (int i = 1; i < 3; ++i)
            if (next[i] < next[which])
                which = i;
        double t = next[which];
        if (t >= clocks)
            break;
        if (which == 0)
            toneHigh_ = !toneHigh_;
        else if (which == 1)
            StepNoise();
        else
            StepEnvelope();
        next[which] = t + periods[which];
        SetDac(t, Output());
    }
    // Times become relative to the next run's start: a tick due at 130 in a run of 100 clocks
    // leaves 30. A timer parked at 1e300 keeps its old remainder and resumes from there.
    for (int i = 0; i < 3; ++i)
        timers[i]->remaining = next[i] >= 1e299 ? timers[i]->remaining : next[i] - clocks;
}

} // namespace oc
