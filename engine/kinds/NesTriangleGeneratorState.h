#pragma once
// Plays the NES triangle channel, which has no volume envelope to wait
// for: the voice is done as soon as it is released.
#include "engine/states/GeneratorState.h"

namespace ostra {

class NesTriangleGeneratorState final : public GeneratorState {
public:
    NesTriangleGeneratorState(VoiceState* voiceState, Generator* generator);

    bool IsDonePlaying() const override;
};

} // namespace ostra
