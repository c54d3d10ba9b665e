/*
 * Joins a generator holding one mode index to the static parameter set through which it is edited.
 * The set reads and writes the index with Mode() and SetMode(), and its formatter turns the index
 * into a localized name, picking a shorter table for grid labels.
 */
#pragma once
// The 2A03 noise channel.
#include <cstdint>

#include "generators/nes/ChipIndexFormatter.h"
#include "generators/nes/NesBaseParameters.h"
#include "generators/nes/NesGeneratorBase.h"
#include "generators/nes/NesNoiseMode.h"

namespace ostra {

class NesNoiseGeneratorParameters : public NesBaseParameters {
public:
    class NoiseModeFormatter : public ChipIndexFormatter {
    protected:
        std::string Label(int32_t index, StringFormatMode mode) const override;
    };

    static constexpr HashName Mode{"Mode"};
    // Static, so the address given to the Mode row stays valid after the constructor returns.
    static const NoiseModeFormatter NoiseModeFormat;
    static inline LocalizedString ModeLabel, ModeTooltip;
    static const LocalizedTexts Texts;

    NesNoiseGeneratorParameters();
};

class NesNoiseGenerator : public NesGeneratorBase {
public:
    // Gives default band-limiting settings but no envelope; the constructor below adds one.
    NesNoiseGenerator() = default;
    NesNoiseGenerator(ostra::Instrument* instrument, int32_t id);

    static NesNoiseGeneratorParameters& StaticParameters();
    ParameterSet& Parameters() const override { return StaticParameters(); }
    HashName TypeName() const override;
    int32_t NativeType() const override;

    // A NesNoiseMode value.
    int32_t Mode() const { return mode_; }
    // Stores the value unchanged; callers keep it within 0 to NesNoiseMode::Count - 1.
    void SetMode(int32_t value) { mode_ = value; }

    // A stored mode outside the chip's modes is brought into them.
    void SerializeParameterValues(ProjectBuffer& buffer) override;

private:
    // Keep equal to the Mode row's default, so that a new generator starts at the value the row
    // treats as default.
    int32_t mode_ = NesNoiseMode::Normal;
};

} // namespace ostra
