/*
 * Hands the wave table base its Game Boy data and position parameters; the base does the playing.
 */
#include "engine/kinds/GameBoyWaveGeneratorState.h"

namespace ostra {

GameBoyWaveGeneratorState::GameBoyWaveGeneratorState(VoiceState* voice, Generator* generator)
    : WaveTableSetGeneratorState(voice, generator,
                                 {OstraCore::PARAM_GB_WAVE_DATA, 0, OstraCore::PARAM_GB_WAVE_POS, 32})
{
}

} // namespace ostra
