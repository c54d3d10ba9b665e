#pragma once
// Drives an external encoder program as a child process: raw frames go to its
// standard input while it muxes them with an audio file into a video. This
// platform has no encoder program (the path is empty), so it reports that
// video export is not available and never starts a process.
#include <memory>
#include <string>
#include <vector>

#include "platform/video/IVideoEncoder.h"
#include "platform/video/VideoEncoderProcess.h"

namespace ostra {


class VideoEncoderFFmpeg : public IVideoEncoder {
public:
    VideoEncoderFFmpeg();
    ~VideoEncoderFFmpeg() override;

    bool BeginEncoding(int width, int height, int rateNumer, int rateDenom, int videoBitRate, int audioBitRate,
                       int unused, const std::string& audioFile, const std::string& outputFile) override;
    bool AddFrame(IVideoFrameSource& frame) override;
    void EndEncoding(bool abort) override;

    // The encoder's arguments, one element each: paths are single arguments,
    // never parts of a command line.
    static std::vector<std::string> EncodingArguments(int width, int height, int rateNumer, int rateDenom,
                                                      int videoBitRate, int audioBitRate,
                                                      const std::string& audioFile, const std::string& outputFile);
    // Nothing when the program cannot be started (an empty path included).
    static std::unique_ptr<VideoEncoderProcess> LaunchFFmpeg(const std::string& ffmpegExecutable,
                                                             const std::vector<std::string>& arguments,
                                                             bool redirectStdIn, bool redirectStdOut,
                                                             bool boostPriority);
    static bool DetectFFmpeg();

    // Where the encoder program is; empty on this platform.
    static std::string ExecutablePath();

private:
    std::unique_ptr<VideoEncoderProcess> process_;
    std::vector<uint8_t> videoImage_;
};

// A new encoder when the encoder program is usable, else nothing (always
// nothing on this platform).
std::unique_ptr<IVideoEncoder> CreateVideoEncoder();

} // namespace ostra
