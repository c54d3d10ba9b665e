#pragma once
// A channel's volume or balance in the mixer view. One drag is one undo
// step in the channel's scope; each value is set under the player write
// lock and stamps the channel's parameters, so the players hear every step.
#include "controls/values/Slider.h"

namespace ostra {

class Channel;
class ParameterInfo;

class MixerSlider : public Slider {
public:
    MixerSlider(const ControlContext& ctx, Channel& channel, ParameterInfo& parameter, std::string caption);

    void OnRender(GraphicsBase& g) override;

protected:
    void OnPointerDown(PointerEventArgs& e) override;
    void OnPointerUp(PointerEventArgs& e) override;

private:
    void ApplyValue(double value);

    Channel& channel;
    ParameterInfo& parameter;
    std::string caption;
    bool inTransaction = false;
    bool syncing = false;
};

} // namespace ostra
