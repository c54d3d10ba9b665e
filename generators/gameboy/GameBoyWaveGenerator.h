/*
 * Combines the common voice base with IWaveTableGenerator, through which other code gets at the
 * waves without knowing this class. The generator owns its wave-table set, whereas the parameter
 * set is one static object shared by all instances.
 */
#pragma once
// The handheld's wave channel, playing the wave held in its wave RAM.
#include <cstdint>
#include <memory>

#include "generators/gameboy/GameBoyBaseParameters.h"
#include "generators/gameboy/GameBoyGeneratorBase.h"
#include "generators/gameboy/GameBoyWaveTableSet.h"
#include "model/instruments/IWaveTableGenerator.h"
#include "platform/formatters/ScaledVolumeFormatter.h"

namespace ostra {

class GameBoyWaveGeneratorParameters : public GameBoyBaseParameters {
public:
    // The wave channel has only four volume levels.
    static const ScaledVolumeFormatter VolumeFormatter;

    GameBoyWaveGeneratorParameters();
};

class GameBoyWaveGenerator : public GameBoyGeneratorBase, public IWaveTableGenerator {
public:
    // Leaves waveTableSet_ null; Serialize fills it in.
    GameBoyWaveGenerator() = default;
    GameBoyWaveGenerator(ostra::Instrument* instrument, int32_t id);

    static GameBoyWaveGeneratorParameters& StaticParameters();
    ParameterSet& Parameters() const override { return StaticParameters(); }
    HashName TypeName() const override;
    int32_t NativeType() const override;
    // The generator keeps ownership. The result is null until a set has been created or read, and
    // a pointer kept by a caller may dangle once Serialize replaces the set.
    ostra::WaveTableSet* WaveTableSet() const override { return waveTableSet_.get(); }

    void Serialize(ProjectBuffer& buffer) override;

private:
    std::unique_ptr<GameBoyWaveTableSet> waveTableSet_;
};

} // namespace ostra
