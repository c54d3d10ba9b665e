#pragma once
// Plays the YM2610 ADPCM channel: ADPCM-A or ADPCM-B data, two 4-bit
// samples per byte.
#include "engine/kinds/SampleGeneratorState.h"

namespace ostra {

class YM2610SampleGeneratorState : public SampleGeneratorState {
public:
    YM2610SampleGeneratorState(VoiceState* voiceState, Generator* generator);

    void Trigger(Note& note) override;
};

} // namespace ostra
