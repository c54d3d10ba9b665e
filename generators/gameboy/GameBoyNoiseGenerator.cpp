/*
 * Builds the noise channel's parameter set and connects its rows to the generator's two own
 * values, octave offset and sequence width. The set is a single static object that all noise
 * generators share, and each row's getter and setter receive the generator to act on. Creating a
 * generator for an instrument also adds its default envelope, which looks up a row in that set.
 */
#include "generators/gameboy/GameBoyNoiseGenerator.h"

#include "ostracore/binding/OstraCore.h"
#include "model/instruments/GeneratorType.h"
#include "model/project/ProjectBuffer.h"
#include "platform/formatters/StringFormatters.h"

namespace ostra {

namespace {

// Unchecked downcast for the getters and setters below; it holds because this parameter set is
// handed out by GameBoyNoiseGenerator alone.
GameBoyNoiseGenerator& NoiseOf(IParameterProvider* provider)
{
    return *static_cast<GameBoyNoiseGenerator*>(provider);
}

} // namespace

// Pairs each text's key with the address of the string it belongs to, so a new label needs an
// entry here as well as its declaration.
const LocalizedTexts GameBoyNoiseGeneratorParameters::Texts{"GameBoyNoiseGeneratorParameters",
                                                            {{"WidthLabel", &WidthLabel},
                                                             {"WidthTooltip", &WidthTooltip},
                                                             {"OctaveOffsetLabel", &OctaveOffsetLabel},
                                                             {"OctaveOffsetTooltip", &OctaveOffsetTooltip},
                                                             {"MetallicLabel", &MetallicLabel},
                                                             {"MetallicShortLabel", &MetallicShortLabel},
                                                             {"WhiteNoiseLabel", &WhiteNoiseLabel},
                                                             {"WhiteNoiseShortLabel", &WhiteNoiseShortLabel}}};

// The 15 matches the 1/15 step given to the envelope and volume rows below; change them together.
const ScaledVolumeFormatter GameBoyNoiseGeneratorParameters::VolumeFormatter(15);
const GameBoyNoiseGeneratorParameters::NoiseModeFormatter GameBoyNoiseGeneratorParameters::NoiseModeFormat;

// Zero and below read as white noise, anything above as metallic. Grid mode picks the short
// labels, so index 1 gives MetallicShortLabel there and MetallicLabel elsewhere.
std::string GameBoyNoiseGeneratorParameters::NoiseModeFormatter::Label(int32_t index, StringFormatMode mode) const
{
    const bool grid = mode == StringFormatMode::Grid;
    if (index <= 0)
        return (grid ? WhiteNoiseShortLabel : WhiteNoiseLabel).Value();
    return (grid ? MetallicShortLabel : MetallicLabel).Value();
}

GameBoyNoiseGeneratorParameters::GameBoyNoiseGeneratorParameters() : GameBoyBaseParameters(GeneratorType::GameBoyNoise)
{
    AddEnvelopeParameter(GeneralTabLabel, 0, 1.0f / 15.0f, &VolumeFormatter);
    AddVolumeParameter(GeneralTabLabel, 1, 1.0f / 15.0f, &VolumeFormatter);
    AddGameBoyHardPanParameter(GeneralTabLabel, 0);

    // Three settings, 0 to 2, starting at 0, which is also the generator's initial offset.
    auto& octave = AddInteger(OctaveOffset, OctaveOffsetLabel, 0, 0, 2);
    Place(octave, GeneralTabLabel, 1);
    octave.SetLocalizedTooltip(OctaveOffsetTooltip.Value());
    octave.SetFormatter(&StringFormatters::FloatFormatter0);
    octave.SetNativeParameter(int32_t(OstraCore::PARAM_GB_NOISE_OCTAVE));
    octave.SetGetter([](IParameterProvider* p) { return ParameterValue(NoiseOf(p).OctaveOffset()); });
    octave.SetSetter([](IParameterProvider* p, ParameterValue v) { NoiseOf(p).SetOctaveOffset(v.Integer()); });

    auto& width = AddInteger(Width, WidthLabel, 0, 0, 1);
    Place(width, GeneralTabLabel, 0);
    width.SetLocalizedTooltip(WidthTooltip.Value());
    width.SetMinorGrid(1.0f);
    width.SetMajorGrid(1.0f);
    width.SetFormatter(&NoiseModeFormat);
    width.SetNativeParameter(int32_t(OstraCore::PARAM_GB_NOISE_WIDTH));
    width.SetFlags(ParameterFlags::AllowAllOverridesNoAdsr);
    // Maps the generator's bool to the row's integer: narrow reads as 1, wide as 0. On the way
    // back only exactly 1 selects the narrow sequence.
    width.SetGetter([](IParameterProvider* p) { return ParameterValue(int32_t(NoiseOf(p).NarrowWidth() ? 1 : 0)); });
    width.SetSetter([](IParameterProvider* p, ParameterValue v) { NoiseOf(p).SetNarrowWidth(v.Integer() == 1); });

    // Follows the kind's own rows, and Build comes last, once every row has been added.
    AddGameBoyTrailingParameters();
    Build();
}

GameBoyNoiseGenerator::GameBoyNoiseGenerator(ostra::Instrument* instrument, int32_t id)
    : GameBoyGeneratorBase(instrument, id)
{
    // The base constructor has finished, so Parameters() now resolves to this class's set and the
    // Envelope row can be found.
    CreateDefaultEnvelope();
}

GameBoyNoiseGeneratorParameters& GameBoyNoiseGenerator::StaticParameters()
{
    // Constructed on the first call and kept until the program ends; the language makes that first
    // construction happen once even when threads race for it.
    static GameBoyNoiseGeneratorParameters parameters;
    return parameters;
}

HashName GameBoyNoiseGenerator::TypeName() const
{
    return GeneratorType::GameBoyNoise;
}

int32_t GameBoyNoiseGenerator::NativeType() const
{
    return int32_t(OstraCore::TYPE_GB_NOISE);
}

void GameBoyNoiseGenerator::SerializeParameterValues(ProjectBuffer& buffer)
{
    // The shared handheld values go first, then width and octave offset; reading depends on the
    // same order.
    GameBoyGeneratorBase::SerializeParameterValues(buffer);
    buffer.Serialize(narrow_);
    buffer.Serialize(octaveOffset_);
}

} // namespace ostra
