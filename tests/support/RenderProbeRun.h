#pragma once
// Renders a saved project from outside the program with the render probe,
// started by argument vector so that no shell reads the paths.
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

extern char** environ;

namespace ostra::testing {

// The probe's exit code; -1 when it could not be started or did not exit.
inline int RunRenderProbe(const std::string& project, const std::string& wav)
{
    const std::string probe = std::string(OSTRA_BINARY_DIR) + "/tests/engine/tools/render_probe";
    std::vector<std::string> args{probe, project, wav};
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, probe.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace ostra::testing
