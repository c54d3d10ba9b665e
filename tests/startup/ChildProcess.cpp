/*
 * Starts a program with posix_spawn, its standard output and error joined in one pipe, and gathers
 * what it writes on a reader thread. The constructor builds the argument and environment arrays,
 * spawns the child and starts the reader; Output copies the text gathered so far under the mutex.
 * WaitForExit and Kill both reap the child and share the `reaped` flag, so a finished process is
 * not waited for twice.
 */
#include "startup/ChildProcess.h"

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace ostra::testing {

Environment::Environment()
{
    // The array ends with a null pointer. The split is at the first equals sign, so "A=b=c" gives
    // A the value "b=c"; an entry without one is dropped.
    for (char** entry = environ; *entry; ++entry) {
        std::string text = *entry;
        size_t equals = text.find('=');
        if (equals != std::string::npos)
            variables[text.substr(0, equals)] = text.substr(equals + 1);
    }
}

Environment& Environment::Remove(const std::string& name)
{
    variables.erase(name);
    return *this;
}

Environment& Environment::Set(const std::string& name, const std::string& value)
{
    variables[name] = value;
    return *this;
}

std::vector<std::string> Environment::Entries() const
{
    std::vector<std::string> entries;
    for (const auto& [name, value] : variables)
        entries.push_back(name + "=" + value);
    return entries;
}

namespace {

// The pointers lead into the strings themselves, so `texts` must stay alive and unchanged until
// the spawn is done. The closing null marks the end of argv and envp.
std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (auto& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

ChildProcess::ChildProcess(const std::string& path, const std::vector<std::string>& arguments,
                           const Environment& environment)
{
    int ends[2];
    // Close-on-exec keeps the pipe's original descriptors out of the child; the copies made by
    // dup2 on 1 and 2 stay open there. Without a pipe, pid stays -1 and no reader runs.
    if (pipe2(ends, O_CLOEXEC) != 0)
        return;
    std::vector<std::string> argumentTexts{path};
    argumentTexts.insert(argumentTexts.end(), arguments.begin(), arguments.end());
    std::vector<std::string> environmentTexts = environment.Entries();
    auto argv = Pointers(argumentTexts);
    auto envp = Pointers(environmentTexts);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDERR_FILENO);
    if (posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its write end, or the reader would never see end of file. After a
    // failed spawn this ends the reader at once.
    close(ends[1]);
    outputPipe = ends[0];
    reader = std::thread([this] {
        char buffer[4096];
        for (;;) {
            ssize_t count = read(outputPipe, buffer, sizeof buffer);
            if (count > 0) {
                std::lock_guard lock(outputMutex);
                output.append(buffer, static_cast<size_t>(count));
            }
            else if (count == 0 || errno != EINTR)
                break;
        }
    });
}

ChildProcess::~ChildProcess()
{
    // Killing comes first: the join waits for end of file, which a running child holds back by
    // keeping the pipe open.
    Kill();
    if (reader.joinable())
        reader.join();
    if (outputPipe >= 0)
        close(outputPipe);
}

std::optional<int> ChildProcess::WaitForExit(std::chrono::milliseconds timeout)
{
    if (pid <= 0 || reaped)
        return std::nullopt;
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int status = 0;
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            reaped = true;
            // The child may have left text in the pipe. Joining lets the reader drain it, so
            // Output is complete once this returns.
            if (reader.joinable())
                reader.join();
            if (WIFEXITED(status))
                return WEXITSTATUS(status);
            return std::nullopt;
        }
        if (std::chrono::steady_clock::now() > deadline)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::string ChildProcess::Output()
{
    std::lock_guard lock(outputMutex);
    return output;
}

void ChildProcess::Kill()
{
    // After reaping, the system may give the same pid to another process, so no signal may be sent
    // to it.
    if (pid <= 0 || reaped)
        return;
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    reaped = true;
}

} // namespace ostra::testing
