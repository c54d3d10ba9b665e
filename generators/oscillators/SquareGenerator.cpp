/*
 * Implements the pulse oscillator, whose own value is a duty cycle held as a fraction of the
 * period. The duty row sits between the common leading and trailing rows of a set shared by the
 * square generators, and its setter goes through SetDuty, which bounds the value. Saving appends
 * the duty to the values of OscillatorBase.
 */
#include "generators/oscillators/SquareGenerator.h"

#include <algorithm>
#include <cmath>

#include "ostracore/binding/OstraCore.h"
#include "model/instruments/GeneratorType.h"
#include "model/project/ProjectBuffer.h"
#include "platform/formatters/StringFormatters.h"

namespace ostra {

const LocalizedTexts SquareGeneratorParameters::Texts{"SquareGeneratorParameters",
                                                      {{"DutyLabel", &DutyLabel}, {"DutyTooltip", &DutyTooltip}}};

SquareGeneratorParameters::SquareGeneratorParameters() : OscillatorParameters(GeneratorType::Square)
{
    AddLeadingParameters();
    // The default and both limits repeat those of duty_ and SetDuty, so a change to one belongs in
    // the other too.
    auto& duty = AddFloat(Duty, DutyLabel, 0.5f, 0.01f, 0.99f);
    Place(duty, GeneralTabLabel, 0);
    duty.SetLocalizedTooltip(DutyTooltip.Value());
    // The grid runs from 0 to 1 although the value stops at 0.01 and 0.99, so its ends stand for
    // 0% and 100%.
    duty.SetMinGridValue([](IParameterProvider*) { return 0.0f; });
    duty.SetMaxGridValue([](IParameterProvider*) { return 1.0f; });
    duty.SetFormatter(&StringFormatters::PercentFormatter1);
    duty.SetNativeParameter(int32_t(OstraCore::PARAM_SQ_DUTY));
    duty.SetFlags(ParameterFlags::AllowAllOverridesNoAdsr | ParameterFlags::PerNoteParameterAllowCurve);
    duty.SetGetter([](IParameterProvider* p) { return ParameterValue(static_cast<SquareGenerator*>(p)->Duty()); });
    duty.SetSetter(
        [](IParameterProvider* p, ParameterValue v) { static_cast<SquareGenerator*>(p)->SetDuty(v.Float()); });
    AddBandLimitedTrailingParameters();
    Build();
}

SquareGenerator::SquareGenerator(ostra::Instrument* instrument, int32_t id) : OscillatorBase(instrument, id)
{
    // Needs the virtual Parameters() to resolve to this class, which it does from this constructor
    // on but not in the base's.
    CreateDefaultEnvelope();
}

SquareGeneratorParameters& SquareGenerator::StaticParameters()
{
    static SquareGeneratorParameters parameters;
    return parameters;
}

HashName SquareGenerator::TypeName() const
{
    return GeneratorType::Square;
}

int32_t SquareGenerator::NativeType() const
{
    return int32_t(OstraCore::TYPE_SQUARE);
}

void SquareGenerator::SetDuty(float value)
{
    // A NaN would pass the clamp; it gives the default square wave.
    duty_ = std::isnan(value) ? 0.5f : std::clamp(value, 0.01f, 0.99f);
}

void SquareGenerator::SerializeParameterValues(ProjectBuffer& buffer)
{
    // The base part comes first in the stored data, with the duty after it; reading relies on the
    // same order.
    OscillatorBase::SerializeParameterValues(buffer);
    buffer.Serialize(duty_);
}

} // namespace ostra
