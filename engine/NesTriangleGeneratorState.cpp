/*
 * Ends a triangle voice as soon as it is released, leaving everything else to the base generator
 * state.
 */
#include "engine/NesTriangleGeneratorState.h"

#include "engine/VoiceState.h"

namespace ostra {

NesTriangleGeneratorState::NesTriangleGeneratorState(VoiceState* voice, Generator* generator)
    : GeneratorState(voice, generator)
{
}

bool NesTriangleGeneratorState::IsDonePlaying() const
{
    return voiceState->IsReleased();
}

} // namespace ostra
