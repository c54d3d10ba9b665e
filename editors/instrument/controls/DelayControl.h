#pragma once
// The echo levels of the delay as bar pairs around the middle line.
#include "controls/Control.h"
#include "controls/parameters/IParameterCustomControl.h"

namespace ostra {

class CommandList;
class DelayEffect;
class IParameterProvider;
class ParameterInfo;

class DelayControl : public Control, public IParameterCustomControl {
public:
    static constexpr int MaxNumBars = 16;
    static constexpr int Alpha = 64;

    DelayControl(const ControlContext& ctx, IParameterProvider* provider, const ParameterInfo& info);

    void OnRender(GraphicsBase& g) override;

private:
    void DrawBar(CommandList& list, int index, bool lower, int alpha, float level) const;

    IParameterProvider* provider;
    DelayEffect* delay;
};

} // namespace ostra
