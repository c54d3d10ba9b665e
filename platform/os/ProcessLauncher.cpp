/*
 * Runs executables directly through posix_spawn, either waiting for the result or leaving the
 * child to a background thread. RunProgram and StartProgram share Spawn, which resolves the
 * program name, sets up the child's descriptors and returns a pid or nothing. Each pid it returns
 * goes to WaitForExit, which collects the exit status so that no zombie stays behind.
 */
#include "platform/os/ProcessLauncher.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace ostra::os {

namespace {

// The pointers refer into the strings of arguments, so that vector must outlive the result and
// stay unchanged. The closing null marks the end of argv for posix_spawn.
std::vector<char*> ArgumentPointers(const std::vector<std::string>& arguments)
{
    std::vector<char*> pointers;
    pointers.reserve(arguments.size() + 1);
    for (const auto& argument : arguments)
        pointers.push_back(const_cast<char*>(argument.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

std::optional<std::string> ResolveProgram(const std::string& program)
{
    if (program.find('/') != std::string::npos)
        return program;
    return FindProgramOnPath(program);
}

int WaitForExit(pid_t pid)
{
    int status = 0;
    // A signal can interrupt the wait with EINTR, and the wait is then repeated. A child ended by
    // a signal has no exit code and gives -1.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Spawns the program with standard input closed off and, when a descriptor is
// given, standard output sent to it.
std::optional<pid_t> Spawn(const std::vector<std::string>& arguments, int outputDescriptor, int closeInChild)
{
    if (arguments.empty())
        return std::nullopt;
    auto path = ResolveProgram(arguments[0]);
    if (!path)
        return std::nullopt;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // dup2 leaves the copy without close-on-exec, so standard output survives into the new program
    // while the pipe's own descriptors do not.
    if (outputDescriptor >= 0)
        posix_spawn_file_actions_adddup2(&actions, outputDescriptor, STDOUT_FILENO);
    if (closeInChild >= 0)
        posix_spawn_file_actions_addclose(&actions, closeInChild);

    auto argv = ArgumentPointers(arguments);
    pid_t pid = 0;
    int error = posix_spawn(&pid, path->c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        return std::nullopt;
    return pid;
}

} // namespace

std::optional<std::string> FindProgramOnPath(const std::string& name)
{
    const char* path = std::getenv("PATH");
    if (!path || name.empty() || name.find('/') != std::string::npos)
        return std::nullopt;
    std::string folders = path;
    size_t start = 0;
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        std::string folder = folders.substr(start, end - start);
        if (!folder.empty()) {
            std::string candidate = folder + "/" + name;
            std::error_code error;
            // The execute permission alone would not do, since folders usually have it too.
            if (std::filesystem::is_regular_file(candidate, error) && access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        // Steps past the colon; after the last folder end equals the size, so start becomes size +
        // 1 and the loop stops.
        start = end + 1;
    }
    return std::nullopt;
}

ProgramResult RunProgram(const std::vector<std::string>& arguments, bool captureOutput)
{
    ProgramResult result;
    int pipeEnds[2] = {-1, -1};
    if (captureOutput && pipe2(pipeEnds, O_CLOEXEC) != 0)
        return result;

    auto pid = Spawn(arguments, pipeEnds[1], pipeEnds[0]);
    // The parent's copy of the write end has to go, or read would never report end of file.
    if (captureOutput)
        close(pipeEnds[1]);
    if (!pid) {
        if (captureOutput)
            close(pipeEnds[0]);
        return result;
    }
    result.started = true;

    if (captureOutput) {
        char buffer[4096];
        // Reads until end of file before waiting: a child that fills the pipe would block forever
        // if nobody emptied it.
        for (;;) {
            ssize_t count = read(pipeEnds[0], buffer, sizeof buffer);
            if (count > 0)
                result.output.append(buffer, static_cast<size_t>(count));
            else if (count == 0 || errno != EINTR)
                break;
        }
        close(pipeEnds[0]);
    }
    result.exitStatus = WaitForExit(*pid);
    return result;
}

bool StartProgram(const std::vector<std::string>& arguments)
{
    auto pid = Spawn(arguments, -1, -1);
    if (!pid)
        return false;
    std::thread([child = *pid] { WaitForExit(child); }).detach();
    return true;
}

} // namespace ostra::os
