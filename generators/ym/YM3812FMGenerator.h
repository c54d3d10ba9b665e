#pragma once
// One two-operator channel of the OPL2: two connections, four waveforms,
// the two OPL modulation depths and no LFO rate, detune or SSG envelope.
#include <cstdint>
#include <span>
#include <vector>

#include "generators/ym/YM3812FMGeneratorParameters.h"
#include "generators/ym/YMFMGenerator.h"

namespace ostra {

class YM3812FMGenerator final : public YMFMGenerator {
public:
    YM3812FMGenerator();
    YM3812FMGenerator(ostra::Instrument* instrument, int32_t id);

    static YM3812FMGeneratorParameters& StaticParameters();
    static const YMRegisterRanges Ranges;
    static const std::vector<FMAlgorithm>& AlgorithmsInfo();

    ParameterSet& Parameters() const override { return StaticParameters(); }
    HashName TypeName() const override;
    int32_t NativeType() const override;
    int32_t MaxNumOperators() const override { return 2; }
    std::span<const FMAlgorithm> Algorithms() const override { return AlgorithmsInfo(); }
    const YMRegisterRanges& RegisterRanges() const override { return Ranges; }

    void SetDefaultPatch() override;
};

} // namespace ostra
