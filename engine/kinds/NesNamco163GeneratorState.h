#pragma once
// Plays the Namco 163 channel, whose waves vary in size: the size goes out
// just before each wave.
#include "engine/kinds/WaveTableSetGeneratorState.h"

namespace ostra {

class NesNamco163GeneratorState : public WaveTableSetGeneratorState {
public:
    NesNamco163GeneratorState(VoiceState* voiceState, Generator* generator);
};

} // namespace ostra
