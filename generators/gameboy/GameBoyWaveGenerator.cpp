/*
 * Builds the wave voice's parameter set and manages the wave-table set that each generator owns. A
 * generator made for an instrument gets its envelope and a new table set at once, while a
 * default-constructed one has no set until Serialize creates it. Serialize runs the base part
 * first, then the table set, unless the buffer being read was made without one.
 */
#include "generators/gameboy/GameBoyWaveGenerator.h"

#include "ostracore/binding/OstraCore.h"
#include "model/instruments/GeneratorType.h"
#include "model/project/Project.h"
#include "model/project/ProjectBuffer.h"
#include "model/project/ProjectBufferFlags.h"

namespace ostra {

// Three steps above zero give the levels 0 to 3; the 1/3 passed to the rows below must match.
const ScaledVolumeFormatter GameBoyWaveGeneratorParameters::VolumeFormatter(3);

GameBoyWaveGeneratorParameters::GameBoyWaveGeneratorParameters() : GameBoyBaseParameters(GeneratorType::GameBoyWave)
{
    AddEnvelopeParameter(GeneralTabLabel, 0, 1.0f / 3.0f, &VolumeFormatter);
    AddVolumeParameter(GeneralTabLabel, 1, 1.0f / 3.0f, &VolumeFormatter);
    AddGameBoyHardPanParameter(GeneralTabLabel, 0);
    AddEditWaveTableSetParameter(GeneralTabLabel, 1);
    AddGameBoyTrailingParameters();
    Build();
}

GameBoyWaveGenerator::GameBoyWaveGenerator(ostra::Instrument* instrument, int32_t id)
    : GameBoyGeneratorBase(instrument, id)
{
    CreateDefaultEnvelope();
    // The id comes from the project so that it is unique there. With no project to ask, the set
    // gets -1.
    waveTableSet_ = std::make_unique<GameBoyWaveTableSet>(this, Project() ? Project()->GenerateUniqueId() : -1);
}

GameBoyWaveGeneratorParameters& GameBoyWaveGenerator::StaticParameters()
{
    static GameBoyWaveGeneratorParameters parameters;
    return parameters;
}

HashName GameBoyWaveGenerator::TypeName() const
{
    return GeneratorType::GameBoyWave;
}

int32_t GameBoyWaveGenerator::NativeType() const
{
    return int32_t(OstraCore::TYPE_GB_WAVE);
}

void GameBoyWaveGenerator::Serialize(ProjectBuffer& buffer)
{
    GameBoyGeneratorBase::Serialize(buffer);
    // A buffer that skips wave-table sets holds none: keep the one we have
    // rather than replace it with an empty one.
    if (buffer.IsReading() && HasFlag(buffer.Flags(), ProjectBufferFlags::SkipWaveTableSets))
        return;
    // Passes the owning pointer itself, which is still null after the default constructor. Writing
    // reaches this call whatever the flags say.
    buffer.CreateAndSerialize(waveTableSet_);
}

} // namespace ostra
