#pragma once
// At high pitches the counter passes several values within one output
// sample. Level changes in the same direction within a sample are the fine
// grain of a slope; they are drawn as one band-limited step of their summed
// height at their height-weighted mean time, which keeps the slope's timing
// to well within a sample and costs one kernel instead of many. A change of
// direction always starts a new step, so edges keep their exact place.
//
// Every value adds its change (0 for none); a turn or the end of a sample
// lists the step so far, which is kept only when there is one. The listed
// steps are drawn after the block's changes, in one loop of their own.
#include "dsp/BandLimitedSteps.h"

namespace oc {

// Used for one block at a time, as a local, so that its state stays in
// registers.
class ExpressionStepMerger {
public:
    struct Step {
        double moment, height;
    };
    // Lists into `list`, which holds one more step than the block has
    // changes: each change writes its slot before it knows whether it keeps
    // it.
    explicit ExpressionStepMerger(Step* list) : list_(list) {}

    // A change of `delta` (0 for none) at `time`. A formula whose level
    // goes up and down at random (kTurnsOften) merges without branches; a
    // smooth waveform turns seldom, and a branch on the turn is cheaper.
    // Both give the same steps.
    template <bool kTurnsOften>
    void Add(double time, float delta)
    {
        const double d = delta;
        if constexpr (kTurnsOften) {
            const int turns = d * height_ < 0.0;
            list_[count_] = {moment_, height_};
            count_ += turns;
            // Multiplying by 1 or 0 (exact) instead of choosing, which the
            // compiler would turn back into a branch.
            static constexpr double kKeep[2] = {1.0, 0.0};
            const double keep = kKeep[turns];
            height_ = height_ * keep + d;
            moment_ = moment_ * keep + d * time;
        } else {
            if (d * height_ < 0.0) {
                list_[count_++] = {moment_, height_};
                height_ = moment_ = 0.0;
            }
            height_ += d;
            moment_ += d * time;
        }
    }
    // Ends the step under way; call at the end of every output sample.
    void EndSample()
    {
        list_[count_] = {moment_, height_};
        count_ += height_ != 0.0 ? 1 : 0;
        height_ = moment_ = 0.0;
    }
    // Draws the listed steps.
    void Draw(BandLimitedSteps& steps) const
    {
        for (int i = 0; i < count_; ++i)
            steps.AddStep(list_[i].moment / list_[i].height, static_cast<float>(list_[i].height));
    }

private:
    Step* list_;
    int count_ = 0;
    double height_ = 0.0;
    double moment_ = 0.0;
};

} // namespace oc
