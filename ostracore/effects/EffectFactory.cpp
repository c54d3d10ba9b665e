#include "system/EffectUnit.h"

namespace oc {

std::unique_ptr<EffectUnit> CreateEffectUnit(uint32_t /*type*/, float /*sampleRate*/)
{
    return nullptr;
}

} // namespace oc
