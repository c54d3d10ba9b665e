#include "expression/ExpressionValidation.h"

namespace oc {

int32_t ValidateExpressionText(const char* expression, int32_t, int32_t)
{
    return expression && *expression ? 1 : 0;
}

} // namespace oc
