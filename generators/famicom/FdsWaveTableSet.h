/*
 * Describes the format of an FDS wave set by overriding the limits that WaveTableSet declares.
 */
#pragma once
// The waves of the disk system channel: always 64 values of 6 bits, up to
// 1024 waves.
#include "model/samples/WaveTableSet.h"

namespace ostra {

// A forward declaration is enough for the reference returned below; the source file includes the
// full type.
class WaveTableSetParameters;

class FdsWaveTableSet : public WaveTableSet {
public:
    static constexpr HashName SetId{"FdsWaveTableSet"};

    FdsWaveTableSet() = default;
    FdsWaveTableSet(ostra::Generator* generator, int32_t id);

    static WaveTableSetParameters& StaticParameters();
    ParameterSet& Parameters() const override;
    int32_t BitDepth() const override { return 6; }
    // The middle of the 6-bit range: 64 levels, 0 to 63, put the centre at 32.
    int32_t DefaultValue() const override { return 32; }
    int32_t DefaultSize() const override { return 64; }
    // Equal to the maximum and the default, so no other size is valid.
    int32_t MinWaveSize() const override { return 64; }
    int32_t MaxWaveSize() const override { return 64; }
    int32_t MinWaveCount() const override { return 1; }
    int32_t MaxWaveCount() const override { return 1024; }
    int32_t WaveSizeQuantize() const override { return 1; }
};

} // namespace ostra
