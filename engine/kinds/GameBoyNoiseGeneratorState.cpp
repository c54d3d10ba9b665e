#include "engine/kinds/GameBoyNoiseGeneratorState.h"

#include "generators/gameboy/GameBoyNoiseGenerator.h"
#include "model/parameters/ParameterInfo.h"

namespace ostra {

GameBoyNoiseGeneratorState::GameBoyNoiseGeneratorState(VoiceState* voice, Generator* generator)
    : GeneratorState(voice, generator)
{
}

void GameBoyNoiseGeneratorState::UpdateNativeParameter(const ParameterInfo& parameter, ParameterControlGroup group)
{
    GeneratorState::UpdateNativeParameter(parameter, group);
    if (parameter.Id() == GameBoyNoiseGeneratorParameters::OctaveOffset)
        lastNativeFrequency = -1.0f;
}

void GameBoyNoiseGeneratorState::UpdateDrivenNativeParameters()
{
    if (HasEnvelopeGroup())
        SendEnvelopeRoutes(NothingAroundTheSend, [this](const EnvelopeRoute& route, float) {
            if (route.id == GameBoyNoiseGeneratorParameters::OctaveOffset)
                lastNativeFrequency = -1.0f;
        });
    UpdateHighFrequencyAndAutomationGroups();
}

} // namespace ostra
