/*
 * Selects the operator before native parameters are sent, whether they are set directly or driven
 * by envelope routes, and asks the native generator whether the voice has ended.
 */
#include "engine/kinds/YMFMGeneratorState.h"

#include "model/parameters/ParameterInfo.h"

namespace ostra {

YMFMGeneratorState::YMFMGeneratorState(VoiceState* voice, Generator* generator) : GeneratorState(voice, generator)
{
}

void YMFMGeneratorState::UpdateNativeParameter(const ParameterInfo& parameter, ParameterControlGroup group)
{
    // This must precede the base call, which would otherwise write to the operator selected
    // before; a negative index leaves the selection alone.
    SelectOperatorOf(parameter.ArrayIndex());
    GeneratorState::UpdateNativeParameter(parameter, group);
}

void YMFMGeneratorState::UpdateDrivenNativeParameters()
{
    UpdateDrivenGroupsAround([this](const EnvelopeRoute& route, float) { SelectOperatorOf(route.arrayIndex); },
                             NothingAroundTheSend);
}

bool YMFMGeneratorState::IsDonePlaying() const
{
    // A kind without a native generator has nothing left to play.
    return !nativeGenerator || OstraCore::IsGeneratorDonePlaying(nativeGenerator) != 0;
}

} // namespace ostra
