/*
 * Defines the localized names of the precedence choices as one array, indexed by Cpp and Caustic.
 */
#include "generators/expression/ExpressionOperatorPrecedence.h"

namespace ostra {

LocalizedString ExpressionOperatorPrecedence::LocalizedNames[Count];

const LocalizedTexts ExpressionOperatorPrecedence::Texts{
    "ExpressionOperatorPrecedence", {LocalizedArray("LocalizedNames", LocalizedNames, Count)}};

} // namespace ostra
