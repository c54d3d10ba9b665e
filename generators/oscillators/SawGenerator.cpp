/*
 * Implements the saw oscillator: the common rows with a step count between them, and that count's
 * place in the saved project. Edits run from the shared row through SetSteps to
 * OscillatorBase::StoreSteps, which clamps the count and stamps the instrument when it changes.
 */
#include "generators/oscillators/SawGenerator.h"

#include "ostracore/binding/OstraCore.h"
#include "model/instruments/GeneratorType.h"
#include "model/project/ProjectBuffer.h"

namespace ostra {

const LocalizedTexts SawGeneratorParameters::Texts{"SawGeneratorParameters",
                                                   {{"StepsLabel", &StepsLabel}, {"StepsTooltip", &StepsTooltip}}};

SawGeneratorParameters::SawGeneratorParameters() : OscillatorParameters(GeneratorType::Saw)
{
    AddLeadingParameters();
    // Both lambdas cast the provider to SawGenerator, so this set must only be used with saw
    // generators.
    AddStepsParameter(
        StepsLabel, StepsTooltip, OstraCore::PARAM_SAW_STEPS, 0,
        [](IParameterProvider* p) { return ParameterValue(static_cast<SawGenerator*>(p)->Steps()); },
        [](IParameterProvider* p, ParameterValue v) { static_cast<SawGenerator*>(p)->SetSteps(v.Integer()); });
    AddBandLimitedTrailingParameters();
    Build();
}

SawGenerator::SawGenerator(ostra::Instrument* instrument, int32_t id) : OscillatorBase(instrument, id)
{
    // Called here and not in the base constructor, because Parameters() is virtual and reaches
    // this class's set only once the base part is complete.
    CreateDefaultEnvelope();
}

SawGeneratorParameters& SawGenerator::StaticParameters()
{
    static SawGeneratorParameters parameters;
    return parameters;
}

HashName SawGenerator::TypeName() const
{
    return GeneratorType::Saw;
}

int32_t SawGenerator::NativeType() const
{
    return int32_t(OstraCore::TYPE_SAW);
}

void SawGenerator::SerializeParameterValues(ProjectBuffer& buffer)
{
    // The shared values are stored ahead of the step count; the order must stay the same for
    // reading and writing.
    OscillatorBase::SerializeParameterValues(buffer);
    buffer.Serialize(steps_);
}

} // namespace ostra
