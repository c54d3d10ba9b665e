#pragma once
// The Namco 163 wavetable chip. Its channels share one DAC in turn: each is
// updated once every 15 CPU clocks times the number of enabled channels, so
// more channels mean slower updates and a quieter share of the output.
#include <array>
#include <cstdint>
#include <limits>

#include "generators/chips/ChipVoice.h"

namespace oc {

class Namco163Voice final : public ChipVoice {
public:
    static constexpr int kMaxWave = 240;
    explicit Namco163Voice(float sampleRate);
    bool SetFloat(uint32_t id, float value) override;
    bool SetPointer(uint32_t id, const void* data) override;
    bool Get(uint32_t id, float& out) const override;

    // The 18-bit frequency register for a pitch, channel count and wave size.
    static int FrequencyRegister(float frequency, int channels, int waveSize);

protected:
    void KeyOn() override;
    void WriteRegisters() override;
    void RunClocks(double clocks) override;

private:
    // Samples are centred on 8.
    static constexpr uint8_t kCentre = 8;

    // The output level of each of the 16 sample values at the current
    // volume and channel count, so that a tick reads a table instead of
    // dividing.
    void UpdateLevels();
    // Until wave data arrives every sample sits at the centre, which
    // sounds as silence instead of a full-scale DC step.
    std::array<uint8_t, kMaxWave> wave_;
    int waveSize_ = 16;
    int pendingSize_ = 16;
    int channels_ = 1;
    int frequencyRegister_ = 0;
    // The inputs frequencyRegister_ was converted from (unset at first, so
    // the first render converts).
    float registerFrequency_ = std::numeric_limits<float>::quiet_NaN();
    int registerChannels_ = 0, registerWaveSize_ = 0;
    ParameterRegister<int> volumeRegister_;
    int volume_ = 0;
    int levelsVolume_ = -1, levelsChannels_ = -1;
    std::array<float, 16> levels_{};
    uint32_t phase_ = 0; // 16.16: wave index in the upper bits
    ChipTimer timer_;
};

} // namespace oc
