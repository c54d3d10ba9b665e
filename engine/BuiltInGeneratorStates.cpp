#include "engine/BuiltInGeneratorStates.h"

#include "engine/GeneratorStateKinds.h"
#include "model/GeneratorType.h"

namespace ostra {

// Each line: GeneratorStateKinds::RegisterBuiltIn(GeneratorType::X, factory);
void InstallBuiltInGeneratorStates()
{
    // software FM states
    // chip and expression states
}

} // namespace ostra
