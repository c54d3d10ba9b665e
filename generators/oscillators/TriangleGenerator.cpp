/*
 * Implements the triangle oscillator, built like the saw: common rows around a step count, a
 * default envelope for generators made with an instrument, and the count saved after the shared
 * values. The count's clamping and the stamp on the instrument come from
 * OscillatorBase::StoreSteps by way of SetSteps.
 */
#include "generators/oscillators/TriangleGenerator.h"

#include "ostracore/binding/OstraCore.h"
#include "model/instruments/GeneratorType.h"
#include "model/project/ProjectBuffer.h"

namespace ostra {

const LocalizedTexts TriangleGeneratorParameters::Texts{"TriangleGeneratorParameters",
                                                   {{"StepsLabel", &StepsLabel}, {"StepsTooltip", &StepsTooltip}}};

TriangleGeneratorParameters::TriangleGeneratorParameters() : OscillatorParameters(GeneratorType::Triangle)
{
    AddLeadingParameters();
    // The lambdas assume a TriangleGenerator behind the provider. The row quantizes a count of 1
    // to 0, so an edit to 1 gives an unstepped wave.
    AddStepsParameter(
        StepsLabel, StepsTooltip, OstraCore::PARAM_TRI_STEPS, 0,
        [](IParameterProvider* p) { return ParameterValue(static_cast<TriangleGenerator*>(p)->Steps()); },
        [](IParameterProvider* p, ParameterValue v) { static_cast<TriangleGenerator*>(p)->SetSteps(v.Integer()); });
    AddBandLimitedTrailingParameters();
    Build();
}

TriangleGenerator::TriangleGenerator(ostra::Instrument* instrument, int32_t id) : OscillatorBase(instrument, id)
{
    // The envelope is looked up through the virtual Parameters(), which returns this class's set
    // only after the base constructor has finished.
    CreateDefaultEnvelope();
}

TriangleGeneratorParameters& TriangleGenerator::StaticParameters()
{
    static TriangleGeneratorParameters parameters;
    return parameters;
}

HashName TriangleGenerator::TypeName() const
{
    return GeneratorType::Triangle;
}

int32_t TriangleGenerator::NativeType() const
{
    return int32_t(OstraCore::TYPE_TRIANGLE);
}

void TriangleGenerator::SerializeParameterValues(ProjectBuffer& buffer)
{
    OscillatorBase::SerializeParameterValues(buffer);
    // Stays last, after the polarity, pan and band-limiting values that the base call handles, as
    // the stored order depends on it.
    buffer.Serialize(steps_);
}

} // namespace ostra
