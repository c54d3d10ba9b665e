#pragma once
// A test sine crushed by the effect's bit depth and sample rate. The curve
// is rebuilt only when one of those or the control's size changes.
#include <vector>

#include "controls/Control.h"
#include "controls/parameters/IParameterCustomControl.h"

namespace ostra {

class BitCrusherEffect;
class IParameterProvider;
class ParameterInfo;

class BitCrusherControl : public Control, public IParameterCustomControl {
public:
    static constexpr int NumPoints = 480;

    BitCrusherControl(const ControlContext& ctx, IParameterProvider* provider, const ParameterInfo& info);

    const std::vector<float>& CachedLine() const { return cachedLine; }
    void ConditionalUpdateCachedCurve();
    void OnRender(GraphicsBase& g) override;

protected:
    void OnResize(ResizeEventArgs& e) override;

private:
    IParameterProvider* provider;
    BitCrusherEffect* crusher;
    int cachedBitDepth = -1;
    int cachedSampleRate = -1;
    std::vector<float> cachedLine;
};

} // namespace ostra
