/*
 * Sends parameters as the plain generator state does and lets the frequency follow when the octave
 * shift has gone out, for single parameters and for driven ones.
 */
#include "engine/kinds/ExpressionGeneratorState.h"

#include "generators/expression/ExpressionGeneratorParameters.h"
#include "model/parameters/ParameterInfo.h"

namespace ostra {

ExpressionGeneratorState::ExpressionGeneratorState(VoiceState* voice, Generator* generator)
    : GeneratorState(voice, generator)
{
}

void ExpressionGeneratorState::UpdateNativeParameter(const ParameterInfo& parameter, ParameterControlGroup group)
{
    // The new shift has to be out before the frequency is sent again.
    GeneratorState::UpdateNativeParameter(parameter, group);
    ResendFrequencyAfter(parameter.Id(), ExpressionGeneratorParameters::OctaveShift);
}

void ExpressionGeneratorState::UpdateDrivenNativeParameters()
{
    UpdateDrivenNativeParametersResendingFrequencyAfter(ExpressionGeneratorParameters::OctaveShift);
}

} // namespace ostra
