#pragma once
// A horizontal bar showing a progress of 0 to 1. Rising values ease in over
// a few frames in whole pixels; a lower value or completion shows at once.
#include "controls/ClippedControl.h"

namespace ostra {

class ProgressBar : public ClippedControl {
public:
    explicit ProgressBar(const ControlContext& ctx);

    float Progress() const { return progress; }
    void SetProgress(float value);
    float VisibleProgress() const { return visibleProgress; }

    void Tick(float delta) override;
    void OnRender(GraphicsBase& g) override;

private:
    float progress = 0.0f;
    float visibleProgress = 0.0f;
};

} // namespace ostra
