/*
 * Declares the settings of a wave-table voice and manages the wave set, balance and band-limiting
 * settings behind them. A generator built on an instrument gets a set and an ADSR envelope at
 * once, while a default-constructed one has no set until Serialize reads it. Balance and
 * band-limiting settings travel through SerializeParameterValues, the set through Serialize.
 */
#include "generators/wavetable/WaveTableGenerator.h"

#include <algorithm>
#include <cmath>

#include "ostracore/binding/OstraCore.h"
#include "model/envelopes/EnvelopeType.h"
#include "model/instruments/GeneratorType.h"
#include "model/project/Project.h"
#include "model/project/ProjectBuffer.h"
#include "model/project/ProjectBufferFlags.h"

namespace ostra {

WaveTableGeneratorParameters::WaveTableGeneratorParameters() : GeneratorParameters(GeneratorType::WaveTable)
{
    // This entry must stay: the generator's constructor looks it up and dereferences the result
    // without a check.
    AddEnvelopeParameter(GeneralTabLabel, 0, 0.1f);
    AddVolumeParameter(GeneralTabLabel, 1, 0.1f);
    AddPanParameter(GeneralTabLabel, 0);
    AddEditWaveTableSetParameter(GeneralTabLabel, 1);
    AddPitchParameters();
    AddBlipBufferTrebleParameters(BlipBufferSettings::DefaultTrebleAtt, BlipBufferSettings::DefaultTrebleFreq);
    AddBlipBufferBassParameter(BlipBufferSettings::DefaultBassFreq, 0);
    AddBlipBufferCooldownParameter(true, 1);
    AddBlendParameters();
    AddPerNoteParameters(true, 1.0f);
    Build();
}

// The base is initialised before waveTableSet_, so Project() can already be asked here. Without a
// project there is no source of ids and the set gets -1.
WaveTableGenerator::WaveTableGenerator(ostra::Instrument* instrument, int32_t id)
    : Generator(instrument, id),
      waveTableSet_(std::make_unique<GenericWaveTableSet>(this, Project() ? Project()->GenerateUniqueId() : -1))
{
    CreateEnvelope(EnvelopeType::Adsr, *Parameters().Find(GeneratorParameters::Envelope), false);
}

WaveTableGeneratorParameters& WaveTableGenerator::StaticParameters()
{
    static WaveTableGeneratorParameters parameters;
    return parameters;
}

HashName WaveTableGenerator::TypeName() const
{
    return GeneratorType::WaveTable;
}

int32_t WaveTableGenerator::NativeType() const
{
    return int32_t(OstraCore::TYPE_WAVETABLE);
}

void WaveTableGenerator::SetPan(float value)
{
    // A NaN would pass the clamp; it centres the voice instead.
    pan_ = std::isnan(value) ? 0.0f : std::clamp(value, -1.0f, 1.0f);
}

void WaveTableGenerator::SerializeParameterValues(ProjectBuffer& buffer)
{
    Generator::SerializeParameterValues(buffer);
    buffer.Serialize(pan_);
    blipSettings_.Serialize(buffer);
}

void WaveTableGenerator::Serialize(ProjectBuffer& buffer)
{
    // The base part comes first in both directions, so the early return below skips the set and
    // nothing else.
    Generator::Serialize(buffer);
    // A buffer that skips wave-table sets holds none: keep the one we have
    // rather than replace it with an empty one.
    if (buffer.IsReading() && HasFlag(buffer.Flags(), ProjectBufferFlags::SkipWaveTableSets))
        return;
    buffer.CreateAndSerialize(waveTableSet_);
}

} // namespace ostra
