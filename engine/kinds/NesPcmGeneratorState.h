#pragma once
// Plays the NES 7-bit PCM channel at the sample's rate and root frequency;
// the chip alone knows when the sample has ended.
#include "engine/kinds/SampleGeneratorState.h"

namespace ostra {

class NesPcmGeneratorState : public SampleGeneratorState {
public:
    NesPcmGeneratorState(VoiceState* voiceState, Generator* generator);

    void Trigger(Note& note) override;
    bool IsDonePlaying() const override { return IsNativeDone(); }
};

} // namespace ostra
