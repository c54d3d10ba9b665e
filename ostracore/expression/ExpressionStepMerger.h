#pragma once
// At high pitches the counter passes several values within one output
// sample. Level changes in the same direction within a sample are the fine
// grain of a slope; they are drawn as one band-limited step of their summed
// height at their height-weighted mean time, which keeps the slope's timing
// to well within a sample and costs one kernel instead of many. A change of
// direction always starts a new step, so edges keep their exact place.
#include "dsp/BandLimitedSteps.h"

namespace oc {

class ExpressionStepMerger {
public:
    void Add(BandLimitedSteps& steps, double time, float delta)
    {
        if (delta == 0.0f)
            return;
        if (delta * height_ < 0.0)
            Flush(steps);
        height_ += delta;
        moment_ += delta * time;
    }
    // Draws the pending step; call at the end of every output sample.
    void Flush(BandLimitedSteps& steps)
    {
        if (height_ == 0.0)
            return;
        steps.AddStep(moment_ / height_, static_cast<float>(height_));
        height_ = moment_ = 0.0;
    }

private:
    double height_ = 0.0;
    double moment_ = 0.0;
};

} // namespace oc
