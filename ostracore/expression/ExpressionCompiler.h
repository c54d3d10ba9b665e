#pragma once
// Compiles formula text into an ExpressionProgram.
#include <optional>
#include <string_view>

#include "expression/ExpressionProgram.h"

namespace oc {

enum class OperatorPrecedence {
    // C precedence and associativity.
    Cpp = 0,
    // Every binary operator on one level, strictly left to right; unary
    // operators and parentheses bind as in C, and ?: is lowest.
    Caustic = 1,
};

// Nothing when the text is not a valid formula.
std::optional<ExpressionProgram> CompileExpression(std::string_view text, OperatorPrecedence precedence,
                                                   bool hexLiterals);

} // namespace oc
