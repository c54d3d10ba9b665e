#pragma once
// The process entry: base systems up, the application run until its window
// closes, base systems down.
#include <functional>
#include <string>
#include <vector>

namespace ostra {

class Program {
public:
    static constexpr int kFailureExitCode = -1;

    // Runs the application controller with the arguments; true once its main
    // window has closed normally.
    using RunApplication = std::function<bool(const std::vector<std::string>& arguments)>;

    // Returns the exit code: 0, or -1 when a base system or the main window
    // failed, in which case nothing is shut down.
    static int Main(const std::vector<std::string>& arguments, const RunApplication& runApplication);
};

} // namespace ostra
