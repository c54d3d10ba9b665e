#pragma once
// One channel of the four-operator OPN2: eight algorithms, the chip's LFO
// with amplitude and pitch sensitivities, and per operator the OPN2
// envelope, level, multiplier, detune, key scaling and SSG envelope.
#include <cstdint>
#include <span>
#include <vector>

#include "generators/ym/YM2612FMGeneratorParameters.h"
#include "generators/ym/YMFMGenerator.h"

namespace ostra {

class YM2612FMGenerator final : public YMFMGenerator {
public:
    YM2612FMGenerator();
    YM2612FMGenerator(ostra::Instrument* instrument, int32_t id);

    static YM2612FMGeneratorParameters& StaticParameters();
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
