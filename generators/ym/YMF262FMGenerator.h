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

    void SetAlgorithmIndex(int32_t value) override { Store(algorithm_, value, Ranges.algorithm); }
    void SetFeedback(int32_t value) override { Store(feedback_, value, Ranges.feedback); }
    void SetYMHardPan(int32_t value) override { Store(pan_, value, Ranges.pan); }
    void SetTremoloScale(int32_t value) override { Store(tremoloScale_, value, Ranges.tremoloScale); }
    void SetVibratoScale(int32_t value) override { Store(vibratoScale_, value, Ranges.vibratoScale); }
    void SetOpAttackRate(int32_t op, int32_t value) override { StoreOp(attackRates_, op, value, Ranges.attackRate); }
    void SetOpDecayRate(int32_t op, int32_t value) override { StoreOp(decayRates_, op, value, Ranges.decayRate); }
    // 1 keeps the envelope at its sustain level until the note is released.
    void SetOpSustainRate(int32_t op, int32_t value) override
    {
        StoreOp(sustainRates_, op, value, Ranges.sustainRate);
    }
    void SetOpSustainLevel(int32_t op, int32_t value) override
    {
        StoreOp(sustainLevels_, op, value, Ranges.sustainLevel);
    }
    void SetOpReleaseRate(int32_t op, int32_t value) override
    {
        StoreOp(releaseRates_, op, value, Ranges.releaseRate);
    }
    void SetOpLevel(int32_t op, int32_t value) override { StoreOp(levels_, op, value, Ranges.level); }
    void SetOpFrequencyRatio(int32_t op, int32_t value) override
    {
        StoreOp(freqRatios_, op, value, Ranges.freqRatio);
    }
    void SetOpKeyScaleRate(int32_t op, int32_t value) override
    {
        StoreOp(keyScaleRates_, op, value, Ranges.keyScaleRate);
    }
    void SetOpKeyScaleLevel(int32_t op, int32_t value) override
    {
        StoreOp(keyScaleLevels_, op, value, Ranges.keyScaleLevel);
    }
    void SetOpWaveform(int32_t op, int32_t value) override { StoreOp(waveforms_, op, value, Ranges.waveform); }
    void SetOpTremolo(int32_t op, bool value) override { StoreOp(tremolo_, op, value); }
    void SetOpVibrato(int32_t op, bool value) override { StoreOp(vibrato_, op, value); }
    void SetDefaultPatch() override;
};

} // namespace ostra
