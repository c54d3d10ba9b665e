#include "engine/kinds/YMFMGeneratorState.h"

#include "model/parameters/ParameterInfo.h"

namespace ostra {

YMFMGeneratorState::YMFMGeneratorState(VoiceState* voice, Generator* generator) : GeneratorState(voice, generator)
{
}

void YMFMGeneratorState::UpdateNativeParameter(const ParameterInfo& parameter, ParameterControlGroup group)
{
    const int32_t op = parameter.ArrayIndex();
    if (op >= 0 && op != lastOpIndex) {
        SendGeneratorParameter(OstraCore::PARAM_YMFM_OP_INDEX, float(op));
        lastOpIndex = op;
    }
    GeneratorState::UpdateNativeParameter(parameter, group);
}

bool YMFMGeneratorState::IsDonePlaying() const
{
    // A kind without a native generator has nothing left to play.
    return !nativeGenerator || OstraCore::IsGeneratorDonePlaying(nativeGenerator) != 0;
}

} // namespace ostra
