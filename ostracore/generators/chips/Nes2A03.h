#pragma once
// The NES console's own sound generators (pulse, triangle, noise, delta
// modulation channel) and the raw 7-bit DAC used for PCM, plus the MMC5
// cartridge's copies of them. Every voice runs on the NTSC CPU clock.
#include <cstdint>

#include "dsp/Dpcm.h"
#include "generators/chips/ChipVoice.h"

namespace oc {

namespace nes {
inline constexpr double kCpuClock = 1789773.0;
// Mixer weights of one step of each channel's DAC, relative to each other.
inline constexpr float kPulseStep = 0.00752f * 4.0f;
inline constexpr float kTriangleStep = 0.00851f * 4.0f;
inline constexpr float kNoiseStep = 0.00494f * 4.0f;
inline constexpr float kDmcStep = 0.00335f * 4.0f;
// Timer periods of the delta modulation channel, in CPU clocks.
inline constexpr int kDmcPeriods[16] = {428, 380, 340, 320, 286, 254, 226, 214,
                                        190, 160, 142, 128, 106, 84, 72, 54};
} // namespace nes

class NesSquareVoice : public ChipVoice {
public:
    explicit NesSquareVoice(float sampleRate);
    bool SetFloat(uint32_t id, float value) override;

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

    // Writing the high period byte restarts the duty sequencer: the audible
    // "pop" when a slide crosses a multiple of 256.
    void WriteHighPeriodBits(int period);
    bool Muted() const { return period_ < 8; }

    float duty_ = 2.0f;
    bool preventPop_ = true;
    int period_ = 0;
    int volume_ = 0;
    int step_ = 0;
    ChipTimer timer_;
    ParameterRegister<int> periodRegister_, volumeRegister_, dutyRegister_;
};

// The MMC5 pulse channels are the console's pulse without the sweep unit,
// which this voice never uses anyway.
class Mmc5SquareVoice final : public NesSquareVoice {
public:
    using NesSquareVoice::NesSquareVoice;
};

class NesTriangleVoice final : public ChipVoice {
public:
    explicit NesTriangleVoice(float sampleRate);

    void RenderShared(SharedBandLimitedOutput& output, float level, int frames) override;

protected:
    void WriteRegisters() override;
    void RunClocks(double clocks) override;

private:
    friend class ChipVoice;
    // The chip's run, inlined into RunChannel (the voice's own output) and
    // RenderBlock (a shared one): OC_CHIP_VOICE_RUNS.
    void RunChip(double clocks);
    void RunChannel(double clocks);
    void RenderBlock(SharedBandLimitedOutput& output, float level, int frames);

    // Periods below 2 run the sequencer above 30 kHz; the channel is
    // silenced there instead of producing an inaudible, aliasing wave.
    bool Ultrasonic() const { return period_ < 2; }
    int period_ = 0;
    int step_ = 0;
    ChipTimer timer_;
    ParameterRegister<int> periodRegister_;
};

class NesNoiseVoice final : public ChipVoice {
public:
    enum Mode { kNormal = 0, kMetallicLong = 1, kMetallicShort = 2 };
    static constexpr int kPeriods[16] = {4, 8, 16, 32, 64, 96, 128, 160,
                                         202, 254, 380, 508, 762, 1016, 2034, 4068};
    explicit NesNoiseVoice(float sampleRate);
    bool SetFloat(uint32_t id, float value) override;
    // The period index a frequency selects: notes wrap every 16 semitones.
    static int PeriodIndexFor(float frequency);

    void RenderShared(SharedBandLimitedOutput& output, float level, int frames) override;

protected:
    void WriteRegisters() override;
    void RunClocks(double clocks) override;

private:
    friend class ChipVoice;
    // The chip's run, inlined into RunChannel (the voice's own output) and
    // RenderBlock (a shared one): OC_CHIP_VOICE_RUNS.
    void RunChip(double clocks);
    void RunChannel(double clocks);
    void RenderBlock(SharedBandLimitedOutput& output, float level, int frames);

    void SeedForMode();
    int mode_ = kNormal;
    int period_ = kPeriods[0];
    int volume_ = 0;
    uint16_t lfsr_ = 1;
    ChipTimer timer_;
    ParameterRegister<int> periodRegister_, volumeRegister_;
};

class NesDpcmVoice final : public ChipVoice {
public:
    explicit NesDpcmVoice(float sampleRate);
    bool SetFloat(uint32_t id, float value) override;
    bool SetPointer(uint32_t id, const void* data) override;
    bool Get(uint32_t id, float& out) const override;
    void Release() override;
    bool IsDone() const override;

protected:
    void KeyOn() override;
    void RunClocks(double clocks) override;

private:
    void ClockBit();
    const uint8_t* data_ = nullptr;
    int size_ = 0;
    bool loop_ = false;
    int rateIndex_ = 15;
    int initialDac_ = 64;
    DpcmDecoder decoder_{64};
    int64_t bit_ = 0; // position in bits, least significant bit of each byte first
    bool ended_ = false;
    ChipTimer timer_;
};

// A 7-bit sample written straight to the DMC's DAC at any rate and pitch.
class NesPcmVoice : public ChipVoice {
public:
    explicit NesPcmVoice(float sampleRate);
    bool SetFloat(uint32_t id, float value) override;
    bool SetPointer(uint32_t id, const void* data) override;
    bool Get(uint32_t id, float& out) const override;
    bool IsDone() const override;

protected:
    void KeyOn() override;
    void RunClocks(double clocks) override;

private:
    const uint8_t* data_ = nullptr;
    int size_ = 0;
    float rate_ = 0.0f;
    float rootFrequency_ = 440.0f;
    double position_ = 0.0;
};

// The MMC5's PCM register drives a DAC of the same kind.
class Mmc5PcmVoice final : public NesPcmVoice {
public:
    using NesPcmVoice::NesPcmVoice;
};

} // namespace oc
