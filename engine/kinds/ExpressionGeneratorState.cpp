#include "engine/kinds/ExpressionGeneratorState.h"

#include "generators/expression/ExpressionGeneratorParameters.h"
#include "model/parameters/ParameterInfo.h"

namespace ostra {

ExpressionGeneratorState::ExpressionGeneratorState(VoiceState* voice, Generator* generator)
    : GeneratorState(voice, generator)
{
}

void ExpressionGeneratorState::UpdateNativeParameter(const ParameterInfo& parameter, ParameterControlGroup group)
{
    GeneratorState::UpdateNativeParameter(parameter, group);
    if (parameter.Id() == ExpressionGeneratorParameters::OctaveShift)
        lastNativeFrequency = -1.0f;
}

void ExpressionGeneratorState::UpdateDrivenNativeParameters()
{
    if (HasEnvelopeGroup())
        SendEnvelopeRoutes(NothingAroundTheSend, [this](const EnvelopeRoute& route, float) {
            if (route.id == ExpressionGeneratorParameters::OctaveShift)
                lastNativeFrequency = -1.0f;
        });
    UpdateHighFrequencyAndAutomationGroups();
}

} // namespace ostra
