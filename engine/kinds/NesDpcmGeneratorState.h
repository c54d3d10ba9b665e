#pragma once
// Plays the NES DPCM channel: 1-bit delta data at the entry's rate index,
// looped when the entry says so, from the entry's or the data's own DAC
// start value. The chip alone knows when the sample has ended.
#include "engine/kinds/SampleGeneratorState.h"

namespace ostra {

class NesDpcmGeneratorState : public SampleGeneratorState {
public:
    NesDpcmGeneratorState(VoiceState* voiceState, Generator* generator);

    void Trigger(Note& note) override;
    bool IsDonePlaying() const override { return IsNativeDone(); }
};

} // namespace ostra
