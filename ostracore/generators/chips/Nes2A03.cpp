#include "generators/chips/Nes2A03.h"

#include <algorithm>
#include <cmath>

#include "system/Ids.h"

namespace oc {

namespace {

constexpr uint8_t kDutySequences[4][8] = {
    {0, 1, 0, 0, 0, 0, 0, 0},
    {0, 1, 1, 0, 0, 0, 0, 0},
    {0, 1, 1, 1, 1, 0, 0, 0},
    {1, 0, 0, 1, 1, 1, 1, 1}, // the 25 % pattern inverted
};

constexpr int kTriangleSequence[32] = {15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0,
                                       0,  1,  2,  3,  4,  5,  6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

// An 11-bit timer period for `divider` CPU clocks per output cycle.
int TimerPeriod(float frequency, double divider)
{
    if (frequency <= 0.0f)
        return 0x7FF;
    double p = std::round(nes::kCpuClock / (divider * frequency)) - 1.0;
    return static_cast<int>(std::clamp(p, 0.0, 2047.0));
}

} // namespace

// ---- pulse -------------------------------------------------------------

NesSquareVoice::NesSquareVoice(float sampleRate) : ChipVoice(sampleRate, nes::kCpuClock) {}

bool NesSquareVoice::SetFloat(uint32_t pid, float value)
{
    switch (pid) {
    case id::PARAM_NES_SQUARE_DUTY: duty_ = value; return true;
    case id::PARAM_NES_SQUARE_PREVENT_POP: preventPop_ = value != 0.0f; return true;
    default: return ChipVoice::SetFloat(pid, value);
    }
}

void NesSquareVoice::KeyOn()
{
    // A note start writes the high period byte, which restarts the sequencer.
    step_ = 0;
    timer_.remaining = 0.0;
}

void NesSquareVoice::WriteHighPeriodBits(int period)
{
    if (!preventPop_ && (period >> 8) != (period_ >> 8))
        step_ = 0;
}

void NesSquareVoice::WriteRegisters()
{
    int period = periodRegister_.From(frequency_, [](float f) { return TimerPeriod(f, 16.0); });
    WriteHighPeriodBits(period);
    period_ = period;
    volume_ = volumeRegister_.From(gain_, [](float g) { return VolumeRegister(g, 15); });
}

[[gnu::always_inline]] inline void NesSquareVoice::RunChip(double clocks)
{
    const uint8_t* sequence = kDutySequences[dutyRegister_.From(duty_, [](float d) { return RegisterValue(d, 0, 3); })];
    float high = Muted() ? 0.0f : static_cast<float>(volume_) * nes::kPulseStep;
    SetDac(0.0, sequence[step_] ? high : 0.0f);
    // The pulse timer runs on the APU clock, half the CPU clock.
    timer_.Run(clocks, 2.0 * (period_ + 1), [&](double t) {
        step_ = (step_ + 1) & 7;
        SetDac(t, sequence[step_] ? high : 0.0f);
    });
}

OC_CHIP_VOICE_RUNS(NesSquareVoice)

// ---- triangle ----------------------------------------------------------

NesTriangleVoice::NesTriangleVoice(float sampleRate) : ChipVoice(sampleRate, nes::kCpuClock) {}

void NesTriangleVoice::WriteRegisters()
{
    period_ = periodRegister_.From(frequency_, [](float f) { return TimerPeriod(f, 32.0); });
}

[[gnu::always_inline]] inline void NesTriangleVoice::RunChip(double clocks)
{
    if (Ultrasonic()) {
        timer_.remaining = std::max(0.0, timer_.remaining - clocks);
        return;
    }
    SetDac(0.0, kTriangleSequence[step_] * nes::kTriangleStep);
    timer_.Run(clocks, period_ + 1.0, [&](double t) {
        step_ = (step_ + 1) & 31;
        SetDac(t, kTriangleSequence[step_] * nes::kTriangleStep);
    });
}

OC_CHIP_VOICE_RUNS(NesTriangleVoice)

// ---- noise -------------------------------------------------------------

NesNoiseVoice::NesNoiseVoice(float sampleRate) : ChipVoice(sampleRate, nes::kCpuClock) {}

bool NesNoiseVoice::SetFloat(uint32_t pid, float value)
{
    if (pid != id::PARAM_NES_NOISE_MODE)
        return ChipVoice::SetFloat(pid, value);
    int mode = RegisterValue(value, 0, 2);
    if (mode != mode_) {
        mode_ = mode;
        SeedForMode();
    }
    return true;
}

void NesNoiseVoice::SeedForMode()
{
    // With the short feedback tap a register state lies on either a 93-step
    // or a 31-step cycle; each metallic mode picks its own cycle.
    if (mode_ == kMetallicLong)
        lfsr_ = 1;
    else if (mode_ == kMetallicShort)
        lfsr_ = 1847;
    else if (lfsr_ == 0)
        lfsr_ = 1;
}

int NesNoiseVoice::PeriodIndexFor(float frequency)
{
    if (frequency <= 0.0f)
        return 15;
    long note = std::lround(69.0 + 12.0 * std::log2(frequency / 440.0));
    long wrapped = ((note % 16) + 16) % 16;
    return 15 - static_cast<int>(wrapped);
}

void NesNoiseVoice::WriteRegisters()
{
    period_ = periodRegister_.From(frequency_, [](float f) { return kPeriods[PeriodIndexFor(f)]; });
    volume_ = volumeRegister_.From(gain_, [](float g) { return VolumeRegister(g, 15); });
}

[[gnu::always_inline]] inline void NesNoiseVoice::RunChip(double clocks)
{
    const int tap = mode_ == kNormal ? 1 : 6;
    const float high = static_cast<float>(volume_) * nes::kNoiseStep;
    // The register in a local, which stays in a register through the ticks
    // (a member is stored and read back at every tick), and the level a load
    // by its low bit instead of a branch on a bit that is as good as random.
    uint16_t lfsr = lfsr_;
    const float levels[2] = {high, 0.0f};
    auto level = [&] { return levels[lfsr & 1]; };
    auto shift = [&] {
        uint16_t feedback = (lfsr ^ (lfsr >> tap)) & 1;
        lfsr = static_cast<uint16_t>((lfsr >> 1) | (feedback << 14));
    };
    RunTicks(clocks, timer_, period_, level, shift);
    lfsr_ = lfsr;
}

OC_CHIP_VOICE_RUNS(NesNoiseVoice)

// ---- delta modulation --------------------------------------------------

NesDpcmVoice::NesDpcmVoice(float sampleRate) : ChipVoice(sampleRate, nes::kCpuClock) {}

bool NesDpcmVoice::SetFloat(uint32_t pid, float value)
{
    switch (pid) {
    case id::PARAM_NES_DPCM_SAMPLE_SIZE: size_ = RegisterValue(value, 0, 1 << 24); return true;
    case id::PARAM_NES_DPCM_LOOP: loop_ = value != 0.0f; return true;
    case id::PARAM_NES_DPCM_FREQ: rateIndex_ = RegisterValue(value, 0, 15); return true;
    case id::PARAM_NES_DPCM_DAC: initialDac_ = RegisterValue(value, 0, 127); return true;
    case id::PARAM_GEN_FREQUENCY: return true; // the rate index alone sets the pitch
    default: return ChipVoice::SetFloat(pid, value);
    }
}

bool NesDpcmVoice::SetPointer(uint32_t pid, const void* data)
{
    if (pid != id::PARAM_NES_DPCM_SAMPLE_DATA)
        return false;
    if (data == data_)
        return true; // the same sample again: keep playing
    data_ = static_cast<const uint8_t*>(data);
    bit_ = 0;
    ended_ = data_ == nullptr;
    return true;
}

bool NesDpcmVoice::Get(uint32_t pid, float& out) const
{
    if (pid != id::PARAM_NES_DPCM_SAMPLE_POS)
        return false;
    out = static_cast<float>(bit_);
    return true;
}

void NesDpcmVoice::KeyOn()
{
    bit_ = 0;
    decoder_.Reset(initialDac_);
    ended_ = data_ == nullptr || size_ <= 0;
    timer_.remaining = 0.0;
}

void NesDpcmVoice::Release()
{
    // A looping sample would otherwise play until the voice is killed.
    if (loop_)
        ended_ = true;
}

bool NesDpcmVoice::IsDone() const
{
    if (TriggerPending())
        return data_ == nullptr || size_ <= 0;
    return ended_ || data_ == nullptr || size_ <= 0;
}

void NesDpcmVoice::ClockBit()
{
    const int64_t totalBits = static_cast<int64_t>(size_) * 8;
    if (bit_ >= totalBits) {
        if (!loop_) {
            ended_ = true;
            return;
        }
        bit_ = 0; // the loop restarts the sample, the DAC keeps its level
    }
    decoder_.Decode(DpcmBitAt(data_, static_cast<size_t>(bit_)));
    ++bit_;
}

void NesDpcmVoice::RunClocks(double clocks)
{
    if (data_ == nullptr || size_ <= 0) {
        SetDac(0.0, 0.0f);
        return;
    }
    if (ended_)
        return; // the DAC keeps its last level
    SetDac(0.0, decoder_.Level() * nes::kDmcStep);
    timer_.Run(clocks, nes::kDmcPeriods[rateIndex_], [&](double t) {
        if (ended_)
            return;
        ClockBit();
        SetDac(t, decoder_.Level() * nes::kDmcStep);
    });
}

// ---- 7-bit PCM ---------------------------------------------------------

// Output samples serve as the clock: the data is resampled at any rate.
NesPcmVoice::NesPcmVoice(float sampleRate) : ChipVoice(sampleRate, sampleRate) {}

bool NesPcmVoice::SetFloat(uint32_t pid, float value)
{
    switch (pid) {
    case id::PARAM_NES_PCM_SAMPLE_SIZE: size_ = RegisterValue(value, 0, 1 << 28); return true;
    case id::PARAM_NES_PCM_SAMPLE_RATE: rate_ = std::max(0.0f, value); return true;
    case id::PARAM_NES_PCM_ROOT_FREQUENCY: rootFrequency_ = value; return true;
    case id::PARAM_NES_PCM_LOOP_START:
    case id::PARAM_NES_PCM_LOOP_END:
    case id::PARAM_NES_PCM_LOOP_MODE: return true; // one-shot only
    default: return ChipVoice::SetFloat(pid, value);
    }
}

bool NesPcmVoice::SetPointer(uint32_t pid, const void* data)
{
    if (pid != id::PARAM_NES_PCM_SAMPLE_DATA)
        return false;
    if (data == data_)
        return true; // the same sample again: keep playing
    data_ = static_cast<const uint8_t*>(data);
    position_ = 0.0;
    return true;
}

bool NesPcmVoice::Get(uint32_t pid, float& out) const
{
    if (pid != id::PARAM_NES_PCM_SAMPLE_POS)
        return false;
    out = static_cast<float>(position_);
    return true;
}

void NesPcmVoice::KeyOn()
{
    position_ = 0.0;
}

bool NesPcmVoice::IsDone() const
{
    if (data_ == nullptr || size_ <= 0)
        return true;
    return !TriggerPending() && position_ >= size_;
}

void NesPcmVoice::RunClocks(double clocks)
{
    if (data_ == nullptr || size_ <= 0 || position_ >= size_ || rootFrequency_ <= 0.0f) {
        SetDac(0.0, 0.0f);
        return;
    }
    const double step = static_cast<double>(rate_) * frequency_ / rootFrequency_ / sampleRate_;
    int64_t index = static_cast<int64_t>(position_);
    auto level = [&] { return index < size_ ? (data_[index] & 0x7F) * nes::kDmcStep : 0.0f; };
    if (step <= 0.0) {
        SetDac(0.0, level());
        return;
    }
    // One sample of the data lasts 1 / step output samples.
    const double period = 1.0 / step;
    ChipTimer timer{(static_cast<double>(index) + 1.0 - position_) * period};
    auto next = [&] { index = std::min<int64_t>(index + 1, size_); };
    if (step > 1.0) {
        RunDense(clocks, timer, period, level, next);
    } else {
        SetDac(0.0, level());
        timer.Run(clocks, period, [&](double t) {
            next();
            SetDac(t, level());
        });
    }
    position_ = index >= size_ ? static_cast<double>(size_) : static_cast<double>(index) + 1.0 - timer.remaining / period;
}

} // namespace oc
