#pragma once
// Starts helper programs by argument vector, never through a shell, so no
// text handed over can change what is run.
#include <optional>
#include <string>
#include <vector>

namespace ostra::os {

// Full path of an executable found on $PATH, or nothing.
std::optional<std::string> FindProgramOnPath(const std::string& name);

struct ProgramResult {
    bool started = false;
    int exitStatus = -1; // -1 when the program did not exit normally
    std::string output;  // its standard output, when captured
};

// Runs the program (argument 0 is its path or a name looked up on $PATH) and
// waits for it to end.
ProgramResult RunProgram(const std::vector<std::string>& arguments, bool captureOutput);

// Starts the program without waiting; it is reaped in the background.
bool StartProgram(const std::vector<std::string>& arguments);

} // namespace ostra::os
