/*
 * Names the Namco 163 channel's data, size and position parameters for the wave table base, which
 * does the playing.
 */
#include "engine/kinds/NesNamco163GeneratorState.h"

namespace ostra {

NesNamco163GeneratorState::NesNamco163GeneratorState(VoiceState* voice, Generator* generator)
    : WaveTableSetGeneratorState(voice, generator,
                                 {OstraCore::PARAM_NES_N163_WAVE_DATA, OstraCore::PARAM_NES_N163_WAVE_SIZE,
                                  OstraCore::PARAM_NES_N163_WAVE_POS, 4})
{
}

} // namespace ostra
