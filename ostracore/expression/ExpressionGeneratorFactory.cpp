#include "expression/ExpressionGenerator.h"
#include "system/Ids.h"

namespace oc {

std::unique_ptr<GeneratorUnit> CreateExpressionGenerator(uint32_t type, float sampleRate)
{
    if (type != id::TYPE_EXPRESSION || !(sampleRate > 0.0f))
        return nullptr;
    return std::make_unique<ExpressionGenerator>(sampleRate);
}

} // namespace oc
