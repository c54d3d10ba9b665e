#pragma once
// The waves of the Namco 163: 4-bit values, 4 to 240 per wave in steps of 4
// (they share the chip's 128-byte wave memory), up to 1024 waves.
#include "model/samples/WaveTableSet.h"

namespace ostra {

class WaveTableSetParameters;

class Namco163WaveTableSet : public WaveTableSet {
public:
    static constexpr HashName SetId{"Namco163WaveTableSet"};

    Namco163WaveTableSet() = default;
    Namco163WaveTableSet(ostra::Generator* generator, int32_t id);

    static WaveTableSetParameters& StaticParameters();
    ParameterSet& Parameters() const override;
    int32_t BitDepth() const override { return 4; }
    int32_t DefaultValue() const override { return 0; }
    int32_t DefaultSize() const override { return 16; }
    int32_t MinWaveSize() const override { return 4; }
    int32_t MaxWaveSize() const override { return 240; }
    int32_t MinWaveCount() const override { return 1; }
    int32_t MaxWaveCount() const override { return 1024; }
    int32_t WaveSizeQuantize() const override { return 4; }
};

} // namespace ostra
