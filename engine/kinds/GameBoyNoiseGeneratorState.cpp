/*
 * Leaves parameter sends to the plain generator state and has the frequency sent again behind the
 * octave offset, whichever of the two update paths carried it.
 */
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
    // The offset goes first, since the pitch is derived from both.
    GeneratorState::UpdateNativeParameter(parameter, group);
    ResendFrequencyAfter(parameter.Id(), GameBoyNoiseGeneratorParameters::OctaveOffset);
}

void GameBoyNoiseGeneratorState::UpdateDrivenNativeParameters()
{
    UpdateDrivenNativeParametersResendingFrequencyAfter(GameBoyNoiseGeneratorParameters::OctaveOffset);
}

} // namespace ostra
