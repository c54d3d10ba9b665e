#pragma once
// One of the two pulse channels of the 2A03.
#include <array>
#include <cstdint>

#include "generators/nes/ChipIndexFormatter.h"
#include "generators/nes/NesBaseParameters.h"
#include "generators/nes/NesGeneratorBase.h"

namespace ostra {

class NesSquareGeneratorParameters : public NesBaseParameters {
public:
    // The pulse's four duty cycles; the fourth is the inverted 25 % wave.
    class DutyFormatter : public ChipIndexFormatter {
    public:
        static constexpr std::array<const char*, 4> Percents{"12.5%", "25%", "50%", "-25%"};

    protected:
        std::string Label(int32_t index, StringFormatMode mode) const override;
    };

    static constexpr HashName Duty{"Duty"};
    static constexpr HashName PreventPop{"PreventPop"};
    static const DutyFormatter DutyFormat;
    static inline LocalizedString DutyLabel, DutyTooltip, PreventPopLabel, PreventPopTooltip;
    static const LocalizedTexts Texts;

    NesSquareGeneratorParameters();
};

class NesSquareGenerator : public NesGeneratorBase {
public:
    static constexpr int32_t DutyCount = 4;

    NesSquareGenerator() = default;
    NesSquareGenerator(ostra::Instrument* instrument, int32_t id);

    static NesSquareGeneratorParameters& StaticParameters();
    ParameterSet& Parameters() const override { return StaticParameters(); }
    HashName TypeName() const override;
    int32_t NativeType() const override;

    int32_t Duty() const { return duty_; }
    void SetDuty(int32_t value) { duty_ = value; }
    bool PreventPop() const { return preventPop_; }
    void SetPreventPop(bool value) { preventPop_ = value; }

    // A stored duty outside the chip's four is brought into them.
    void SerializeParameterValues(ProjectBuffer& buffer) override;

private:
    int32_t duty_ = 2;
    bool preventPop_ = true;
};

} // namespace ostra
