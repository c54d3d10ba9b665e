#pragma once
// The VRC6 cartridge chip: two pulse channels with 16-step duty and a
// sawtooth made by an accumulator, all on the NES CPU clock. The channels
// share one 6-bit DAC range, so a full pulse is about half a full saw.
#include <cstdint>

#include "generators/chips/ChipVoice.h"

namespace oc {

class Vrc6SquareVoice final : public ChipVoice {
public:
    explicit Vrc6SquareVoice(float sampleRate);
    bool SetFloat(uint32_t id, float value) override;

protected:
    void KeyOn() override;
    void WriteRegisters() override;
    void RunClocks(double clocks) override;

private:
    float duty_ = 0.0f;
    int period_ = 0;
    int volume_ = 0;
    int step_ = 0;
    ChipTimer timer_;
};

class Vrc6SawVoice final : public ChipVoice {
public:
    // The largest accumulator rate whose six additions stay below 256.
    static constexpr int kMaxRate = 42;
    explicit Vrc6SawVoice(float sampleRate);

protected:
    void KeyOn() override;
    void WriteRegisters() override;
    void RunClocks(double clocks) override;

private:
    // The accumulator adds its rate on every second clock and is cleared on
    // the fourteenth, so one period has seven levels.
    void ClockAccumulator();
    int period_ = 0;
    int rate_ = 0;
    int tick_ = 0;
    int accumulator_ = 0;
    ChipTimer timer_;
};

} // namespace oc
