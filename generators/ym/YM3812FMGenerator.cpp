/*
 * Defines the two-operator OPL2 voice by its data: ranges, two algorithms and a default patch,
 * which the YMFMGenerator base reaches through virtual calls when it initialises, clamps and
 * serializes the voice.
 */
#include "generators/ym/YM3812FMGenerator.h"

#include "ostracore/binding/OstraCore.h"
#include "model/instruments/GeneratorType.h"

namespace ostra {

const YMRegisterRanges YM3812FMGenerator::Ranges = [] {
    // Starts from the common OPL ranges, so a change to Opl() reaches this voice too unless an
    // entry is set again below.
    YMRegisterRanges r = YMRegisterRanges::Opl();
    r.algorithm = {0, 1};
    r.tremoloScale = {0, 1};
    r.vibratoScale = {0, 1};
    return r;
}();

YM3812FMGenerator::YM3812FMGenerator()
{
    // Relies on this class's virtual overrides, which are not active during the base constructor.
    Init();
}

YM3812FMGenerator::YM3812FMGenerator(ostra::Instrument* instrument, int32_t id) : YMFMGenerator(instrument, id)
{
    Init();
}

YM3812FMGeneratorParameters& YM3812FMGenerator::StaticParameters()
{
    static YM3812FMGeneratorParameters parameters;
    return parameters;
}

// Algorithm 0 is a chain, since mask 2 sends operator 1 into operator 2; in algorithm 1 both masks
// are 0 and both operators are outputs.
const std::vector<FMAlgorithm>& YM3812FMGenerator::AlgorithmsInfo()
{
    // Output masks: bit k modulates operator k + 1; only operator 1 feeds back.
    static const std::vector<FMAlgorithm> algorithms{
        {{2, 0, 0, true}, {0, 0, 1, false}},
        {{0, 0, 0, true}, {0, 1, 0, false}},
    };
    return algorithms;
}

HashName YM3812FMGenerator::TypeName() const
{
    return GeneratorType::YM3812FM;
}

int32_t YM3812FMGenerator::NativeType() const
{
    return int32_t(OstraCore::TYPE_YMFM_YM3812);
}

void YM3812FMGenerator::SetDefaultPatch()
{
    algorithm_ = 0;
    feedback_ = 7;
    vibratoScale_ = 1;
    attackRates_ = {8, 8};
    decayRates_ = {2, 1};
    sustainRates_ = {1, 1};
    sustainLevels_ = {1, 0};
    releaseRates_ = {1, 7};
    levels_ = {29, 0};
    freqRatios_ = {1, 1};
    vibrato_ = {false, true};
}

} // namespace ostra
