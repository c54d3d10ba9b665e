#pragma once
// The VRC7: an OPLL voice with its own set of built-in instruments.
#include <array>
#include <cstdint>

#include "generators/ym/YM2413FMGeneratorBase.h"
#include "generators/ym/YM2413FMGeneratorParameters.h"

namespace ostra {

class NesVrc7Generator : public YM2413FMGeneratorBase {
public:
    static constexpr float DefaultVrc7TrebleAtt = YM2413FMGeneratorParameters::DefaultVrc7TrebleAtt;
    // Row 0 is the custom instrument; rows 1..15 are the chip's own, in
    // YM2413 register order $00..$07.
    static const std::array<PatchRegs, 16> Instruments;

    NesVrc7Generator();
    NesVrc7Generator(ostra::Instrument* instrument, int32_t id);

    static YM2413FMGeneratorParameters& StaticParameters();
    ParameterSet& Parameters() const override { return StaticParameters(); }
    HashName TypeName() const override;
    int32_t NativeType() const override;
    int32_t NumPatches() const override { return int32_t(Instruments.size()); }
    const PatchRegs& GetPatchRegs(int32_t index) const override { return Instruments[size_t(index)]; }
};

} // namespace ostra
