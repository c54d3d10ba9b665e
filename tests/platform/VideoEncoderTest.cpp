/*
 * Checks video export where no ffmpeg can be launched, the argument list an encoder would pass to
 * it, and the child process wrapper that feeds frames through a pipe. The refused launch has to
 * surface as null or false at every level the first test calls. The other two tests need no
 * ffmpeg.
 */
#include <gtest/gtest.h>

#include "platform/Platform.h"
#include "platform/log/Log.h"
#include "platform/video/VideoEncoderFFmpeg.h"

namespace ostra {
namespace {

class BlankFrame : public IVideoFrameSource {
public:
    void GetBitmap(std::span<uint8_t> pixels) override { std::fill(pixels.begin(), pixels.end(), 0); }
};

TEST(VideoEncoderTest, VideoExportIsNotAvailableHere)
{
    // Messages outlive a test, so an earlier error could otherwise satisfy the check below.
    Log::ClearLastMessages();
    EXPECT_FALSE(Platform::CanExportToVideo());
    EXPECT_EQ(CreateVideoEncoder(), nullptr);
    EXPECT_EQ(Log::GetLastMessage(LogSeverity::Error), "Error launching ffmpeg. Make sure the path is correct.");
    EXPECT_EQ(VideoEncoderFFmpeg::LaunchFFmpeg("", {"-version"}, false, true, false), nullptr);

    VideoEncoderFFmpeg encoder;
    EXPECT_FALSE(encoder.BeginEncoding(64, 32, 60, 1, 8000, 192, 0, "audio.wav", "video.mp4"));
    BlankFrame frame;
    EXPECT_FALSE(encoder.AddFrame(frame));
    encoder.EndEncoding(false);
}

TEST(VideoEncoderTest, ArgumentsKeepEveryPathAsOneArgument)
{
    const std::string audio = "/tmp/my song \"final\"; rm -rf ~.wav";
    const std::string video = "/tmp/out $(id).mp4";
    // For ffmpeg, options before an -i describe that input and later ones the output, so -pix_fmt
    // appears twice.
    const std::vector<std::string> expected{
        "-y", "-f", "rawvideo", "-pix_fmt", "argb", "-s", "1920x1080", "-r", "60000/1001", "-i", "-", "-i", audio,
        "-c:v", "h264", "-pix_fmt", "yuv420p", "-b:v", "12000K", "-c:a", "aac", "-aac_is", "disable", "-b:a", "320k",
        video};
    EXPECT_EQ(VideoEncoderFFmpeg::EncodingArguments(1920, 1080, 60000, 1001, 12000, 320, audio, video), expected);
}

// The launcher an enabled encoder would use, checked with a harmless program.
TEST(VideoEncoderTest, LauncherPipesBytesThroughTheChild)
{
    auto process = VideoEncoderProcess::Start({"/bin/cat"}, true, true, true);
    ASSERT_NE(process, nullptr);
    const std::string text = "frame bytes";
    EXPECT_TRUE(process->WriteInput(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size())));
    // cat copies until end of file, so reading all its output would never finish while its input
    // stayed open.
    process->CloseInput();
    EXPECT_EQ(process->ReadAllOutput(), text);
    EXPECT_EQ(process->Wait(), 0);
    EXPECT_EQ(VideoEncoderProcess::Start({"/no/such/program"}, false, false, false), nullptr);
}

} // namespace
} // namespace ostra
