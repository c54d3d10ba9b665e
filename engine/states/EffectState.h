#pragma once
// The run-time state of one effect of a channel: its native effect in the
// channel's chain, and the controller state that drives its parameters.
#include "engine/states/ParameterControllerState.h"
#include "ostracore/binding/OstraCore.h"

namespace ostra {

class Effect;

class EffectState : public ParameterControllerState {
public:
    // Appends the effect's native effect to the channel state's chain; an
    // effect of no native type gets none and sends nothing.
    EffectState(ostra::ChannelState* channelState, Effect* effect);

    void UpdateNativeParameter(const ParameterInfo& parameter, ParameterControlGroup group) override;

    Effect* GetEffect() const;
    OstraCore::EffectHandle NativeEffect() const { return nativeEffect; }

protected:
    // The one place a value leaves for the native library.
    virtual void SendEffectParameter(OstraCore::EffectHandle effect, uint32_t id, float value);

private:
    OstraCore::EffectHandle nativeEffect = nullptr;
};

} // namespace ostra
