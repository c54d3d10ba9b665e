/*
 * Declares three concrete FM voices that differ in the operator count and the tables and presets
 * tied to it. The constructor argument sizes the value arrays, while NumOperators() drives the
 * loops over them, so both must give the same number.
 */
#pragma once
// The 2-, 3- and 4-operator kinds of the software FM voice.
#include <cstdint>
#include <span>

#include "generators/fm/FMGenerator.h"
#include "generators/fm/FMGeneratorParameters.h"

namespace ostra {

class FM2OpGenerator : public FMGenerator {
public:
    // Makes no envelopes and sets no preset, unlike the constructor below.
    FM2OpGenerator() : FMGenerator(2) {}
    FM2OpGenerator(ostra::Instrument* instrument, int32_t id);

    static FMGeneratorParameters& StaticParameters();
    // One set serves all two-operator generators, so a change made through this reference reaches
    // each of them.
    ParameterSet& Parameters() const override { return StaticParameters(); }
    HashName TypeName() const override;
    int32_t NumOperators() const override { return 2; }
    std::span<const FMAlgorithm> Algorithms() const override;
    void SetDefaultPreset() override;
};

class FM3OpGenerator : public FMGenerator {
public:
    FM3OpGenerator() : FMGenerator(3) {}
    FM3OpGenerator(ostra::Instrument* instrument, int32_t id);

    static FMGeneratorParameters& StaticParameters();
    ParameterSet& Parameters() const override { return StaticParameters(); }
    HashName TypeName() const override;
    // Operators are indexed 0..2 in the accessors, although they are shown as OP1 to OP3.
    int32_t NumOperators() const override { return 3; }
    std::span<const FMAlgorithm> Algorithms() const override;
    void SetDefaultPreset() override;
};

class FM4OpGenerator : public FMGenerator {
public:
    FM4OpGenerator() : FMGenerator(4) {}
    FM4OpGenerator(ostra::Instrument* instrument, int32_t id);

    static FMGeneratorParameters& StaticParameters();
    ParameterSet& Parameters() const override { return StaticParameters(); }
    HashName TypeName() const override;
    int32_t NumOperators() const override { return 4; }
    std::span<const FMAlgorithm> Algorithms() const override;
    void SetDefaultPreset() override;
};

} // namespace ostra
