#pragma once
// Plays the Game Boy noise channel. Its octave offset changes the pitch the
// native side derives from the frequency, so a change must re-send the
// frequency even though the note has not moved.
#include "engine/states/GeneratorState.h"

namespace ostra {

class GameBoyNoiseGeneratorState final : public GeneratorState {
public:
    GameBoyNoiseGeneratorState(VoiceState* voiceState, Generator* generator);

    void UpdateNativeParameter(const ParameterInfo& parameter, ParameterControlGroup group) override;

protected:
    void UpdateDrivenNativeParameters() override;
};

} // namespace ostra
