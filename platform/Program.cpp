#include "platform/Program.h"

#include "platform/Init.h"

namespace ostra {

int Program::Main(const std::vector<std::string>& arguments, const RunApplication& runApplication)
{
    // The program always starts with its user interface.
    if (!Init::InitializeBaseSystems(false))
        return kFailureExitCode;
    if (!runApplication(arguments))
        return kFailureExitCode;
    Init::ShutdownBaseSystems();
    return 0;
}

} // namespace ostra
