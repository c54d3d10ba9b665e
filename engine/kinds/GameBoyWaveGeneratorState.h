#pragma once
// Plays the Game Boy wave channel: 32 4-bit values per wave.
#include "engine/kinds/WaveTableSetGeneratorState.h"

namespace ostra {

class GameBoyWaveGeneratorState : public WaveTableSetGeneratorState {
public:
    GameBoyWaveGeneratorState(VoiceState* voiceState, Generator* generator);
};

} // namespace ostra
