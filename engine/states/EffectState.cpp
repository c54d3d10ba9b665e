/*
 * Creates the native effect in the owner's chain and sends it parameter values through
 * SendEffectParameter, the hook a derived class can override.
 */
#include "engine/states/EffectState.h"

#include "engine/states/ChannelState.h"
#include "model/instruments/Effect.h"
#include "model/parameters/ParameterInfo.h"

namespace ostra {

// The owner's chain must exist before this runs, because the handle is looked up once and never
// retried. Without it, UpdateNativeParameter returns early and sends nothing.
EffectState::EffectState(ostra::ChannelState* owner, Effect* effect)
{
    InitializeParameterControllerState(owner, effect);
    const uint32_t type = uint32_t(effect->NativeType());
    OstraCore::EffectChainHandle chain = owner ? owner->NativeEffectChain() : nullptr;
    if (type != OstraCore::TYPE_INVALID && chain)
        nativeEffect = OstraCore::CreateEffect(chain, type);
}

Effect* EffectState::GetEffect() const
{
    return static_cast<Effect*>(controller);
}

void EffectState::UpdateNativeParameter(const ParameterInfo& parameter, ParameterControlGroup group)
{
    if (parameter.NativeParameter() == 0 || !nativeEffect)
        return;
    SendEffectParameter(nativeEffect, uint32_t(parameter.NativeParameter()), GetParameterValue(parameter, group));
}

void EffectState::SendEffectParameter(OstraCore::EffectHandle effect, uint32_t id, float value)
{
    OstraCore::SetEffectParameter(effect, id, value);
}

} // namespace ostra
