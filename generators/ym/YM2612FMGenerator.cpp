/*
 * Defines the four-operator OPN2 voice by its data: register ranges, the operator routing of eight
 * algorithms and a default patch. YMFMGenerator does the clamping and serializing and reaches
 * these tables through virtual overrides. Both constructors run Init, which sizes the operator
 * arrays before the patch fills them.
 */
#include "generators/ym/YM2612FMGenerator.h"

#include "ostracore/binding/OstraCore.h"
#include "model/instruments/GeneratorType.h"

namespace ostra {

const YMRegisterRanges YM2612FMGenerator::Ranges = [] {
    YMRegisterRanges r;
    r.algorithm = {0, 7};
    r.feedback = {0, 7};
    r.pan = {-1, 1};
    // -1 stands for the LFO being off; 0 to 7 index the eight rates.
    r.lfo = {-1, 7};
    r.tremoloScale = {0, 3};
    r.vibratoScale = {0, 7};
    r.attackRate = {0, 31};
    r.decayRate = {0, 31};
    r.sustainRate = {0, 31};
    r.sustainLevel = {0, 15};
    r.releaseRate = {0, 15};
    r.level = {0, 127};
    r.freqRatio = {0, 15};
    r.detune = {0, 7};
    r.keyScaleRate = {0, 3};
    r.ssgEnvelope = {0, 8};
    // The chip has no waveform register; the value is held to 0..3 all the
    // same.
    r.waveform = {0, 3};
    r.tremolo = {0, 1};
    return r;
}();

YM2612FMGenerator::YM2612FMGenerator()
{
    // Called here and not in the base constructor, where virtual calls would not yet reach this
    // class's MaxNumOperators and SetDefaultPatch.
    Init();
}

YM2612FMGenerator::YM2612FMGenerator(ostra::Instrument* instrument, int32_t id) : YMFMGenerator(instrument, id)
{
    Init();
}

YM2612FMGeneratorParameters& YM2612FMGenerator::StaticParameters()
{
    static YM2612FMGeneratorParameters parameters;
    return parameters;
}

// In algorithm 5, the sixth row, mask 14 is binary 1110, so operator 1 modulates operators 2, 3
// and 4, whose own masks of 0 make them outputs.
const std::vector<FMAlgorithm>& YM2612FMGenerator::AlgorithmsInfo()
{
    // Output masks: bit k modulates operator k + 1; only operator 1 feeds back.
    static const std::vector<FMAlgorithm> algorithms{
        {{2, 0, 0, true}, {4, 0, 1, false}, {8, 0, 2, false}, {0, 0, 3, false}},
        {{4, 2, 0, true}, {4, 0, 0, false}, {8, 1, 1, false}, {0, 1, 2, false}},
        {{8, 2, 1, true}, {4, 0, 0, false}, {8, 0, 1, false}, {0, 1, 2, false}},
        {{2, 2, 0, true}, {8, 2, 1, false}, {8, 0, 1, false}, {0, 1, 2, false}},
        {{2, 1, 0, true}, {0, 1, 1, false}, {8, 0, 0, false}, {0, 0, 1, false}},
        {{14, 1, 0, true}, {0, 2, 1, false}, {0, 1, 1, false}, {0, 0, 1, false}},
        {{2, 0, 0, true}, {0, 0, 1, false}, {0, 1, 1, false}, {0, 2, 1, false}},
        {{0, 0, 0, true}, {0, 1, 0, false}, {0, 2, 0, false}, {0, 3, 0, false}},
    };
    return algorithms;
}

HashName YM2612FMGenerator::TypeName() const
{
    return GeneratorType::YM2612FM;
}

int32_t YM2612FMGenerator::NativeType() const
{
    return int32_t(OstraCore::TYPE_YMFM_YM2612);
}

void YM2612FMGenerator::SetDefaultPatch()
{
    // Each list replaces the whole array, so it needs exactly four entries or
    // SerializeOperatorArray rejects it. Fields not named here, such as the detunes, keep their
    // current values.
    attackRates_ = {14, 13, 15, 17};
    decayRates_ = {14, 11, 14, 13};
    sustainRates_ = {1, 0, 0, 0};
    sustainLevels_ = {1, 15, 1, 0};
    releaseRates_ = {3, 13, 8, 14};
    levels_ = {28, 1, 17, 0};
    freqRatios_ = {2, 4, 2, 2};
    keyScaleRates_ = {2, 0, 0, 0};
    algorithm_ = 5;
    feedback_ = 7;
}

} // namespace ostra
