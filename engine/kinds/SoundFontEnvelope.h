#pragma once
// The volume or modulation envelope of a sound-font voice: delay, attack,
// hold, decay to sustain, release, and a 10 ms shutdown for cut notes. The
// volume envelope attacks linearly and decays exponentially; the
// modulation envelope attacks convexly and decays linearly.
#include <cstdint>

namespace ostra {

class SoundFontEnvelope {
public:
    enum class State : int32_t { Delay = 0, Attack = 1, Hold = 2, Decay = 3, Release = 4, Shutdown = 5 };
    static constexpr float ShutdownTime = 0.01f;

    explicit SoundFontEnvelope(bool modulation) : modulation(modulation) {}

    void Start(float delay, float attack, float hold, float decay, float sustain, float release);
    void Update(float seconds);
    void Release();
    void Shutdown();
    float Value() const { return value; }
    State CurrentState() const { return state; }
    bool IsDone() const { return state >= State::Decay && value <= 0.001f; }

private:
    float StageStartTime() const;
    float VolumeValue(float x) const;
    float ModulationValue(float x) const;

    float attackSlope = 0.0f;
    float attackFixup = 0.0f;
    float decaySlope = 0.0f;
    float releaseSlope = 0.0f;
    float attackStartTime = 0.0f;
    float holdStartTime = 0.0f;
    float decayStartTime = 0.0f;
    float releaseStartTime = 0.0f;
    float shutdownStartTime = 0.0f;
    float sustainLevel = 0.0f;
    float releaseLevel = 0.0f;
    float shutdownLevel = 0.0f;
    bool modulation;
    State state = State::Delay;
    float value = 0.0f;
    float time = 0.0f;
};

} // namespace ostra
