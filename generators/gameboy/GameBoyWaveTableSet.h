/*
 * Pins a wave-table set to a single shape by returning the same minimum and maximum for the wave
 * size, and again for the wave count. The limits are constants, so they hold for any instance, and
 * the parameter set is shared too.
 */
#pragma once
// The wave RAM of the handheld's wave channel: one wave of 32 4-bit values.
#include "model/samples/WaveTableSet.h"

namespace ostra {

class WaveTableSetParameters;

class GameBoyWaveTableSet : public WaveTableSet {
public:
    static constexpr HashName SetId{"GameBoyWaveTableSet"};

    // Creates no table, unlike the constructor below.
    GameBoyWaveTableSet() = default;
    GameBoyWaveTableSet(ostra::Generator* generator, int32_t id);

    static WaveTableSetParameters& StaticParameters();
    ParameterSet& Parameters() const override;
    int32_t BitDepth() const override { return 4; }
    int32_t DefaultValue() const override { return 0; }
    int32_t DefaultSize() const override { return 32; }
    // Both size limits and the default size must agree with the 32 passed to the parameter set in
    // StaticParameters.
    int32_t MinWaveSize() const override { return 32; }
    int32_t MaxWaveSize() const override { return 32; }
    int32_t MinWaveCount() const override { return 1; }
    int32_t MaxWaveCount() const override { return 1; }
    int32_t WaveSizeQuantize() const override { return 1; }
};

} // namespace ostra
