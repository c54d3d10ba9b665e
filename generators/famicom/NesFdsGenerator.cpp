/*
 * Builds the parameter table of the FDS generator and implements the generator that holds the
 * values. One table serves all generators of this kind: its getters and setters receive the
 * provider, cast it and call the generator's methods, which clamp the modulation speed and depth.
 * The modulation table has no field of its own and lives in a sequence envelope. The constructor
 * creates it after the wave set and the default envelope, and reading a project ends by checking
 * that it is there with 32 steps.
 */
#include "generators/famicom/NesFdsGenerator.h"

#include <algorithm>

#include "ostracore/binding/OstraCore.h"
#include "generators/famicom/FamicomWaveTableSets.h"
#include "model/envelopes/CurveEnvelopePreset.h"
#include "model/envelopes/EnvelopeType.h"
#include "model/instruments/GeneratorType.h"
#include "model/project/Project.h"
#include "model/envelopes/SequenceEnvelope.h"
#include "platform/formatters/StringFormatters.h"

namespace ostra {

const LocalizedTexts NesFdsGeneratorParameters::Texts{
    "NesFdsGeneratorParameters",
    {{"ModulationTableLabel", &ModulationTableLabel},
     {"ModulationTableTooltip", &ModulationTableTooltip},
     {"ModulationDepthLabel", &ModulationDepthLabel},
     {"ModulationDepthTooltip", &ModulationDepthTooltip},
     {"AutoModulationLabel", &AutoModulationLabel},
     {"AutoModulationTooltip", &AutoModulationTooltip},
     {"AutoModulationOctaveLabel", &AutoModulationOctaveLabel},
     {"AutoModulationOctaveTooltip", &AutoModulationOctaveTooltip},
     {"ManualModulationSpeedLabel", &ManualModulationSpeedLabel},
     {"ManualModulationSpeedTooltip", &ManualModulationSpeedTooltip},
     {"LowPassLabel", &LowPassLabel},
     {"LowPassTooltip", &LowPassTooltip}}};

const ScaledVolumeFormatter NesFdsGeneratorParameters::EnvelopeFormatter(VolumeSteps);
const ScaledVolumeFormatter NesFdsGeneratorParameters::VolumeFormatter(VolumeSteps);

namespace {

// The cast is unchecked, so the provider must be an NesFdsGenerator; the lambdas of this parameter
// table rely on that.
NesFdsGenerator* Fds(IParameterProvider* provider)
{
    return static_cast<NesFdsGenerator*>(provider);
}

void SetGrid(ParameterInfo& info, float min, float max, float majorGrid)
{
    // The limits are captured by value because the lambdas outlive this call.
    info.SetMinGridValue([min](IParameterProvider*) { return min; });
    info.SetMaxGridValue([max](IParameterProvider*) { return max; });
    info.SetMajorGrid(majorGrid);
}

} // namespace

NesFdsGeneratorParameters::NesFdsGeneratorParameters() : NesBaseParameters(GeneratorType::NesFds)
{
    // 1/32 is 0.03125, taken from the same VolumeSteps that the formatters are built with, so the
    // two cannot drift apart.
    AddEnvelopeParameter(GeneralTabLabel, 0, 1.0f / float(VolumeSteps), &EnvelopeFormatter);
    AddVolumeParameter(GeneralTabLabel, 1, 1.0f / float(VolumeSteps), &VolumeFormatter);
    AddEditWaveTableSetParameter(GeneralTabLabel, 0);
    AddModulationTableParameter();
    AddModulationDepthParameter();
    AddAutoModulationParameters();
    AddManualModulationSpeedParameter();
    AddPitchParameters();
    AddLowPassParameter();
    AddBlipBufferBassParameter(NesGeneratorBase::DefaultBlipBassFreq, 1);
    AddBlipBufferCooldownParameter(true, 0);
    AddBlendAndPerNoteParameters();
    // Build comes after the last parameter has been added.
    Build();
}

void NesFdsGeneratorParameters::AddModulationTableParameter()
{
    // The values come from the mandatory sequence envelope alone.
    auto& table = AddInteger(ModulationTable, ModulationTableLabel, 0, -64, 63);
    Place(table, GeneralTabLabel, 1);
    table.SetLocalizedTooltip(ModulationTableTooltip.Value());
    SetGrid(table, -64.0f, 64.0f, 16.0f);
    table.SetFormatter(&StringFormatters::FloatFormatter0);
    // EnvelopeNoResize goes with the fixed 32 steps that EnforceEnvelopeContraints sets.
    table.SetFlags(ParameterFlags::AllowSequenceEnvelope | ParameterFlags::EnvelopeMandatory |
                   ParameterFlags::EnvelopeNoState | ParameterFlags::EnvelopeNoTimeControl |
                   ParameterFlags::EnvelopeNoResize);
}

void NesFdsGeneratorParameters::AddModulationDepthParameter()
{
    // The upper limit is the constant SetModulationDepth clamps to, which keeps the parameter's
    // range and the stored value in step.
    auto& depth = AddInteger(ModulationDepth, ModulationDepthLabel, 0, 0, NesFdsGenerator::MaxModulationDepth);
    Place(depth, GeneralTabLabel, 0);
    depth.SetLocalizedTooltip(ModulationDepthTooltip.Value());
    depth.SetFormatter(&StringFormatters::FloatFormatter0);
    depth.SetNativeParameter(int32_t(OstraCore::PARAM_NES_FDS_MOD_DEPTH));
    depth.SetFlags(ParameterFlags::AllowAllOverridesNoAdsr);
    depth.SetGetter([](IParameterProvider* p) { return ParameterValue(Fds(p)->ModulationDepth()); });
    depth.SetSetter([](IParameterProvider* p, ParameterValue v) { Fds(p)->SetModulationDepth(v.Integer()); });
}

void NesFdsGeneratorParameters::AddAutoModulationParameters()
{
    auto& automatic = Add(std::make_unique<ParameterInfo>(AutoModulation, AutoModulationLabel.Value(), true));
    Place(automatic, GeneralTabLabel, 1);
    automatic.SetLocalizedTooltip(AutoModulationTooltip.Value());
    automatic.SetGetter([](IParameterProvider* p) { return ParameterValue(Fds(p)->AutoModulation()); });
    automatic.SetSetter([](IParameterProvider* p, ParameterValue v) { Fds(p)->SetAutoModulation(v.Boolean()); });

    auto& octave = AddFloat(AutoModulationOctave, AutoModulationOctaveLabel, 0.0f, -8.0f, 8.0f);
    Place(octave, GeneralTabLabel, 0);
    octave.SetLocalizedTooltip(AutoModulationOctaveTooltip.Value());
    octave.SetFormatter(&StringFormatters::FloatFormatter3);
    octave.SetFlags(ParameterFlags::AllowAllOverridesNoAdsr);
    octave.SetGetter([](IParameterProvider* p) { return ParameterValue(Fds(p)->AutoModulationOctave()); });
    octave.SetSetter([](IParameterProvider* p, ParameterValue v) { Fds(p)->SetAutoModulationOctave(v.Float()); });
    // Editable only while automatic modulation is on. The manual speed uses the opposite test, so
    // exactly one of the two can be edited at a time.
    octave.SetEditable([](IParameterProvider* p) { return Fds(p)->AutoModulation(); });
}

void NesFdsGeneratorParameters::AddManualModulationSpeedParameter()
{
    // The default of 16 repeats the initial value of modSpeed_; change both together, or a new
    // generator will not start at its parameter's default.
    auto& speed =
        AddInteger(ManualModulationSpeed, ManualModulationSpeedLabel, 16, 0, NesFdsGenerator::MaxModulationSpeed);
    Place(speed, GeneralTabLabel, 1);
    speed.SetLocalizedTooltip(ManualModulationSpeedTooltip.Value());
    // The largest speed is 4095, but ending the grid at 4096 gives 16 even intervals of 256.
    SetGrid(speed, 0.0f, 4096.0f, 256.0f);
    speed.SetFormatter(&StringFormatters::FloatFormatter0);
    speed.SetNativeParameter(int32_t(OstraCore::PARAM_NES_FDS_MOD_SPEED));
    speed.SetFlags(ParameterFlags::AllowAllOverridesNoAdsr);
    speed.SetGetter([](IParameterProvider* p) { return ParameterValue(Fds(p)->ManualModulationSpeed()); });
    speed.SetSetter(
        [](IParameterProvider* p, ParameterValue v) { Fds(p)->SetManualModulationSpeed(v.Integer()); });
    speed.SetEditable([](IParameterProvider* p) { return !Fds(p)->AutoModulation(); });
}

void NesFdsGeneratorParameters::AddLowPassParameter()
{
    // The default of 2000 Hz repeats the initial value of lowPass_, so the two change together.
    auto& lowPass = AddFloat(LowPass, LowPassLabel, 2000.0f, 0.0f, 24000.0f);
    Place(lowPass, BandlimitTabLabel, 0);
    lowPass.SetLocalizedTooltip(LowPassTooltip.Value());
    lowPass.SetFormatter(&StringFormatters::FrequencyFormatter);
    lowPass.SetNativeParameter(int32_t(OstraCore::PARAM_NES_FDS_LOW_PASS_FREQ));
    lowPass.SetFlags(ParameterFlags::AllowAllOverridesNoAdsr);
    lowPass.SetGetter([](IParameterProvider* p) { return ParameterValue(Fds(p)->LowPass()); });
    lowPass.SetSetter([](IParameterProvider* p, ParameterValue v) { Fds(p)->SetLowPass(v.Float()); });
}

NesFdsGenerator::NesFdsGenerator(ostra::Instrument* instrument, int32_t id)
    : NesGeneratorBase(instrument, id, DefaultBlipTrebleAtt)
{
    // Without a project there is nothing to hand out a unique id, and the set gets -1.
    const int32_t setId = Project() ? Project()->GenerateUniqueId() : -1;
    waveTableSet_ = std::make_unique<FdsWaveTableSet>(this, setId);
    CreateDefaultEnvelope();
    // The virtual Parameters() called in here resolves to this class's override, so the lookup
    // finds the FDS table. From the base class constructor it would not.
    CreateModulationTable();
}

NesFdsGeneratorParameters& NesFdsGenerator::StaticParameters()
{
    static NesFdsGeneratorParameters parameters;
    return parameters;
}

HashName NesFdsGenerator::TypeName() const
{
    return GeneratorType::NesFds;
}

int32_t NesFdsGenerator::NativeType() const
{
    return int32_t(OstraCore::TYPE_NES_FDS);
}

void NesFdsGenerator::SetManualModulationSpeed(int32_t value)
{
    modSpeed_ = std::clamp(value, 0, MaxModulationSpeed);
}

void NesFdsGenerator::SetModulationDepth(int32_t value)
{
    modDepth_ = std::clamp(value, 0, MaxModulationDepth);
}

void NesFdsGenerator::CreateModulationTable()
{
    // The result is dereferenced directly, which relies on the parameter table's constructor
    // adding ModulationTable.
    const ParameterInfo& table = *Parameters().Find(NesFdsGeneratorParameters::ModulationTable);
    auto& sequence = static_cast<SequenceEnvelope&>(*CreateEnvelope(EnvelopeType::Sequence, table, false));
    // Spreads the preset over 32 steps and the parameter's own range, -64 to 63.
    sequence.SetFromPreset(CurveEnvelopePreset::SineCenter.hash, ModulationTableLength, table.GetMinValue(this),
                           table.GetMaxValue(this));
}

void NesFdsGenerator::EnforceEnvelopeContraints()
{
    Envelope* table = FindParamEnvelope(NesFdsGeneratorParameters::ModulationTable);
    // The cast gives null both for a missing envelope and for one of another kind, so both cases
    // go on to the code that creates a new table.
    if (auto* sequence = dynamic_cast<SequenceEnvelope*>(table)) {
        // An existing sequence is kept and only its length is set, so the user's steps are not
        // replaced by the preset.
        sequence->SetLength(ModulationTableLength);
        return;
    }
    // Only a sequence of steps can be the table.
    if (table)
        RemoveEnvelope(NesFdsGeneratorParameters::ModulationTable);
    CreateModulationTable();
}

void NesFdsGenerator::SerializeParameterValues(ProjectBuffer& buffer)
{
    // Reading and writing share these calls, so their order is the stored layout; moving one makes
    // existing data read into the wrong fields.
    NesGeneratorBase::SerializeParameterValues(buffer);
    buffer.Serialize(modSpeed_);
    buffer.Serialize(modDepth_);
    buffer.Serialize(autoMod_);
    buffer.Serialize(autoModOctave_);
    buffer.Serialize(lowPass_);
    // The native voice takes the speed and the depth as register values.
    if (buffer.IsReading()) {
        // Serialize fills the fields directly, bypassing the setters. Passing each value through
        // its setter clamps it: a stored speed of 5000 becomes 4095, and -3 becomes 0.
        SetManualModulationSpeed(modSpeed_);
        SetModulationDepth(modDepth_);
    }
}

void NesFdsGenerator::Serialize(ProjectBuffer& buffer)
{
    NesGeneratorBase::Serialize(buffer);
    // The set follows the base class data in the buffer, for reading and writing alike.
    SerializeOwnedWaveTableSet(buffer, waveTableSet_);
    if (buffer.IsReading())
        EnforceEnvelopeContraints();
}

} // namespace ostra
