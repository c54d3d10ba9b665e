/*
 * Turns frequency and gain into register values, then clocks a 16-step pulse or an accumulator
 * sawtooth and hands every level to SetDac with its time within the run. WriteRegisters sets the
 * period and level that RunClocks reads, so a new pitch or gain is heard only after it has run.
 * Step and accumulator carry over between runs, so the waveform continues until KeyOn resets it.
 */
#include "generators/chips/Vrc6.h"

#include <algorithm>
#include <cmath>

#include "generators/chips/Nes2A03.h"
#include "system/Ids.h"

namespace oc {

namespace {

constexpr float kDacStep = 1.0f / 31.0f;

int TwelveBitPeriod(float frequency, double divider)
{
    if (frequency <= 0.0f)
        return 0xFFF;
    // The register holds one less than the clocks per step, and RunClocks adds the one back.
    // Pitches too low for twelve bits stay at 4095.
    double p = std::round(nes::kCpuClock / (divider * frequency)) - 1.0;
    return static_cast<int>(std::clamp(p, 0.0, 4095.0));
}

} // namespace

Vrc6SquareVoice::Vrc6SquareVoice(float sampleRate) : ChipVoice(sampleRate, nes::kCpuClock) {}

bool Vrc6SquareVoice::SetFloat(uint32_t pid, float value)
{
    if (pid == id::PARAM_NES_VRC6_SQUARE_DUTY) {
        duty_ = value;
        return true;
    }
    return ChipVoice::SetFloat(pid, value);
}

void Vrc6SquareVoice::KeyOn()
{
    step_ = 0;
    timer_.remaining = 0.0;
}

void Vrc6SquareVoice::WriteRegisters()
{
    period_ = TwelveBitPeriod(frequency_, 16.0);
    volume_ = VolumeRegister(gain_, 15);
}

void Vrc6SquareVoice::RunClocks(double clocks)
{
    const int duty = RegisterValue(duty_, 0, 7);
    const float high = volume_ * kDacStep;
    // The output is high while the 16-step counter is at or below the duty.
    auto level = [&] { return step_ <= duty ? high : 0.0f; };
    SetDac(0.0, level());
    timer_.Run(clocks, period_ + 1.0, [&](double t) {
        step_ = (step_ + 1) & 15;
        SetDac(t, level());
    });
}

Vrc6SawVoice::Vrc6SawVoice(float sampleRate) : ChipVoice(sampleRate, nes::kCpuClock) {}

void Vrc6SawVoice::KeyOn()
{
    tick_ = 0;
    accumulator_ = 0;
    timer_.remaining = 0.0;
}

void Vrc6SawVoice::WriteRegisters()
{
    period_ = TwelveBitPeriod(frequency_, 14.0);
    rate_ = RegisterValue(gain_ * kMaxRate, 0, 63);
}

void Vrc6SawVoice::ClockAccumulator()
{
    // Ticks 2, 4 and so on to 12 add the rate and the fourteenth clears the sum; at rate 42 the
    // peak is 252, and 252 >> 3 is 31, full scale.
    tick_ = (tick_ + 1) % 14;
    if (tick_ == 0)
        accumulator_ = 0;
    else if ((tick_ & 1) == 0)
        accumulator_ = (accumulator_ + rate_) & 0xFF;
}

void Vrc6SawVoice::RunClocks(double clocks)
{
    SetDac(0.0, (accumulator_ >> 3) * kDacStep);
    timer_.Run(clocks, period_ + 1.0, [&](double t) {
        ClockAccumulator();
        SetDac(t, (accumulator_ >> 3) * kDacStep);
    });
}

} // namespace oc
