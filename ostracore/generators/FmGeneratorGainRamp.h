#pragma once
// An FM operator's gain: it moves linearly from the value it last reached
// to its new target across each rendered frame, with GainRamp's arithmetic,
// so that gain changes never click. Its step is open, so that a block can
// step every operator's ramp side by side. The first frame after
// construction starts at its target.
namespace oc {

struct FmGeneratorGainRamp {
    float current = 0.0f, target = 0.0f, step = 0.0f;
    bool started = false;

    void Begin(float newTarget, int frames)
    {
        if (!started) {
            current = newTarget;
            started = true;
        }
        target = newTarget;
        step = frames > 0 ? (newTarget - current) / static_cast<float>(frames) : 0.0f;
    }
    // Lands exactly on the target, whatever rounding the steps gathered.
    void End() { current = target; }
    bool Flat() const { return step == 0.0f; }
};

} // namespace oc
