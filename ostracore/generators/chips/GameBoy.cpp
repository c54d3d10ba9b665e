/*
 * Emulates the handheld's pulse, wave and noise channels as three synthesizer voices. Parameter
 * setters store values, WriteRegisters turns the base class's pitch and gain into the coarse steps
 * the chip can hold, and RunChip then steps a sequence over a span of system clocks, passing each
 * level to the DAC. The position in the sequence and the timer carry over from one run to the
 * next, so a waveform continues across blocks, and KeyOn resets both.
 */
#include "generators/chips/GameBoy.h"

#include <algorithm>
#include <cmath>

#include "system/Ids.h"

namespace oc {

namespace {

// The rows are high for 1, 2, 4 and 6 of the eight steps: 12.5, 25, 50 and 75 % duty.
constexpr uint8_t kDutyPatterns[4][8] = {
    {0, 0, 0, 0, 0, 0, 0, 1},
    {1, 0, 0, 0, 0, 0, 0, 1},
    {1, 0, 0, 0, 0, 1, 1, 1},
    {0, 1, 1, 1, 1, 1, 1, 0},
};

constexpr float kDacStep = 1.0f / 15.0f;

// Solves f = numerator / (2048 - x) for x, rounded to the nearest step. For a pulse at 440 Hz,
// 131072 / 440 is 297.9, so x is 1750 and the pitch heard about 439.8 Hz. Pitches too low for the
// register stick at 0, and the 2047 ceiling keeps 2048 - x at least 1, so no timer period reaches
// zero.
int ElevenBitRegister(float frequency, double numerator)
{
    if (frequency <= 0.0f)
        return 0;
    double x = std::round(2048.0 - numerator / frequency);
    return static_cast<int>(std::clamp(x, 0.0, 2047.0));
}

} // namespace

bool GameBoyVoice::SetFloat(uint32_t pid, float value)
{
    if (pid == id::PARAM_GB_PAN) {
        hardPan_ = RegisterValue(value, -1, 1);
        return true;
    }
    return ChipVoice::SetFloat(pid, value);
}

// ---- pulse -------------------------------------------------------------

bool GameBoySquareVoice::SetFloat(uint32_t pid, float value)
{
    if (pid == id::PARAM_GB_SQUARE_DUTY) {
        duty_ = value;
        return true;
    }
    return GameBoyVoice::SetFloat(pid, value);
}

int GameBoySquareVoice::FrequencyRegister(float frequency)
{
    return ElevenBitRegister(frequency, 131072.0);
}

void GameBoySquareVoice::KeyOn()
{
    step_ = 0;
    timer_.remaining = 0.0;
}

void GameBoySquareVoice::WriteRegisters()
{
    x_ = frequencyRegister_.From(frequency_, FrequencyRegister);
    volume_ = volumeRegister_.From(gain_, [](float g) { return VolumeRegister(g, 15); });
}

[[gnu::always_inline]] inline void GameBoySquareVoice::RunChip(double clocks)
{
    const uint8_t* pattern = kDutyPatterns[dutyRegister_.From(duty_, [](float d) { return RegisterValue(d, 0, 3); })];
    float high = volume_ * kDacStep;
    // Set at clock 0 so that a new volume or duty is heard from the start of the run, not from the
    // next step.
    SetDac(0.0, pattern[step_] ? high : 0.0f);
    // Eight steps of 4 * (2048 - x) clocks make one cycle, which gives 4194304 / 32 = 131072 as
    // the numerator above.
    timer_.Run(clocks, 4.0 * (2048 - x_), [&](double t) {
        step_ = (step_ + 1) & 7;
        SetDac(t, pattern[step_] ? high : 0.0f);
    });
}

OC_CHIP_VOICE_RUNS(GameBoySquareVoice)

// ---- wave --------------------------------------------------------------

bool GameBoyWaveVoice::SetPointer(uint32_t pid, const void* data)
{
    if (pid != id::PARAM_GB_WAVE_DATA)
        return false;
    if (data == nullptr) {
        wave_.fill(0);
    } else {
        // The caller must supply at least kWaveSize 16-bit values; they are clamped to 4 bits and
        // copied here.
        const int16_t* values = static_cast<const int16_t*>(data);
        for (int i = 0; i < kWaveSize; ++i)
            wave_[i] = static_cast<uint8_t>(std::clamp<int>(values[i], 0, 15));
    }
    SetOutputLevels();
    return true;
}

bool GameBoyWaveVoice::Get(uint32_t pid, float& out) const
{
    if (pid != id::PARAM_GB_WAVE_POS)
        return false;
    out = static_cast<float>(position_);
    return true;
}

int GameBoyWaveVoice::FrequencyRegister(float frequency)
{
    return ElevenBitRegister(frequency, 65536.0);
}

void GameBoyWaveVoice::KeyOn()
{
    position_ = 0;
    timer_.remaining = 0.0;
}

void GameBoyWaveVoice::WriteRegisters()
{
    x_ = frequencyRegister_.From(frequency_, FrequencyRegister);
    const int level = volumeRegister_.From(gain_, [](float g) { return VolumeRegister(g, 3); });
    // levels_ depends on both wave_ and level_, so a change to either must rebuild it.
    if (level != level_) {
        level_ = level;
        SetOutputLevels();
    }
}

void GameBoyWaveVoice::SetOutputLevels()
{
    // Code 0 needs its own case, since a shift by 3 would still let samples of 8 and up through as
    // 1. At code 1 a sample of 13 becomes 13 >> 2 = 3, a level of 0.2.
    for (int i = 0; i < kWaveSize; ++i)
        levels_[i] = level_ == 0 ? 0.0f : (wave_[i] >> Shift()) * kDacStep;
}

int GameBoyWaveVoice::Shift() const
{
    return 3 - level_;
}

[[gnu::always_inline]] inline void GameBoyWaveVoice::RunChip(double clocks)
{
    SetDac(0.0, levels_[position_]);
    timer_.Run(clocks, 2.0 * (2048 - x_), [&](double t) {
        position_ = (position_ + 1) & (kWaveSize - 1);
        SetDac(t, levels_[position_]);
    });
}

OC_CHIP_VOICE_RUNS(GameBoyWaveVoice)

// ---- noise -------------------------------------------------------------

bool GameBoyNoiseVoice::SetFloat(uint32_t pid, float value)
{
    switch (pid) {
    case id::PARAM_GB_NOISE_WIDTH: narrow_ = RegisterValue(value, 0, 1) == 1; return true;
    case id::PARAM_GB_NOISE_OCTAVE: octave_ = RegisterValue(value, 0, 2); return true;
    default: return GameBoyVoice::SetFloat(pid, value);
    }
}

double GameBoyNoiseVoice::ShiftClock(Divider d)
{
    double r = d.r == 0 ? 0.5 : d.r;
    return 524288.0 / (r * std::ldexp(1.0, d.s + 1));
}

GameBoyNoiseVoice::Divider GameBoyNoiseVoice::NearestDivider(double target)
{
    Divider best{0, 0};
    double bestDistance = 1e30;
    // Leaves before the logarithm below and picks the slowest clock, about 4.6 Hz.
    if (target <= 0.0)
        return {7, 13};
    for (int s = 0; s <= 13; ++s) {
        for (int r = 0; r <= 7; ++r) {
            // The log of the ratio measures distance as a musical interval, so sharp and flat
            // errors weigh alike.
            double distance = std::fabs(std::log(ShiftClock({r, s}) / target));
            // Several pairs give the same clock, such as r 0, s 1 and r 1, s 0; the margin keeps
            // the first found despite rounding.
            if (distance < bestDistance - 1e-12) {
                bestDistance = distance;
                best = {r, s};
            }
        }
    }
    return best;
}

void GameBoyNoiseVoice::KeyOn()
{
    lfsr_ = 0x7FFF; // a trigger refills the shift register with ones
    timer_.remaining = 0.0;
}

void GameBoyNoiseVoice::WriteRegisters()
{
    // 2^octave as a shift: the same value, without a library call per render.
    const double target = 64.0 * frequency_ * static_cast<double>(1 << octave_);
    // Skips the search over 112 pairs while the pitch holds. At 440 Hz and octave 0 the target is
    // 28160 Hz, and the nearest clock is 26214.4 Hz (r 5, s 1), a period of 160 clocks.
    if (target != dividerTarget_) {
        dividerTarget_ = target;
        divider_ = NearestDivider(target);
        period_ = gb::kClock / ShiftClock(divider_);
    }
    volume_ = volumeRegister_.From(gain_, [](float g) { return VolumeRegister(g, 15); });
}

[[gnu::always_inline]] inline void GameBoyNoiseVoice::RunChip(double clocks)
{
    const float high = volume_ * kDacStep;
    // The register in a local and the level a load by its low bit, as the
    // NES noise has them.
    uint16_t lfsr = lfsr_;
    const bool narrow = narrow_;
    // The output is inverted: a low bit of 0 gives the high level.
    const float levels[2] = {high, 0.0f};
    auto level = [&] { return levels[lfsr & 1]; };
    auto shift = [&] {
        uint16_t feedback = (lfsr ^ (lfsr >> 1)) & 1;
        lfsr = static_cast<uint16_t>((lfsr >> 1) | (feedback << 14));
        // The narrow mode also feeds bit 6, leaving a 7-bit register.
        if (narrow)
            lfsr = static_cast<uint16_t>((lfsr & ~(1u << 6)) | (feedback << 6));
    };
    RunTicks(clocks, timer_, period_, level, shift);
    // Stored back so that the next run continues the noise instead of repeating it.
    lfsr_ = lfsr;
}

OC_CHIP_VOICE_RUNS(GameBoyNoiseVoice)

} // namespace oc
