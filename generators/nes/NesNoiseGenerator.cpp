/*
 * Builds the noise voice's parameter set and handles its one extra value, the mode index. The
 * constructor adds envelope, volume and mode rows, then the pitch, band-limiting, blend and
 * per-note groups, and finishes with Build. An edit travels from the mode row through NoiseOf to
 * the generator that the row was given, as the set itself is shared. Loaded modes are clamped
 * after reading.
 */
#include "generators/nes/NesNoiseGenerator.h"

#include <algorithm>

#include "ostracore/binding/OstraCore.h"
#include "model/instruments/GeneratorType.h"
#include "model/project/ProjectBuffer.h"

namespace ostra {

namespace {

// Unchecked: the provider must be a NesNoiseGenerator, which holds as long as this set is used
// only with that class.
NesNoiseGenerator& NoiseOf(IParameterProvider* provider)
{
    return *static_cast<NesNoiseGenerator*>(provider);
}

} // namespace

const LocalizedTexts NesNoiseGeneratorParameters::Texts{"NesNoiseGeneratorParameters",
                                                        {{"ModeLabel", &ModeLabel}, {"ModeTooltip", &ModeTooltip}}};

const NesNoiseGeneratorParameters::NoiseModeFormatter NesNoiseGeneratorParameters::NoiseModeFormat;

std::string NesNoiseGeneratorParameters::NoiseModeFormatter::Label(int32_t index, StringFormatMode mode) const
{
    // Grid labels use the short names and other modes the full ones. Edit mode does not get here,
    // because Format has already returned the number.
    return FromTable(mode == StringFormatMode::Grid ? NesNoiseMode::LocalizedShortNames : NesNoiseMode::LocalizedNames,
                     index);
}

NesNoiseGeneratorParameters::NesNoiseGeneratorParameters() : NesBaseParameters(GeneratorType::NesNoise)
{
    AddNesEnvelopeParameter(GeneralTabLabel, 0);
    AddNesVolumeParameter(GeneralTabLabel, 1);

    // The default matches the initial mode_, and the upper limit follows NesNoiseMode::Count, so a
    // new mode extends the range but also needs an entry in both name tables.
    auto& mode = AddInteger(Mode, ModeLabel, NesNoiseMode::Normal, 0, NesNoiseMode::Count - 1);
    Place(mode, GeneralTabLabel, 0);
    mode.SetLocalizedTooltip(ModeTooltip.Value());
    mode.SetMinorGrid(1.0f);
    mode.SetMajorGrid(1.0f);
    mode.SetFormatter(&NoiseModeFormat);
    mode.SetNativeParameter(int32_t(OstraCore::PARAM_NES_NOISE_MODE));
    mode.SetFlags(ParameterFlags::AllowAllOverridesNoAdsr);
    mode.SetGetter([](IParameterProvider* p) { return ParameterValue(NoiseOf(p).Mode()); });
    mode.SetSetter([](IParameterProvider* p, ParameterValue v) { NoiseOf(p).SetMode(v.Integer()); });

    AddPitchParameters();
    AddNesBandLimitingParameters();
    AddBlendAndPerNoteParameters();
    Build();
}

NesNoiseGenerator::NesNoiseGenerator(ostra::Instrument* instrument, int32_t id)
    : NesGeneratorBase(instrument, id, DefaultBlipTrebleAtt)
{
    // Must run in this body, where Parameters() already resolves to the noise set with its
    // Envelope row.
    CreateDefaultEnvelope();
}

NesNoiseGeneratorParameters& NesNoiseGenerator::StaticParameters()
{
    static NesNoiseGeneratorParameters parameters;
    return parameters;
}

HashName NesNoiseGenerator::TypeName() const
{
    return GeneratorType::NesNoise;
}

int32_t NesNoiseGenerator::NativeType() const
{
    return int32_t(OstraCore::TYPE_NES_NOISE);
}

void NesNoiseGenerator::SerializeParameterValues(ProjectBuffer& buffer)
{
    // Base values and band-limiting settings precede the mode in the stored data; keep this order.
    NesGeneratorBase::SerializeParameterValues(buffer);
    buffer.Serialize(mode_);
    // A stored -1 becomes 0, and a value past the last mode becomes the last one.
    if (buffer.IsReading())
        mode_ = std::clamp(mode_, 0, NesNoiseMode::Count - 1);
}

} // namespace ostra
