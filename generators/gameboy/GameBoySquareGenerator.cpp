/*
 * Builds the parameter set for a pulse voice and handles the one value the voice adds to its base,
 * the duty index. The set's constructor adds the envelope, volume, pan and duty rows, then the
 * trailing rows, and calls Build last. StaticParameters hands out a single set, so the duty row
 * stores no value itself: its getter and setter are given a provider and cast it to the generator.
 * Loading goes through SerializeParameterValues, which clamps the duty after reading it.
 */
#include "generators/gameboy/GameBoySquareGenerator.h"

#include <algorithm>

#include "ostracore/binding/OstraCore.h"
#include "model/instruments/GeneratorType.h"
#include "model/project/ProjectBuffer.h"

namespace ostra {

const LocalizedTexts GameBoySquareGeneratorParameters::Texts{
    "GameBoySquareGeneratorParameters", {{"DutyLabel", &DutyLabel}, {"DutyTooltip", &DutyTooltip}}};

// The 15 goes with the 1/15 passed to the envelope and volume rows below; change them together.
const ScaledVolumeFormatter GameBoySquareGeneratorParameters::VolumeFormatter(15);
const GameBoySquareGeneratorParameters::DutyFormatter GameBoySquareGeneratorParameters::DutyFormat;

std::string GameBoySquareGeneratorParameters::DutyFormatter::Label(int32_t index, StringFormatMode) const
{
    // An index past the table comes back as its number, so 4 shows as "4".
    return FromTable(Percents, index);
}

GameBoySquareGeneratorParameters::GameBoySquareGeneratorParameters()
    : GameBoyBaseParameters(GeneratorType::GameBoySquare)
{
    AddEnvelopeParameter(GeneralTabLabel, 0, 1.0f / 15.0f, &VolumeFormatter);
    AddVolumeParameter(GeneralTabLabel, 1, 1.0f / 15.0f, &VolumeFormatter);
    AddGameBoyHardPanParameter(GeneralTabLabel, 0);

    // The default 2 matches the initial duty_ in the header and shows as "50%". The range ends at
    // DutyCount - 1 = 3, the last entry of Percents.
    auto& duty = AddInteger(Duty, DutyLabel, 2, 0, GameBoySquareGenerator::DutyCount - 1);
    Place(duty, GeneralTabLabel, 1);
    duty.SetLocalizedTooltip(DutyTooltip.Value());
    duty.SetMinorGrid(1.0f);
    duty.SetMajorGrid(1.0f);
    duty.SetFormatter(&DutyFormat);
    duty.SetNativeParameter(int32_t(OstraCore::PARAM_GB_SQUARE_DUTY));
    duty.SetFlags(ParameterFlags::AllowAllOverridesNoAdsr | ParameterFlags::PerNoteParameterAllowCurve);
    // static_cast makes no check, so this set must only be used with a GameBoySquareGenerator.
    duty.SetGetter([](IParameterProvider* p) {
        return ParameterValue(static_cast<GameBoySquareGenerator*>(p)->Duty());
    });
    duty.SetSetter([](IParameterProvider* p, ParameterValue v) {
        static_cast<GameBoySquareGenerator*>(p)->SetDuty(v.Integer());
    });

    AddGameBoyTrailingParameters();
    Build();
}

GameBoySquareGenerator::GameBoySquareGenerator(ostra::Instrument* instrument, int32_t id)
    : GameBoyGeneratorBase(instrument, id)
{
    CreateDefaultEnvelope();
}

GameBoySquareGeneratorParameters& GameBoySquareGenerator::StaticParameters()
{
    static GameBoySquareGeneratorParameters parameters;
    return parameters;
}

HashName GameBoySquareGenerator::TypeName() const
{
    return GeneratorType::GameBoySquare;
}

int32_t GameBoySquareGenerator::NativeType() const
{
    return int32_t(OstraCore::TYPE_GB_SQUARE);
}

void GameBoySquareGenerator::SerializeParameterValues(ProjectBuffer& buffer)
{
    // The base values come first and the duty after them; this order is the stored layout, for
    // reading and writing alike.
    GameBoyGeneratorBase::SerializeParameterValues(buffer);
    buffer.Serialize(duty_);
    // A stored 7 becomes 3 and a stored -1 becomes 0. Writing leaves the value alone.
    if (buffer.IsReading())
        duty_ = std::clamp(duty_, 0, DutyCount - 1);
}

} // namespace ostra
