#pragma once
// A sound-font voice's triangle LFO between -1 and 1: silent through its
// delay, then starting at 0 and rising first.
namespace ostra {

class SoundFontLFO {
public:
    void Start(float delay, float frequencyHz)
    {
        phase = 0.75f;
        value = 0.0f;
        delayTimer = delay;
        frequency = frequencyHz;
    }
    void Update(float seconds);
    float Value() const { return value; }

private:
    float phase = 0.75f;
    float value = 0.0f;
    float delayTimer = 0.0f;
    float frequency = 0.0f;
};

} // namespace ostra
