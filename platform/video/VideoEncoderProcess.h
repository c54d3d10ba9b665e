#pragma once
// A child process started by argument vector, with optional pipes to its
// standard input and from its standard output.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <sys/types.h>
#include <vector>

namespace ostra {

class VideoEncoderProcess {
public:
    static std::unique_ptr<VideoEncoderProcess> Start(const std::vector<std::string>& arguments, bool pipeInput,
                                                      bool pipeOutput, bool lowerPriority);
    ~VideoEncoderProcess();
    VideoEncoderProcess(const VideoEncoderProcess&) = delete;
    VideoEncoderProcess& operator=(const VideoEncoderProcess&) = delete;

    bool WriteInput(std::span<const uint8_t> bytes);
    void CloseInput();
    std::string ReadAllOutput();
    // Waits without limit; the exit status, or -1 when it did not exit normally.
    int Wait();

private:
    VideoEncoderProcess() = default;

    pid_t pid_ = -1;
    int inputFd_ = -1;
    int outputFd_ = -1;
};

} // namespace ostra
