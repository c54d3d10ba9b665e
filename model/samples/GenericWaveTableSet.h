#pragma once
// The wave-table set of the generic wave-table generator: a bit depth of the
// user's choice, 4 to 256 values per wave in steps of 4, up to 128 waves.
#include "model/samples/WaveTableSet.h"

namespace ostra {

class WaveTableSetParameters;

class GenericWaveTableSet : public WaveTableSet {
public:
    static constexpr HashName SetId{"GenericWaveTableSet"};

    GenericWaveTableSet() = default;
    GenericWaveTableSet(ostra::Generator* generator, int32_t id);

    static WaveTableSetParameters& StaticParameters();
    ParameterSet& Parameters() const override;
    int32_t BitDepth() const override { return bitDepth_; }
    int32_t DefaultValue() const override { return 0; }
    int32_t DefaultSize() const override { return 32; }
    int32_t MinWaveSize() const override { return 4; }
    int32_t MaxWaveSize() const override { return 256; }
    int32_t MinWaveCount() const override { return 1; }
    int32_t MaxWaveCount() const override { return 128; }
    int32_t WaveSizeQuantize() const override { return 4; }
};

} // namespace ostra
