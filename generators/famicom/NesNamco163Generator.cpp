/*
 * Builds the parameter table of the Namco 163 generator and implements the generator, which adds a
 * wave-table set and a channel count to the NES base. The table is shared by all generators of
 * this kind and reaches each one through the provider passed to its getters and setters. A channel
 * count coming from the table or from a project passes through SetNumChannels, which keeps it in
 * range.
 */
#include "generators/famicom/NesNamco163Generator.h"

#include <algorithm>

#include "ostracore/binding/OstraCore.h"
#include "generators/famicom/FamicomWaveTableSets.h"
#include "model/instruments/GeneratorType.h"
#include "model/project/Project.h"
#include "platform/formatters/StringFormatters.h"

namespace ostra {

const LocalizedTexts NesNamco163GeneratorParameters::Texts{
    "NesNamco163GeneratorParameters",
    {{"NumChannelsLabel", &NumChannelsLabel}, {"NumChannelsTooltip", &NumChannelsTooltip}}};

NesNamco163GeneratorParameters::NesNamco163GeneratorParameters() : NesBaseParameters(GeneratorType::NesNamco163)
{
    AddEnvelopeParameter(GeneralTabLabel, 0, 0.1f);
    AddNesVolumeParameter(GeneralTabLabel, 1);
    AddEditWaveTableSetParameter(GeneralTabLabel, 0);
    // The limits are the constants SetNumChannels clamps to, so the parameter's range and the
    // stored value agree.
    auto& channels = AddInteger(NumChannels, NumChannelsLabel, 1, NesNamco163Generator::MinChannels,
                                NesNamco163Generator::MaxChannels);
    Place(channels, GeneralTabLabel, 1);
    channels.SetLocalizedTooltip(NumChannelsTooltip.Value());
    channels.SetFormatter(&StringFormatters::FloatFormatter0);
    channels.SetNativeParameter(int32_t(OstraCore::PARAM_NES_N163_NUM_CHANNELS));
    // The cast is unchecked and relies on this table being used only with NesNamco163Generator
    // providers.
    channels.SetGetter(
        [](IParameterProvider* p) { return ParameterValue(static_cast<NesNamco163Generator*>(p)->NumChannels()); });
    channels.SetSetter([](IParameterProvider* p, ParameterValue v) {
        static_cast<NesNamco163Generator*>(p)->SetNumChannels(v.Integer());
    });
    AddPitchParameters();
    AddBlipBufferTrebleParameters(DefaultBlipTrebleAtt, NesGeneratorBase::DefaultBlipTrebleFreq);
    AddBlipBufferBassParameter(NesGeneratorBase::DefaultBlipBassFreq, 0);
    AddBlipBufferCooldownParameter(true, 1);
    AddBlendAndPerNoteParameters();
    Build();
}

NesNamco163Generator::NesNamco163Generator(ostra::Instrument* instrument, int32_t id)
    : NesGeneratorBase(instrument, id, DefaultBlipTrebleAtt)
{
    // The id is -1 when there is no project to generate a unique one.
    const int32_t setId = Project() ? Project()->GenerateUniqueId() : -1;
    waveTableSet_ = std::make_unique<Namco163WaveTableSet>(this, setId);
    CreateDefaultEnvelope();
}

NesNamco163GeneratorParameters& NesNamco163Generator::StaticParameters()
{
    // Built on the first call and shared from then on, so it must hold nothing that belongs to one
    // generator.
    static NesNamco163GeneratorParameters parameters;
    return parameters;
}

HashName NesNamco163Generator::TypeName() const
{
    return GeneratorType::NesNamco163;
}

int32_t NesNamco163Generator::NativeType() const
{
    return int32_t(OstraCore::TYPE_NES_N163);
}

void NesNamco163Generator::SetNumChannels(int32_t value)
{
    numChannels_ = std::clamp(value, MinChannels, MaxChannels);
}

void NesNamco163Generator::SerializeParameterValues(ProjectBuffer& buffer)
{
    // The base values come first and the channel count after them, in both directions; the order
    // is part of the stored layout.
    NesGeneratorBase::SerializeParameterValues(buffer);
    // Reading writes straight into the field, so the setter is then called with the field's own
    // value to clamp it.
    buffer.Serialize(numChannels_);
    if (buffer.IsReading())
        SetNumChannels(numChannels_);
}

void NesNamco163Generator::Serialize(ProjectBuffer& buffer)
{
    NesGeneratorBase::Serialize(buffer);
    SerializeOwnedWaveTableSet(buffer, waveTableSet_);
}

} // namespace ostra
