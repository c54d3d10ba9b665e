#include "system/GeneratorUnit.h"

namespace oc {

std::unique_ptr<GeneratorUnit> CreateExpressionGenerator(uint32_t /*type*/, float /*sampleRate*/)
{
    return nullptr;
}

} // namespace oc
