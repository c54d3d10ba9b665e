#pragma once
// Plays the PCM sampler: float sample data with its rate, root frequency
// and loop, pointed at by channel.
#include "engine/kinds/SampleGeneratorState.h"

namespace ostra {

class PcmGeneratorState : public SampleGeneratorState {
public:
    PcmGeneratorState(VoiceState* voiceState, Generator* generator);

    void Trigger(Note& note) override;
};

} // namespace ostra
