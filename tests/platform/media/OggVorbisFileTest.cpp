// Ogg Vorbis encode and decode: length and level survive the round trip,
// outside tools read our streams, and a cancel stops the encode.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "platform/PlatformTestEnvironment.h"
#include "platform/media/ExternalTool.h"
#include "platform/media/VorbisFile.h"

namespace ostra {
namespace {

using namespace ostra::testing;

constexpr int Rate = 44100;
// Counted per channel: 2 seconds are 88200 frames, or 176400 interleaved floats.
constexpr int Frames = Rate * 2;

// The channels differ in pitch and level, 440 Hz at 0.5 against 660 Hz at 0.25. Swapped channels
// would be about 6 dB off and fail the loudness check.
std::vector<float> StereoTones()
{
    std::vector<float> samples;
    for (int i = 0; i < Frames; i++) {
        samples.push_back(0.5f * std::sin(2.0f * static_cast<float>(M_PI) * 440.0f * i / Rate));
        samples.push_back(0.25f * std::sin(2.0f * static_cast<float>(M_PI) * 660.0f * i / Rate));
    }
    return samples;
}

// Takes every second float starting at the channel number, so it fits stereo only. The channel
// needs at least one sample, or the division is 0 / 0. For {0.3, 0, 0.4, 0} and channel 0 the
// result is sqrt(0.25 / 2), about 0.354.
double Rms(const std::vector<float>& interleaved, int channel)
{
    double sum = 0;
    size_t count = 0;
    for (size_t i = channel; i < interleaved.size(); i += 2, count++)
        sum += static_cast<double>(interleaved[i]) * interleaved[i];
    return std::sqrt(sum / static_cast<double>(count));
}

// Asks for the abort once a given number of progress reports has arrived, so a cancel lands at the
// same point in each run instead of depending on time. A negative limit never aborts.
class RecordingTask : public ISlowTaskInterface {
public:
    explicit RecordingTask(int abortAfter = -1) : abortAfter(abortAfter) {}
    void SetProgress(float progress) override { progresses.push_back(progress); }
    bool ShouldAbort() const override { return abortAfter >= 0 && static_cast<int>(progresses.size()) >= abortAfter; }

    int abortAfter;
    std::vector<float> progresses;
};

// Returns whatever reached the stream even when Save fails, which lets the tests check that a
// failed encode wrote nothing. The task may be null.
std::string Encode(const std::vector<float>& samples, ISlowTaskInterface* task, bool& ok)
{
    std::ostringstream stream;
    ok = VorbisFile::Save(samples, stream, Rate, 128, 2, task);
    return stream.str();
}

TEST(OggVorbisFile, RoundTripKeepsLengthAndLoudness)
{
    auto input = StereoTones();
    RecordingTask task;
    bool ok = false;
    std::string ogg = Encode(input, &task, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(ogg.substr(0, 4), "OggS");
    // 2 s of stereo at 128 kbit/s is at most about 32 kB (pure tones need less).
    EXPECT_GT(ogg.size(), 2000u);
    // The limit is half as much again as the nominal 2 * 128000 / 8 = 32000 bytes, leaving room
    // for headers and bitrate swings.
    EXPECT_LT(ogg.size(), 48000u);

    // Checked first because back() on an empty vector is undefined. Equal neighbouring reports are
    // allowed, but a step backwards is not.
    ASSERT_FALSE(task.progresses.empty());
    EXPECT_TRUE(std::is_sorted(task.progresses.begin(), task.progresses.end()));
    EXPECT_FLOAT_EQ(task.progresses.back(), 1.0f);

    auto decoded = VorbisFile::Load({reinterpret_cast<const uint8_t*>(ogg.data()), ogg.size()});
    ASSERT_TRUE(decoded.has_value());
    // The stream's end position trims the last block, so the length comes back exactly.
    EXPECT_EQ(decoded->size(), input.size());
    // Loudness per channel within 0.2 dB.
    for (int channel : {0, 1}) {
        // The factor 20 is for amplitudes; 0.2 dB allows a level change of roughly 2.3 percent
        // either way.
        double db = 20 * std::log10(Rms(*decoded, channel) / Rms(input, channel));
        EXPECT_LT(std::fabs(db), 0.2) << "channel " << channel;
    }
}

TEST(OggVorbisFile, ShortInputsEncode)
{
    // A handful of samples compresses to more bytes than a fixed 16 bytes per
    // input float, so the output buffer has to grow.
    for (size_t floats : {2u, 8u, 64u}) {
        // From one stereo frame up to 32. Even the largest input, 256 bytes of floats, has to give
        // more than 64 * 16 = 1024 bytes of output.
        std::vector<float> input(floats, 0.25f);
        bool ok = false;
        std::string ogg = Encode(input, nullptr, ok);
        ASSERT_TRUE(ok) << floats;
        EXPECT_GT(ogg.size(), floats * 16) << floats;
        auto decoded = VorbisFile::Load({reinterpret_cast<const uint8_t*>(ogg.data()), ogg.size()});
        ASSERT_TRUE(decoded.has_value()) << floats;
        EXPECT_EQ(decoded->size(), floats);
    }
}

TEST(OggVorbisFile, CancelStopsTheEncodeAndWritesNothing)
{
    auto input = StereoTones();
    // With a limit of 1, the first progress report already turns ShouldAbort to true.
    RecordingTask task(1);
    bool ok = true;
    std::string ogg = Encode(input, &task, ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(ogg.empty());
    // Exactly one report means the encoder asked about the abort before it reported again, and the
    // value below a tenth shows that it stopped early.
    EXPECT_EQ(task.progresses.size(), 1u);
    EXPECT_LT(task.progresses[0], 0.1f);

    // The next encode no longer sees the cancelled task.
    std::string next = Encode(input, nullptr, ok);
    EXPECT_TRUE(ok);
    // The count stays at 1, so the second encode did not report to the old task.
    EXPECT_EQ(task.progresses.size(), 1u);
}

TEST(OggVorbisFile, EmptyOrBrokenInputsFail)
{
    bool ok = true;
    EXPECT_TRUE(Encode({}, nullptr, ok).empty());
    EXPECT_FALSE(ok);
    EXPECT_FALSE(VorbisFile::Load({}).has_value());
    // Starts with the genuine Ogg page marker, so a check of the first four bytes alone would let
    // it through.
    std::string junk = "OggS not really a stream";
    EXPECT_FALSE(VorbisFile::Load({reinterpret_cast<const uint8_t*>(junk.data()), junk.size()}).has_value());
}

TEST(OggVorbisFile, OutsideToolsReadOurFiles)
{
    TemporaryFolder folder;
    auto path = (folder.path / "tones.ogg").string();
    // Uses the overload that takes a path, while the other tests write to a stream. It runs before
    // any tool check, so saving is tested even where the rest is skipped.
    ASSERT_TRUE(VorbisFile::Save(StereoTones(), path, Rate, 128, 2, nullptr));
    if (ToolOnPath("ogginfo")) {
        auto info = RunTool({"ogginfo", path});
        EXPECT_EQ(info.exitCode, 0) << info.output;
        EXPECT_NE(info.output.find("Channels: 2"), std::string::npos) << info.output;
        EXPECT_NE(info.output.find("Rate: 44100"), std::string::npos) << info.output;
    }
    if (ToolOnPath("sox")) {
        auto samples = RunTool({"sox", "--i", "-s", path});
        // A sox build without Vorbis support answers "no handler". RunTool merges standard error
        // into the output, so the message is found here and the comparison is left out. Otherwise
        // sox prints the count per channel, 88200, and a newline.
        if (samples.output.find("no handler") == std::string::npos) {
            EXPECT_EQ(samples.output, std::to_string(Frames) + "\n");
        }
    }
    if (!ToolOnPath("ogginfo") && !ToolOnPath("sox"))
        GTEST_SKIP() << "neither ogginfo nor sox is installed";
}

} // namespace
} // namespace ostra
