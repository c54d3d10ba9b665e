#pragma once
// The YM2413 FM channel with the chip's fifteen built-in instruments.
#include <array>
#include <cstdint>

#include "generators/ym/YM2413FMGeneratorBase.h"
#include "generators/ym/YM2413FMGeneratorParameters.h"

namespace ostra {

class YM2413FMGenerator : public YM2413FMGeneratorBase {
public:
    // Row 0 is the custom instrument; rows 1..15 are the chip's own, in
    // register order $00..$07.
    static const std::array<PatchRegs, 16> Instruments;

    YM2413FMGenerator();
    YM2413FMGenerator(ostra::Instrument* instrument, int32_t id);

    static YM2413FMGeneratorParameters& StaticParameters();
    ParameterSet& Parameters() const override { return StaticParameters(); }
    HashName TypeName() const override;
    int32_t NativeType() const override;
    int32_t NumPatches() const override { return int32_t(Instruments.size()); }
    const PatchRegs& GetPatchRegs(int32_t index) const override { return Instruments[size_t(index)]; }
};

} // namespace ostra
