/*
 * Checks a formula by compiling it and keeping only the outcome; null text counts as invalid, and
 * any nonzero precedence selects Caustic.
 */
#include "expression/ExpressionValidation.h"

#include "expression/ExpressionCompiler.h"

namespace oc {

int32_t ValidateExpressionText(const char* expression, int32_t operatorPrecedence, int32_t hexLiterals)
{
    if (!expression)
        return 0;
    auto precedence = operatorPrecedence != 0 ? OperatorPrecedence::Caustic : OperatorPrecedence::Cpp;
    return CompileExpression(expression, precedence, hexLiterals != 0) ? 1 : 0;
}

} // namespace oc
