/*
 * Adds a duty setting to the NES voice for the VRC6 pulse channel. The shared parameter set reads
 * and writes the duty through the generator, so edits and loaded files both pass the clamp in
 * SetDuty(), and the formatter turns the index into a percentage.
 */
#include "generators/famicom/NesVrc6SquareGenerator.h"

#include <algorithm>

#include "ostracore/binding/OstraCore.h"
#include "model/instruments/GeneratorType.h"
#include "model/project/ProjectBuffer.h"

namespace ostra {

const LocalizedTexts NesVrc6SquareGeneratorParameters::Texts{
    "NesVrc6SquareGeneratorParameters", {{"DutyLabel", &DutyLabel}, {"DutyTooltip", &DutyTooltip}}};

const NesVrc6SquareGeneratorParameters::DutyFormatter NesVrc6SquareGeneratorParameters::DutyTextFormatter;

std::string NesVrc6SquareGeneratorParameters::DutyFormatter::Format(float value, StringFormatMode mode) const
{
    const int32_t index = ParameterValue(value).Integer();
    // While editing, the plain index is shown, so index 3 reads as 3 and not as 25%.
    if (mode == StringFormatMode::Edit)
        return std::to_string(index);
    // Index i stands for (i + 1)/16, so 3 gives 25%; the clamp keeps the table access in range,
    // with 9 read as 7 and shown as 50%.
    return Percents[size_t(std::clamp(index, 0, int32_t(Percents.size()) - 1))];
}

NesVrc6SquareGeneratorParameters::NesVrc6SquareGeneratorParameters()
    : NesBaseParameters(GeneratorType::NesVrc6Square)
{
    AddNesEnvelopeParameter(GeneralTabLabel, 0);
    AddNesVolumeParameter(GeneralTabLabel, 1);
    auto& duty = AddInteger(Duty, DutyLabel, 0, 0, NesVrc6SquareGenerator::MaxDuty);
    Place(duty, GeneralTabLabel, 0);
    duty.SetLocalizedTooltip(DutyTooltip.Value());
    duty.SetFormatter(&DutyTextFormatter);
    duty.SetNativeParameter(int32_t(OstraCore::PARAM_NES_VRC6_SQUARE_DUTY));
    duty.SetFlags(ParameterFlags::AllowAllOverridesNoAdsr | ParameterFlags::PerNoteParameterAllowCurve);
    // The cast is unchecked, so this set must only be used with a VRC6 square generator.
    duty.SetGetter(
        [](IParameterProvider* p) { return ParameterValue(static_cast<NesVrc6SquareGenerator*>(p)->Duty()); });
    duty.SetSetter([](IParameterProvider* p, ParameterValue v) {
        static_cast<NesVrc6SquareGenerator*>(p)->SetDuty(v.Integer());
    });
    AddPitchParameters();
    AddNesBandLimitingParameters();
    AddBlendAndPerNoteParameters();
    Build();
}

NesVrc6SquareGenerator::NesVrc6SquareGenerator(ostra::Instrument* instrument, int32_t id)
    : NesGeneratorBase(instrument, id, DefaultBlipTrebleAtt)
{
    CreateDefaultEnvelope();
}

NesVrc6SquareGeneratorParameters& NesVrc6SquareGenerator::StaticParameters()
{
    static NesVrc6SquareGeneratorParameters parameters;
    return parameters;
}

HashName NesVrc6SquareGenerator::TypeName() const
{
    return GeneratorType::NesVrc6Square;
}

int32_t NesVrc6SquareGenerator::NativeType() const
{
    return int32_t(OstraCore::TYPE_NES_VRC6_SQUARE);
}

void NesVrc6SquareGenerator::SetDuty(int32_t value)
{
    duty_ = std::clamp(value, 0, MaxDuty);
}

void NesVrc6SquareGenerator::SerializeParameterValues(ProjectBuffer& buffer)
{
    // The base values come first in the file; changing this order would make existing projects
    // load wrongly.
    NesGeneratorBase::SerializeParameterValues(buffer);
    buffer.Serialize(duty_);
    if (buffer.IsReading())
        SetDuty(duty_);
}

} // namespace ostra
