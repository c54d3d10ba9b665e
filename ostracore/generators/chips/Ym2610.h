#pragma once
// The YM2610's sample channels: ADPCM-A (six fixed-rate channels for drums
// and effects, 18518.52 Hz) and ADPCM-B (one channel whose rate register,
// delta-N, pitches the sample). Both decode 4-bit codes from the sample
// data as they play and hold each decoded value on the DAC.
#include <cstdint>

#include "dsp/AdpcmA.h"
#include "dsp/AdpcmB.h"
#include "generators/chips/ChipVoice.h"

namespace oc {

class Ym2610SampleVoice final : public ChipVoice {
public:
    static constexpr double kClock = 8000000.0;
    // ADPCM-A plays one code every 432 clocks.
    static constexpr int kAdpcmAClocks = 432;
    // ADPCM-B adds delta-N to a 16-bit accumulator every 144 clocks.
    static constexpr int kAdpcmBClocks = 144;

    explicit Ym2610SampleVoice(float sampleRate);
    bool SetFloat(uint32_t id, float value) override;
    bool SetPointer(uint32_t id, const void* data) override;
    bool Get(uint32_t id, float& out) const override;
    bool IsDone() const override;

    // The delta-N register that plays a sample recorded at `rate` Hz at a
    // pitch `ratio` times its root.
    static int DeltaN(double rate, double ratio);

protected:
    void KeyOn() override;
    void WriteRegisters() override;
    void RunClocks(double clocks) override;

private:
    bool IsAdpcmA() const { return format_ == 0; }
    int64_t CodeCount() const { return static_cast<int64_t>(size_) * 2; }
    void Restart();
    void DecodeNext();
    float Output() const;

    int format_ = 0;
    const uint8_t* data_ = nullptr;
    int size_ = 0; // bytes
    float rate_ = 18518.52f;
    float rootFrequency_ = 440.0f;
    int deltaN_ = 0;
    float volume_ = 1.0f;
    int64_t position_ = 0; // codes decoded so far
    float value_ = 0.0f;
    AdpcmADecoder adpcmA_;
    AdpcmBDecoder adpcmB_;
    ChipTimer timer_;
};

} // namespace oc
