#include "system/GeneratorUnit.h"

namespace oc {

// The sound-chip voices and the sound-font voices.
std::unique_ptr<GeneratorUnit> CreateChipGenerator(uint32_t /*type*/, float /*sampleRate*/)
{
    return nullptr;
}

} // namespace oc
