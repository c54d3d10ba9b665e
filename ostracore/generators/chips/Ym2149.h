#pragma once
// The YM2149 programmable sound generator (one tone channel with its share
// of the noise generator and the hardware envelope), and the Sunsoft 5B
// cartridge chip, the same design behind an extra clock divider by two.
#include <cstdint>

#include "generators/chips/ChipVoice.h"

namespace oc {

class Ym2149Voice : public ChipVoice {
public:
    static constexpr double kClock = 1789773.0;
    explicit Ym2149Voice(float sampleRate);
    bool SetFloat(uint32_t id, float value) override;

    // Output of the logarithmic DAC for a 5-bit level (0 is silence).
    static float DacLevel(int level);

protected:
    // Input clock divider in front of the generator.
    virtual int Prescale() const { return 1; }
    void KeyOn() override;
    void WriteRegisters() override;
    void RunClocks(double clocks) override;

private:
    struct EnvelopeShape {
        bool attack;    // first segment rises
        bool hold;      // stops after the first segment
        bool alternate; // every segment reverses the direction
        int holdLevel;  // level kept when holding
    };
    static EnvelopeShape ShapeFor(int shapeRegister);
    void RestartEnvelope();
    void StepEnvelope();
    void StepNoise();
    int EnvelopeLevel() const;
    float Output() const;

    int mixer_ = 2; // bit 1 tone, bit 0 noise
    int noisePeriod_ = 0;
    int shape_ = 0; // 0 off, else register 13 = 7 + shape
    bool autoEnvelope_ = false;
    int autoOctave_ = 0;
    int manualEnvelopePeriod_ = 0;

    int tonePeriod_ = 1;
    int envelopePeriod_ = 1;
    int volume_ = 0;
    bool toneHigh_ = false;
    uint32_t lfsr_ = 1;
    int envelopeStep_ = 0;
    bool envelopeRising_ = false;
    bool envelopeHolding_ = false;
    ChipTimer toneTimer_, noiseTimer_, envelopeTimer_;
};

class Sunsoft5BVoice final : public Ym2149Voice {
public:
    using Ym2149Voice::Ym2149Voice;

protected:
    int Prescale() const override { return 2; }
};

} // namespace oc
