#include "engine/kinds/NesTriangleGeneratorState.h"

#include "engine/states/VoiceState.h"

namespace ostra {

NesTriangleGeneratorState::NesTriangleGeneratorState(VoiceState* voice, Generator* generator)
    : GeneratorState(voice, generator)
{
    // Its parameters go out as the plain state's do.
    SendEnvelopeGroupThroughRoutes();
}

bool NesTriangleGeneratorState::IsDonePlaying() const
{
    return voiceState->IsReleased();
}

} // namespace ostra
