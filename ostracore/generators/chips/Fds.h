#pragma once
// The disk system's wavetable channel: a 64-step, 6-bit wave whose pitch is
// bent by a modulation unit stepping through a table of 3-bit codes, then an
// analog low-pass on the way out.
#include <array>
#include <cstdint>

#include "generators/chips/ChipVoice.h"

namespace oc {

class FdsVoice final : public ChipVoice {
public:
    static constexpr int kWaveSize = 64;
    static constexpr int kModCodes = 32;
    explicit FdsVoice(float sampleRate);
    bool SetFloat(uint32_t id, float value) override;
    bool SetPointer(uint32_t id, const void* data) override;
    bool Get(uint32_t id, float& out) const override;

    // The 12-bit pitch register: f = clock * pitch / 2^22.
    static int PitchRegister(float frequency);
    // The pitch offset the modulation counter gives at a depth, as the
    // chip's multiplier and rounding compute it.
    static int ModulatedPitch(int pitch, int counter, int depth);

protected:
    void KeyOn() override;
    void WriteRegisters() override;
    void RunClocks(double clocks) override;
    void ShapeOutput(float* mono, int frames) override;
    bool ShapesOutput() const override { return true; }

private:
    void StepModulation();
    // RunClocks' walk for a wave at a fixed pitch (no modulation).
    void RunUnmodulated(double clocks, double lead);
    int EffectivePitch() const { return ModulatedPitch(pitch_, modCounter_, modDepth_); }
    float Level() const;

    std::array<uint8_t, kWaveSize> wave_{};
    std::array<uint8_t, kModCodes> modTable_{};
    int pitch_ = 0;
    int volume_ = 0;
    int modDepth_ = 0;
    float modSpeedSetting_ = 0.0f;
    float autoModRatio_ = 0.0f;
    int modSpeed_ = 0;
    int modCounter_ = 0; // 7-bit signed
    uint32_t wavePhase_ = 0; // 22 bits: wave index in the upper 6
    uint32_t modPhase_ = 0;  // 22 bits: table step in the upper 6
    double clockCarry_ = 0.0;
    float lowPassFrequency_ = 2000.0f;
    float lowPassState_ = 0.0f;
    ParameterRegister<float> lowPassFactor_;
    ParameterRegister<int> pitchRegister_, volumeRegister_;
};

} // namespace oc
