/*
 * Feeds rendered frames to an ffmpeg child process and answers whether such a program can be used.
 * CreateVideoEncoder hands out an encoder after DetectFFmpeg has accepted the program's version
 * output. BeginEncoding then starts the process and sizes a frame buffer, AddFrame fills that
 * buffer and writes it to the child's standard input, and EndEncoding closes the input and waits
 * for the child to exit. Without a running process AddFrame fails and EndEncoding does nothing.
 */
#include "platform/video/VideoEncoderFFmpeg.h"

#include "platform/log/Log.h"
#include "platform/video/VideoEncoderProcess.h"

namespace ostra {

VideoEncoderFFmpeg::VideoEncoderFFmpeg() = default;
VideoEncoderFFmpeg::~VideoEncoderFFmpeg() = default;

std::string VideoEncoderFFmpeg::ExecutablePath() { return {}; }

// ffmpeg applies options to the next file named, so their order matters: the first pix_fmt, the
// size and the rate describe the raw frames on standard input, the later options the output. The
// argb layout has to match the bytes that GetBitmap writes.
std::vector<std::string> VideoEncoderFFmpeg::EncodingArguments(int width, int height, int rateNumer, int rateDenom,
                                                               int videoBitRate, int audioBitRate,
                                                               const std::string& audioFile,
                                                               const std::string& outputFile)
{
    return {"-y", "-f", "rawvideo", "-pix_fmt", "argb",
            "-s", std::to_string(width) + "x" + std::to_string(height),
            "-r", std::to_string(rateNumer) + "/" + std::to_string(rateDenom),
            "-i", "-", "-i", audioFile,
            "-c:v", "h264", "-pix_fmt", "yuv420p", "-b:v", std::to_string(videoBitRate) + "K",
            "-c:a", "aac", "-aac_is", "disable", "-b:a", std::to_string(audioBitRate) + "k",
            outputFile};
}

std::unique_ptr<VideoEncoderProcess> VideoEncoderFFmpeg::LaunchFFmpeg(const std::string& ffmpegExecutable,
                                                                      const std::vector<std::string>& arguments,
                                                                      bool redirectStdIn, bool redirectStdOut,
                                                                      bool boostPriority)
{
    if (ffmpegExecutable.empty())
        return nullptr;
    std::vector<std::string> command{ffmpegExecutable};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return VideoEncoderProcess::Start(command, redirectStdIn, redirectStdOut, boostPriority);
}

bool VideoEncoderFFmpeg::DetectFFmpeg()
{
    auto process = LaunchFFmpeg(ExecutablePath(), {"-version"}, false, true, false);
    if (!process) {
        Log::LogMessage(LogSeverity::Error, "Error launching ffmpeg. Make sure the path is correct.");
        return false;
    }
    // Read to the end before waiting: a child blocked on a full pipe would not exit, and Wait
    // would hang.
    const std::string output = process->ReadAllOutput();
    process->Wait();
    if (output.find("--enable-libx264") == std::string::npos) {
        Log::LogMessage(LogSeverity::Error,
                        "ffmpeg does not seem to be compiled with x264 support. Make sure you have the GPL version.");
        return false;
    }
    return true;
}

bool VideoEncoderFFmpeg::BeginEncoding(int width, int height, int rateNumer, int rateDenom, int videoBitRate,
                                       int audioBitRate, int /*unused*/, const std::string& audioFile,
                                       const std::string& outputFile)
{
    if (width <= 0 || height <= 0)
        return false;
    process_ = LaunchFFmpeg(ExecutablePath(),
                            EncodingArguments(width, height, rateNumer, rateDenom, videoBitRate, audioBitRate,
                                              audioFile, outputFile),
                            true, false, true);
    if (!process_)
        return false;
    // Widened before multiplying so that large sizes don't overflow int; 1920 x 1080 x 4 gives
    // 8294400 bytes.
    videoImage_.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    // The program's own priority is left alone: an unprivileged process could
    // not raise it back afterwards.
    return true;
}

bool VideoEncoderFFmpeg::AddFrame(IVideoFrameSource& frame)
{
    if (!process_)
        return false;
    // Raw video has no frame markers, so the encoder splits the stream by size and the buffer must
    // hold exactly one frame.
    frame.GetBitmap(videoImage_);
    return process_->WriteInput(videoImage_);
}

void VideoEncoderFFmpeg::EndEncoding(bool /*abort*/)
{
    if (!process_)
        return;
    // End of input tells the encoder to finish the file; waiting first would block, as the child
    // would still expect frames.
    process_->CloseInput();
    process_->Wait();
    process_.reset();
}

std::unique_ptr<IVideoEncoder> CreateVideoEncoder()
{
    if (!VideoEncoderFFmpeg::DetectFFmpeg())
        return nullptr;
    return std::make_unique<VideoEncoderFFmpeg>();
}

} // namespace ostra
