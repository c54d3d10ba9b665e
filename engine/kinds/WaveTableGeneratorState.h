#pragma once
// Plays the generic wave-table generator: waves of any size, and the value
// range of the set's bit depth, sent at creation and whenever the set
// changes.
#include "engine/kinds/WaveTableSetGeneratorState.h"

namespace ostra {

class WaveTableGeneratorState : public WaveTableSetGeneratorState {
public:
    WaveTableGeneratorState(VoiceState* voiceState, Generator* generator);

protected:
    void OnWaveTableSetChanged() override { UpdateMinMaxValue(); }

private:
    void UpdateMinMaxValue();
};

} // namespace ostra
