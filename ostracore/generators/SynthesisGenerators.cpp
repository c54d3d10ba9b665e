#include "system/GeneratorUnit.h"

namespace oc {

// Saw, square, triangle, sine, FM, PCM, wave table and sample preview.
std::unique_ptr<GeneratorUnit> CreateSynthesisGenerator(uint32_t /*type*/, float /*sampleRate*/)
{
    return nullptr;
}

} // namespace oc
