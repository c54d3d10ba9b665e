#pragma once
// Plays an expression generator. Its octave shift changes the pitch the
// native side derives from the frequency, so a change must re-send the
// frequency even though the note has not moved.
#include "engine/states/GeneratorState.h"

namespace ostra {

class ExpressionGeneratorState : public GeneratorState {
public:
    ExpressionGeneratorState(VoiceState* voiceState, Generator* generator);

    void UpdateNativeParameter(const ParameterInfo& parameter, ParameterControlGroup group) override;

protected:
    void UpdateDrivenNativeParameters() override;
};

} // namespace ostra
