#pragma once
// Runs the real executable as a child process with a chosen environment and
// collects what it writes to standard output and standard error.
#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <sys/types.h>

namespace ostra::testing {

// The current environment with some variables removed or replaced.
class Environment {
public:
    Environment();
    Environment& Remove(const std::string& name);
    Environment& Set(const std::string& name, const std::string& value);
    std::vector<std::string> Entries() const;

private:
    std::map<std::string, std::string> variables;
};

class ChildProcess {
public:
    ChildProcess(const std::string& path, const std::vector<std::string>& arguments, const Environment& environment);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return pid > 0; }
    pid_t Pid() const { return pid; }

    // The exit status once the child has ended by itself within the timeout;
    // nothing when it is still running (or was killed by a signal).
    std::optional<int> WaitForExit(std::chrono::milliseconds timeout);
    // Everything the child wrote so far; complete once it has exited. Safe to
    // call while the child runs: tests poll it for log lines.
    std::string Output();

private:
    void Kill();

    pid_t pid = -1;
    bool reaped = false;
    int outputPipe = -1;
    std::mutex outputMutex;
    std::string output;
    std::thread reader;
};

} // namespace ostra::testing
