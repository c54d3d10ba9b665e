#pragma once
#include <cstdint>

namespace oc {

// Nonzero when the formula compiles under the given operator precedence
// (0 C-like, 1 strictly left to right); hexLiterals reads bare literals as
// hexadecimal.
int32_t ValidateExpressionText(const char* expression, int32_t operatorPrecedence, int32_t hexLiterals);

} // namespace oc
