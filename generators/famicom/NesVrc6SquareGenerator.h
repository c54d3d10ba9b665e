#pragma once
// The pulse channel of the VRC6: eight duty cycles from 1/16 to 8/16.
#include <array>
#include <cstdint>

#include "generators/nes/NesBaseParameters.h"
#include "generators/nes/NesGeneratorBase.h"

namespace ostra {

class NesVrc6SquareGeneratorParameters : public NesBaseParameters {
public:
    // Shows the duty index as the share of the period the pulse is high.
    class DutyFormatter : public StringFormatter {
    public:
        static constexpr std::array<const char*, 8> Percents{"6.25%",  "12.5%", "18.75%", "25%",
                                                             "31.25%", "37.5%", "43.75%", "50%"};
        std::string Format(float value, StringFormatMode mode) const override;
    };

    static constexpr HashName Duty{"Duty"};
    static inline LocalizedString DutyLabel, DutyTooltip;
    static const LocalizedTexts Texts;
    static const DutyFormatter DutyTextFormatter;

    NesVrc6SquareGeneratorParameters();
};

class NesVrc6SquareGenerator : public NesGeneratorBase {
public:
    static constexpr int32_t MaxDuty = 7;

    NesVrc6SquareGenerator() = default;
    NesVrc6SquareGenerator(ostra::Instrument* instrument, int32_t id);

    static NesVrc6SquareGeneratorParameters& StaticParameters();
    ParameterSet& Parameters() const override { return StaticParameters(); }
    HashName TypeName() const override;
    int32_t NativeType() const override;

    int32_t Duty() const { return duty_; }
    // Clamps to 0..7.
    void SetDuty(int32_t value);

    // A damaged file's duty is brought back into range: the formatter and
    // the chip index tables with it.
    void SerializeParameterValues(ProjectBuffer& buffer) override;

private:
    int32_t duty_ = 0;
};

} // namespace ostra
