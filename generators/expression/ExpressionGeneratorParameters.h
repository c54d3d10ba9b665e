#pragma once
// The parameter table of the expression generator.
#include <cstdint>

#include "model/instruments/GeneratorParameters.h"
#include "platform/formatters/IntegerFormatterLambda.h"

namespace ostra {

class ExpressionGeneratorParameters : public GeneratorParameters {
public:
    ExpressionGeneratorParameters();

    static constexpr HashName ExpressionControl{"ExpressionControl"};
    static constexpr HashName Preset{"Preset"};
    static constexpr HashName OperatorPrecedence{"OperatorPrecedence"};
    static constexpr HashName PeriodBits{"PeriodBits"};
    static constexpr HashName OctaveShift{"OctaveShift"};
    static constexpr HashName VariableX{"VariableX"};

    static inline LocalizedString ExpressionTooltip, PresetLabel, PresetTooltip, OperatorPrecedenceLabel,
        OperatorPrecedenceTooltip, PeriodBitsLabel, PeriodBitsTooltip, OctaveShiftLabel, OctaveShiftTooltip,
        VariableXLabel, VariableXTooltip, PeriodBitsFormat;
    static const LocalizedTexts Texts;

    // Shows a bit count with the largest counter value of that many bits.
    static const IntegerFormatterLambda PeriodBitsFormatter;
};

} // namespace ostra
