#pragma once
// The handheld console's sound generators: two pulse channels, the 4-bit
// wave channel and the noise channel, on the 4194304 Hz system clock. Each
// channel's DAC is unipolar 0..15; output enables give the hard pan.
#include <array>
#include <cstdint>

#include "generators/chips/ChipVoice.h"

namespace oc {

namespace gb {
inline constexpr double kClock = 4194304.0;
} // namespace gb

class GameBoyVoice : public ChipVoice {
public:
    explicit GameBoyVoice(float sampleRate) : ChipVoice(sampleRate, gb::kClock) {}
    bool SetFloat(uint32_t id, float value) override;
};

class GameBoySquareVoice final : public GameBoyVoice {
public:
    using GameBoyVoice::GameBoyVoice;
    bool SetFloat(uint32_t id, float value) override;
    // The 11-bit frequency register for a pitch: f = 131072 / (2048 - x).
    static int FrequencyRegister(float frequency);

    void RenderShared(SharedBandLimitedOutput& output, float level, int frames) override;

protected:
    void KeyOn() override;
    void WriteRegisters() override;
    void RunClocks(double clocks) override;

private:
    friend class ChipVoice;
    // The chip's run, inlined into RunChannel (the voice's own output) and
    // RenderBlock (a shared one): OC_CHIP_VOICE_RUNS.
    void RunChip(double clocks);
    void RunChannel(double clocks);
    void RenderBlock(SharedBandLimitedOutput& output, float level, int frames);

    float duty_ = 2.0f;
    int x_ = 0;
    int volume_ = 0;
    int step_ = 0;
    ChipTimer timer_;
    ParameterRegister<int> frequencyRegister_, volumeRegister_, dutyRegister_;
};

class GameBoyWaveVoice final : public GameBoyVoice {
public:
    static constexpr int kWaveSize = 32;
    static_assert((kWaveSize & (kWaveSize - 1)) == 0, "the position wraps with a mask");
    using GameBoyVoice::GameBoyVoice;
    bool SetPointer(uint32_t id, const void* data) override;
    bool Get(uint32_t id, float& out) const override;
    // f = 65536 / (2048 - x).
    static int FrequencyRegister(float frequency);

    void RenderShared(SharedBandLimitedOutput& output, float level, int frames) override;

protected:
    void KeyOn() override;
    void WriteRegisters() override;
    void RunClocks(double clocks) override;

private:
    friend class ChipVoice;
    // The chip's run, inlined into RunChannel (the voice's own output) and
    // RenderBlock (a shared one): OC_CHIP_VOICE_RUNS.
    void RunChip(double clocks);
    void RunChannel(double clocks);
    void RenderBlock(SharedBandLimitedOutput& output, float level, int frames);

    // The output level code: 0 mute, then 25 %, 50 % and 100 % as right
    // shifts of the 4-bit sample.
    int Shift() const;
    // The DAC level of each sample at the output level code, kept with the
    // wave and the code rather than worked out at every step.
    void SetOutputLevels();
    std::array<uint8_t, kWaveSize> wave_{};
    std::array<float, kWaveSize> levels_{};
    int x_ = 0;
    int level_ = 0;
    int position_ = 0;
    ChipTimer timer_;
    ParameterRegister<int> frequencyRegister_, volumeRegister_;
};

class GameBoyNoiseVoice final : public GameBoyVoice {
public:
    using GameBoyVoice::GameBoyVoice;
    bool SetFloat(uint32_t id, float value) override;

    struct Divider {
        int r; // divisor code 0..7, where 0 divides by 0.5
        int s; // shift 0..13
    };
    // The divisor and shift whose shift clock lies nearest to `target` Hz.
    static Divider NearestDivider(double target);
    // LFSR clock in Hz of a divisor and shift.
    static double ShiftClock(Divider d);

    void RenderShared(SharedBandLimitedOutput& output, float level, int frames) override;

protected:
    void KeyOn() override;
    void WriteRegisters() override;
    void RunClocks(double clocks) override;

private:
    friend class ChipVoice;
    // The chip's run, inlined into RunChannel (the voice's own output) and
    // RenderBlock (a shared one): OC_CHIP_VOICE_RUNS.
    void RunChip(double clocks);
    void RunChannel(double clocks);
    void RenderBlock(SharedBandLimitedOutput& output, float level, int frames);

    bool narrow_ = false;
    int octave_ = 0;
    Divider divider_{0, 0};
    double dividerTarget_ = -1.0;
    // The shift clock's period in system clocks, worked out with the divider.
    double period_ = gb::kClock / 524288.0;
    int volume_ = 0;
    uint16_t lfsr_ = 0x7FFF;
    ChipTimer timer_;
    ParameterRegister<int> volumeRegister_;
};

} // namespace oc
