#pragma once
// Renders a saved project from outside the program with the render probe,
// started by argument vector so that no shell reads the paths.
#include <string>

#include "tests/platform/media/ExternalTool.h"

namespace ostra::testing {

// The probe's exit code; -1 when it could not be started or did not exit.
inline int RunRenderProbe(const std::string& project, const std::string& wav)
{
    const std::string probe = std::string(OSTRA_BINARY_DIR) + "/tests/engine/tools/render_probe";
    return RunTool({probe, project, wav}).exitCode;
}

} // namespace ostra::testing
