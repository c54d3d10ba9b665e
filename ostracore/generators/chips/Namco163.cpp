#include "generators/chips/Namco163.h"

#include <algorithm>
#include <cmath>

#include "generators/chips/Nes2A03.h"
#include "system/Ids.h"

namespace oc {

Namco163Voice::Namco163Voice(float sampleRate) : ChipVoice(sampleRate, nes::kCpuClock)
{
    wave_.fill(kCentre);
}

bool Namco163Voice::SetFloat(uint32_t pid, float value)
{
    switch (pid) {
    case id::PARAM_NES_N163_NUM_CHANNELS: channels_ = RegisterValue(value, 1, 8); return true;
    case id::PARAM_NES_N163_WAVE_SIZE: {
        int size = RegisterValue(value, 4, kMaxWave);
        pendingSize_ = std::max(4, size / 4 * 4);
        return true;
    }
    default: return ChipVoice::SetFloat(pid, value);
    }
}

bool Namco163Voice::SetPointer(uint32_t pid, const void* data)
{
    if (pid != id::PARAM_NES_N163_WAVE_DATA)
        return false;
    waveSize_ = pendingSize_;
    if (data == nullptr) {
        wave_.fill(kCentre);
    } else {
        const int16_t* values = static_cast<const int16_t*>(data);
        for (int i = 0; i < waveSize_; ++i)
            wave_[i] = static_cast<uint8_t>(std::clamp<int>(values[i], 0, 15));
    }
    phase_ %= static_cast<uint32_t>(waveSize_) << 16;
    return true;
}

bool Namco163Voice::Get(uint32_t pid, float& out) const
{
    if (pid != id::PARAM_NES_N163_WAVE_POS)
        return false;
    out = static_cast<float>(phase_ >> 16);
    return true;
}

int Namco163Voice::FrequencyRegister(float frequency, int channels, int waveSize)
{
    double f = static_cast<double>(frequency) * 15.0 * 65536.0 * channels * waveSize / nes::kCpuClock;
    return static_cast<int>(std::clamp(std::round(f), 0.0, 262143.0));
}

void Namco163Voice::KeyOn()
{
    phase_ = 0;
    timer_.remaining = 0.0;
}

void Namco163Voice::WriteRegisters()
{
    // The register depends on the channel count and wave size as well as
    // the pitch: converted again when any of them changes.
    if (!(frequency_ == registerFrequency_) || channels_ != registerChannels_ || waveSize_ != registerWaveSize_) {
        registerFrequency_ = frequency_;
        registerChannels_ = channels_;
        registerWaveSize_ = waveSize_;
        frequencyRegister_ = FrequencyRegister(frequency_, channels_, waveSize_);
    }
    volume_ = volumeRegister_.From(gain_, [](float g) { return VolumeRegister(g, 15); });
}

void Namco163Voice::UpdateLevels()
{
    if (volume_ == levelsVolume_ && channels_ == levelsChannels_)
        return;
    levelsVolume_ = volume_;
    levelsChannels_ = channels_;
    // A full-volume channel alone peaks near 1.
    for (int value = 0; value < 16; ++value)
        levels_[size_t(value)] = static_cast<float>((value - kCentre) * volume_) / (120.0f * channels_);
}

void Namco163Voice::RunClocks(double clocks)
{
    UpdateLevels();
    const uint32_t wrap = static_cast<uint32_t>(waveSize_) << 16;
    const uint32_t step = static_cast<uint32_t>(frequencyRegister_);
    uint32_t phase = phase_;
    uint32_t index = phase >> 16;
    SetDac(0.0, levels_[wave_[index]]);
    // The phase stays below the wrap and the 18-bit step below the smallest
    // wrap (4 samples), so one subtraction wraps it. The level changes only
    // when the wave index does, so only those ticks reach the DAC.
    timer_.Run(clocks, 15.0 * channels_, [&](double t) {
        phase += step;
        if (phase >= wrap)
            phase -= wrap;
        if ((phase >> 16) != index) {
            index = phase >> 16;
            SetDac(t, levels_[wave_[index]]);
        }
    });
    phase_ = phase;
}

} // namespace oc
