/*
 * Describes the pulse voice's parameters and stores its duty and pop switch. One parameter set is
 * built on first use and shared by the generators of this kind, so its getters and setters are
 * handed the provider to act on and reach the generator through SquareOf. A generator built with
 * an instrument gets a default envelope; a default-constructed one does not.
 */
#include "generators/nes/NesSquareGenerator.h"

#include <algorithm>

#include "ostracore/binding/OstraCore.h"
#include "model/instruments/GeneratorType.h"
#include "model/project/ProjectBuffer.h"

namespace ostra {

namespace {

// The cast is unchecked: the provider must really be a NesSquareGenerator, which holds as long as
// these rows stay in that type's own set.
NesSquareGenerator& SquareOf(IParameterProvider* provider)
{
    return *static_cast<NesSquareGenerator*>(provider);
}

} // namespace

const LocalizedTexts NesSquareGeneratorParameters::Texts{"NesSquareGeneratorParameters",
                                                         {{"DutyLabel", &DutyLabel},
                                                          {"DutyTooltip", &DutyTooltip},
                                                          {"PreventPopLabel", &PreventPopLabel},
                                                          {"PreventPopTooltip", &PreventPopTooltip}}};

const NesSquareGeneratorParameters::DutyFormatter NesSquareGeneratorParameters::DutyFormat;

std::string NesSquareGeneratorParameters::DutyFormatter::Label(int32_t index, StringFormatMode) const
{
    // Percents is ordered by duty index, so the default duty 2 stands at "50%".
    return FromTable(Percents, index);
}

NesSquareGeneratorParameters::NesSquareGeneratorParameters() : NesBaseParameters(GeneratorType::NesSquare)
{
    AddNesEnvelopeParameter(GeneralTabLabel, 0);
    AddNesVolumeParameter(GeneralTabLabel, 1);

    // The upper bound works out as 4 - 1 = 3, the last index of Percents. The default 2 repeats
    // the initial value of duty_, so change the two together.
    auto& duty = AddInteger(Duty, DutyLabel, 2, 0, NesSquareGenerator::DutyCount - 1);
    Place(duty, GeneralTabLabel, 0);
    duty.SetLocalizedTooltip(DutyTooltip.Value());
    duty.SetMinorGrid(1.0f);
    duty.SetMajorGrid(1.0f);
    duty.SetFormatter(&DutyFormat);
    duty.SetNativeParameter(int32_t(OstraCore::PARAM_NES_SQUARE_DUTY));
    duty.SetFlags(ParameterFlags::AllowAllOverridesNoAdsr | ParameterFlags::PerNoteParameterAllowCurve);
    duty.SetGetter([](IParameterProvider* p) { return ParameterValue(SquareOf(p).Duty()); });
    duty.SetSetter([](IParameterProvider* p, ParameterValue v) { SquareOf(p).SetDuty(v.Integer()); });

    // The default true repeats the initial value of preventPop_.
    auto& pop = Add(std::make_unique<ParameterInfo>(PreventPop, PreventPopLabel.Value(), true));
    Place(pop, GeneralTabLabel, 1);
    pop.SetLocalizedTooltip(PreventPopTooltip.Value());
    pop.SetNativeParameter(int32_t(OstraCore::PARAM_NES_SQUARE_PREVENT_POP));
    pop.SetGetter([](IParameterProvider* p) { return ParameterValue(SquareOf(p).PreventPop()); });
    pop.SetSetter([](IParameterProvider* p, ParameterValue v) { SquareOf(p).SetPreventPop(v.Boolean()); });

    AddPitchParameters();
    AddNesBandLimitingParameters();
    AddBlendAndPerNoteParameters();
    // Build closes the set, after the last row has been added.
    Build();
}

NesSquareGenerator::NesSquareGenerator(ostra::Instrument* instrument, int32_t id)
    : NesGeneratorBase(instrument, id, DefaultBlipTrebleAtt)
{
    CreateDefaultEnvelope();
}

NesSquareGeneratorParameters& NesSquareGenerator::StaticParameters()
{
    static NesSquareGeneratorParameters parameters;
    return parameters;
}

HashName NesSquareGenerator::TypeName() const
{
    return GeneratorType::NesSquare;
}

int32_t NesSquareGenerator::NativeType() const
{
    return int32_t(OstraCore::TYPE_NES_SQUARE);
}

void NesSquareGenerator::SerializeParameterValues(ProjectBuffer& buffer)
{
    NesGeneratorBase::SerializeParameterValues(buffer);
    // The order duty, then pop switch, is the stored layout; swapping the two lines would misread
    // existing projects.
    buffer.Serialize(duty_);
    buffer.Serialize(preventPop_);
    // SetDuty stores its argument unchecked, so the bounds are applied here after a read: a stored
    // 7 becomes 3 and a stored -1 becomes 0.
    if (buffer.IsReading())
        duty_ = std::clamp(duty_, 0, DutyCount - 1);
}

} // namespace ostra
