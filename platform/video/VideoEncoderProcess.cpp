/*
 * Starts a program with posix_spawn and owns its process id and the parent's ends of its pipes.
 * Start sets up the pipes, redirections and argument vector; the caller then writes input, closes
 * it, reads output and waits, as far as the pipes it asked for allow. A value of -1 marks a pipe
 * end that is not open or a process that is not there to wait for, so closing or waiting twice
 * does nothing more.
 */
#include "platform/video/VideoEncoderProcess.h"

#include <csignal>
#include <filesystem>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace ostra {
namespace {

void CloseFd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

} // namespace

std::unique_ptr<VideoEncoderProcess> VideoEncoderProcess::Start(const std::vector<std::string>& arguments,
                                                                bool pipeInput, bool pipeOutput, bool lowerPriority)
{
    if (arguments.empty() || arguments.front().empty())
        return nullptr;
    int inputPipe[2] = {-1, -1};
    int outputPipe[2] = {-1, -1};
    if ((pipeInput && ::pipe(inputPipe) != 0) || (pipeOutput && ::pipe(outputPipe) != 0)) {
        for (int fd : {inputPipe[0], inputPipe[1], outputPipe[0], outputPipe[1]})
            if (fd >= 0)
                ::close(fd);
        return nullptr;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (pipeInput) {
        posix_spawn_file_actions_adddup2(&actions, inputPipe[0], STDIN_FILENO);
        // The child must not keep the write end, or it would hold its own input open and see no
        // end of file after CloseInput.
        posix_spawn_file_actions_addclose(&actions, inputPipe[1]);
    }
    if (pipeOutput) {
        posix_spawn_file_actions_adddup2(&actions, outputPipe[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, outputPipe[0]);
    }
    // The encoder runs in its own folder, as it expects; its path is made
    // absolute first so that the change of folder cannot break it.
    std::error_code error;
    const std::filesystem::path program = std::filesystem::absolute(arguments.front(), error);
    const std::string programPath = error ? arguments.front() : program.string();
    const std::string folder = error ? std::string() : program.parent_path().string();
    if (!folder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    // These pointers borrow from programPath and arguments, which therefore have to outlive the
    // spawn call.
    std::vector<char*> argv{const_cast<char*>(programPath.c_str())};
    for (size_t i = 1; i < arguments.size(); ++i)
        argv.push_back(const_cast<char*>(arguments[i].c_str()));
    argv.push_back(nullptr);

    auto process = std::unique_ptr<VideoEncoderProcess>(new VideoEncoderProcess());
    const int spawned = ::posix_spawn(&process->pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The child has its own copies; if the parent kept the output's write end, ReadAllOutput would
    // not reach end of file.
    for (int fd : {inputPipe[0], outputPipe[1]})
        if (fd >= 0)
            ::close(fd);
    // Stored before the result is checked, so that on failure the destructor closes them.
    process->inputFd_ = inputPipe[1];
    process->outputFd_ = outputPipe[0];
    if (spawned != 0) {
        process->pid_ = -1;
        return nullptr;
    }
    if (lowerPriority)
        ::setpriority(PRIO_PROCESS, static_cast<id_t>(process->pid_), 10);
    return process;
}

VideoEncoderProcess::~VideoEncoderProcess()
{
    // Closing the input first lets a child that reads to the end finish; Wait could otherwise
    // block.
    CloseFd(inputFd_);
    CloseFd(outputFd_);
    if (pid_ > 0)
        Wait();
}

bool VideoEncoderProcess::WriteInput(std::span<const uint8_t> bytes)
{
    // A pipe may take just part of the data, so the rest is sent from where the last write
    // stopped.
    size_t done = 0;
    while (inputFd_ >= 0 && done < bytes.size()) {
        const ssize_t written = ::write(inputFd_, bytes.data() + done, bytes.size() - done);
        if (written <= 0)
            return false;
        done += static_cast<size_t>(written);
    }
    return done == bytes.size();
}

void VideoEncoderProcess::CloseInput() { CloseFd(inputFd_); }

std::string VideoEncoderProcess::ReadAllOutput()
{
    std::string output;
    char buffer[4096];
    while (outputFd_ >= 0) {
        const ssize_t count = ::read(outputFd_, buffer, sizeof buffer);
        if (count <= 0)
            break;
        output.append(buffer, static_cast<size_t>(count));
    }
    return output;
}

int VideoEncoderProcess::Wait()
{
    if (pid_ <= 0)
        return -1;
    int status = 0;
    const pid_t waited = ::waitpid(pid_, &status, 0);
    // Forgotten even on failure: the system may reuse the id, and a second Wait must return -1.
    pid_ = -1;
    if (waited < 0 || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

} // namespace ostra
