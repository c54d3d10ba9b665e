/*
 * Defines the four-operator OPL3 voice by its data; the inherited YMFMGenerator code sizes the
 * arrays in Init, applies the default patch and clamps loaded values to the ranges given here.
 */
#include "generators/ym/YMF262FMGenerator.h"

#include "ostracore/binding/OstraCore.h"
#include "model/instruments/GeneratorType.h"

namespace ostra {

const YMRegisterRanges YMF262FMGenerator::Ranges = [] {
    YMRegisterRanges r = YMRegisterRanges::Opl();
    r.algorithm = {0, 3};
    r.pan = {-1, 1};
    r.tremoloScale = {0, 1};
    r.vibratoScale = {0, 1};
    // Has to agree with the maxWaveform of 7 in YMF262FMGeneratorParameters, which sets what the
    // control offers.
    r.waveform = {0, 7};
    return r;
}();

YMF262FMGenerator::YMF262FMGenerator()
{
    Init();
}

YMF262FMGenerator::YMF262FMGenerator(ostra::Instrument* instrument, int32_t id) : YMFMGenerator(instrument, id)
{
    Init();
}

YMF262FMGeneratorParameters& YMF262FMGenerator::StaticParameters()
{
    static YMF262FMGeneratorParameters parameters;
    return parameters;
}

// In algorithm 1 the masks 2, 0, 8, 0 form two separate pairs, operator 1 into 2 and 3 into 4. In
// algorithm 2 operator 1 is an output by itself while 2, 3 and 4 form a chain.
const std::vector<FMAlgorithm>& YMF262FMGenerator::AlgorithmsInfo()
{
    // Output masks: bit k modulates operator k + 1; only operator 1 feeds back.
    static const std::vector<FMAlgorithm> algorithms{
        {{2, 0, 0, true}, {4, 0, 1, false}, {8, 0, 2, false}, {0, 0, 3, false}},
        {{2, 1, 0, true}, {0, 1, 1, false}, {8, 0, 0, false}, {0, 0, 1, false}},
        {{0, 1, 2, true}, {4, 0, 0, false}, {8, 0, 1, false}, {0, 0, 2, false}},
        {{0, 2, 1, true}, {4, 1, 0, false}, {0, 1, 1, false}, {0, 0, 1, false}},
    };
    return algorithms;
}

HashName YMF262FMGenerator::TypeName() const
{
    return GeneratorType::YMF262FM;
}

int32_t YMF262FMGenerator::NativeType() const
{
    return int32_t(OstraCore::TYPE_YMFM_YMF262);
}

void YMF262FMGenerator::SetDefaultPatch()
{
    // The first two operators get the same values as in the default patch of YM3812FMGenerator;
    // every list needs four entries to match MaxNumOperators.
    algorithm_ = 2;
    feedback_ = 7;
    vibratoScale_ = 1;
    attackRates_ = {8, 8, 0, 0};
    decayRates_ = {2, 1, 0, 0};
    sustainRates_ = {1, 1, 0, 0};
    sustainLevels_ = {1, 0, 0, 0};
    releaseRates_ = {1, 7, 0, 0};
    levels_ = {29, 0, 63, 63};
    freqRatios_ = {1, 1, 0, 0};
    vibrato_ = {false, true, false, false};
}

} // namespace ostra
