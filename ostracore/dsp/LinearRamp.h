#pragma once
// A value that glides linearly from its last value to a new target across one
// processed block, so that gain changes never click. Targets set before the
// first block are taken at once: there is no sound yet to glide from.
namespace oc {

class LinearRamp {
public:
    explicit LinearRamp(float value = 0.0f) : current_(value), target_(value) {}

    void SetTarget(float value)
    {
        target_ = value;
        if (!running_)
            current_ = value;
    }
    // Jump straight to `value` (at creation, before any sound).
    void Reset(float value) { current_ = target_ = value; }
    float Target() const { return target_; }
    bool IsSteady() const { return current_ == target_; }

    // Starts a block of `frames` samples; call Next() once per sample after.
    void BeginBlock(int frames)
    {
        step_ = frames > 0 ? (target_ - current_) / static_cast<float>(frames) : 0.0f;
        remaining_ = frames;
        running_ = true;
    }
    // Ends a block in which the ramp was steady, as the block's Next()
    // calls would have.
    void FinishSteadyBlock()
    {
        remaining_ = 0;
        current_ = target_;
    }
    // A whole block of a ramp found steady before it began: what BeginBlock
    // and FinishSteadyBlock leave, without working out a step of zero.
    void PassSteadyBlock()
    {
        step_ = 0.0f;
        running_ = true;
        FinishSteadyBlock();
    }
    float Next()
    {
        if (remaining_ <= 1) {
            remaining_ = 0;
            current_ = target_;
        } else {
            --remaining_;
            current_ += step_;
        }
        return current_;
    }

private:
    float current_;
    float target_;
    float step_ = 0.0f;
    int remaining_ = 0;
    bool running_ = false;
};

} // namespace oc
