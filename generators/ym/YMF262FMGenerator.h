#pragma once
// One four-operator channel of the OPL3: four connections, eight waveforms,
// a hard pan, the two OPL modulation depths and no LFO rate, detune or SSG
// envelope.
#include <cstdint>
#include <span>
#include <vector>

#include "generators/ym/YMF262FMGeneratorParameters.h"
#include "generators/ym/YMFMGenerator.h"

namespace ostra {

class YMF262FMGenerator final : public YMFMGenerator {
public:
    YMF262FMGenerator();
    YMF262FMGenerator(ostra::Instrument* instrument, int32_t id);

    static YMF262FMGeneratorParameters& StaticParameters();
    static const YMRegisterRanges Ranges;
    static const std::vector<FMAlgorithm>& AlgorithmsInfo();

    ParameterSet& Parameters() const override { return StaticParameters(); }
    HashName TypeName() const override;
    int32_t NativeType() const override;
    int32_t MaxNumOperators() const override { return 4; }
    std::span<const FMAlgorithm> Algorithms() const override { return AlgorithmsInfo(); }
    const YMRegisterRanges& RegisterRanges() const override { return Ranges; }

    void SetDefaultPatch() override;
};

} // namespace ostra
