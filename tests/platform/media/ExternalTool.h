/*
 * Looks for a tool in the PATH folders, spawns it with both output streams joined into one pipe,
 * and blocks until it ends. Failures come back as values, not exceptions: exit code -1 when the
 * tool could not be started, empty bytes when a file cannot be read. Callers therefore ask
 * ToolOnPath first and check the results themselves.
 */
#pragma once
// Runs the independent command-line tools the media tests compare against
// (sox, ImageMagick, ogginfo), by argument vector, and reads whole files.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace ostra::testing {

inline bool ToolOnPath(const std::string& name)
{
    const char* path = std::getenv("PATH");
    if (!path)
        return false;
    std::string folders = path;
    size_t start = 0;
    // The <= gives an empty last entry its turn too: "/bin:" yields "/bin" and then "", which
    // makes the candidate a name relative to the current folder.
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        std::filesystem::path candidate = std::filesystem::path(folders.substr(start, end - start)) / name;
        if (access(candidate.c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

struct ToolResult {
    int exitCode = -1;
    std::string output;
};

// Standard output and standard error together.
inline ToolResult RunTool(const std::vector<std::string>& args)
{
    ToolResult result;
    int fds[2];
    if (pipe(fds) != 0)
        return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to drop its own write end, or the read loop would never see end of file.
    close(fds[1]);
    if (spawned == 0) {
        char buffer[4096];
        ssize_t n;
        // Drain the pipe before waiting: a child blocked on a full pipe would never exit.
        while ((n = read(fds[0], buffer, sizeof buffer)) > 0)
            result.output.append(buffer, static_cast<size_t>(n));
        int status = 0;
        waitpid(pid, &status, 0);
        // A tool ended by a signal has no exit status and reports -1, as one that never started.
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    close(fds[0]);
    return result;
}

inline std::vector<uint8_t> ReadBytes(const std::filesystem::path& path)
{
    std::ifstream stream(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& path, const void* data, size_t size)
{
    std::ofstream stream(path, std::ios::binary);
    stream.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
}

} // namespace ostra::testing
