#pragma once
// A gain that moves linearly from the value it last reached to a new target
// across one rendered block, so that gain and pan changes never click. The
// first block after construction starts at its target.
namespace oc {

class GainRamp {
public:
    void Begin(float target, int frames)
    {
        if (!started_) {
            current_ = target;
            started_ = true;
        }
        target_ = target;
        step_ = frames > 0 ? (target - current_) / static_cast<float>(frames) : 0.0f;
    }
    float Next()
    {
        current_ += step_;
        return current_;
    }
    // Lands exactly on the target, whatever rounding the steps gathered.
    void End() { current_ = target_; }
    float Current() const { return current_; }
    bool Flat() const { return step_ == 0.0f; }
    // For callers that step several ramps side by side: the step that Next
    // adds, and the value they reached doing so.
    float Step() const { return step_; }
    void SetCurrent(float value) { current_ = value; }

private:
    float current_ = 0.0f, target_ = 0.0f, step_ = 0.0f;
    bool started_ = false;
};

} // namespace oc
