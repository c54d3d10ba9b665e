// The written 44-byte header, read back by our loader and by sox.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>

#include "platform/AtomicFile.h"
#include "platform/PlatformTestEnvironment.h"
#include "platform/media/ExternalTool.h"
#include "platform/media/WaveFile.h"

namespace ostra {
namespace {

using namespace ostra::testing;

// Checks the header that WaveFile::SaveInternal writes, first field by field at fixed offsets,
// then by loading the file again, and last by asking sox. Write captures the output in a string,
// and U32 and U16 copy fields out of it with memcpy, which works at any alignment and reads in the
// host's byte order, so the expected values assume a little-endian machine. The format argument
// alone settles the sample width: 3 gives 32-bit floats and 1 gives 16-bit integers.
uint32_t U32(const std::string& b, size_t at)
{
    uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

uint16_t U16(const std::string& b, size_t at)
{
    uint16_t v;
    std::memcpy(&v, b.data() + at, 2);
    return v;
}

// Returns two floats per frame, the right one being the left negated, so the channels differ
// wherever the sine is not zero.
std::vector<float> StereoSine(int frames, int rate)
{
    std::vector<float> samples;
    for (int i = 0; i < frames; i++) {
        float v = 0.5f * std::sin(2.0f * static_cast<float>(M_PI) * 1000.0f * i / rate);
        samples.push_back(v);
        samples.push_back(-v);
    }
    return samples;
}

std::string Write(std::span<const uint8_t> data, int format, int rate, int channels)
{
    std::ostringstream stream;
    // Uses EXPECT because a gtest ASSERT needs a function that returns void.
    EXPECT_TRUE(WaveFile::SaveInternal(data, format, stream, rate, channels));
    return stream.str();
}

TEST(WavFileWrite, OneSecondOfStereoFloatHasTheExpectedHeader)
{
    // One second is 48000 frames of 2 channels of 4 bytes, 384000 bytes in all.
    auto samples = StereoSine(48000, 48000);
    auto bytes = std::as_bytes(std::span(samples));
    std::string file = Write({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, 3, 48000, 2);
    ASSERT_EQ(file.size(), 44u + 384000u);
    EXPECT_EQ(file.substr(0, 4), "RIFF");
    // The RIFF size leaves out the 8 bytes of its own identifier and size field: 44 - 8 = 36, plus
    // the data.
    EXPECT_EQ(U32(file, 4), 36u + 384000u);
    EXPECT_EQ(file.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(U32(file, 16), 16u);
    EXPECT_EQ(U16(file, 20), 3);
    EXPECT_EQ(U16(file, 22), 2);
    EXPECT_EQ(U32(file, 24), 48000u);
    // Bytes per second: 48000 frames of 8 bytes, the frame size checked on the next line.
    EXPECT_EQ(U32(file, 28), 384000u);
    EXPECT_EQ(U16(file, 32), 8);
    EXPECT_EQ(U16(file, 34), 32);
    EXPECT_EQ(file.substr(36, 4), "data");
    EXPECT_EQ(U32(file, 40), 384000u);
    EXPECT_EQ(std::memcmp(file.data() + 44, samples.data(), 384000), 0);
}

TEST(WavFileWrite, SixteenBitHeaderAndRoundTrip)
{
    std::vector<int16_t> samples = {0, 16384, -16384, 32767};
    std::string file = Write({reinterpret_cast<const uint8_t*>(samples.data()), samples.size() * 2}, 1, 22050, 1);
    EXPECT_EQ(U16(file, 20), 1);
    // 22050 frames of one 2-byte sample give 44100 bytes per second.
    EXPECT_EQ(U32(file, 28), 44100u);
    EXPECT_EQ(U16(file, 32), 2);
    EXPECT_EQ(U16(file, 34), 16);

    int rate = 0;
    std::vector<float> left, right;
    ASSERT_TRUE(WaveFile::LoadInternal({reinterpret_cast<const uint8_t*>(file.data()), file.size()}, rate, left, right));
    EXPECT_EQ(rate, 22050);
    ASSERT_EQ(left.size(), 4u);
    // The loader divides by 32767.5, so 16384 comes back slightly above 0.5.
    EXPECT_NEAR(left[1], 16384 / 32767.5f, 1e-7);
}

TEST(WavFileWrite, FailingStreamReportsFalse)
{
    std::ostringstream stream;
    // Set before the call, so every write to the stream fails from the first byte on.
    stream.setstate(std::ios::badbit);
    uint8_t data[4] = {};
    EXPECT_FALSE(WaveFile::SaveInternal(data, 3, stream, 48000, 1));
}

TEST(WavFileWrite, SoxAcceptsWhatWeWrite)
{
    if (!ToolOnPath("sox"))
        GTEST_SKIP() << "sox is not installed";
    TemporaryFolder folder;
    auto floats = StereoSine(4800, 48000);
    std::vector<int16_t> shorts;
    // Rounds to the nearest integer; the cast alone would cut toward zero.
    for (float f : floats)
        shorts.push_back(static_cast<int16_t>(std::lround(f * 32767)));
    struct Case {
        const char* name;
        int format;
        std::span<const uint8_t> data;
        const char* encoding;
    } cases[] = {
        {"float.wav", 3, {reinterpret_cast<const uint8_t*>(floats.data()), floats.size() * 4}, "Floating Point PCM"},
        {"pcm16.wav", 1, {reinterpret_cast<const uint8_t*>(shorts.data()), shorts.size() * 2}, "Signed Integer PCM"},
    };
    for (const auto& c : cases) {
        auto path = (folder.path / c.name).string();
        // The string returned by Write lives until the end of this full expression, so the span
        // over it stays valid during the call.
        ASSERT_TRUE(AtomicFile::Write(path, std::span<const char>(Write(c.data, c.format, 48000, 2))));
        auto info = RunTool({"sox", "--i", path});
        ASSERT_EQ(info.exitCode, 0) << info.output;
        EXPECT_NE(info.output.find("Channels       : 2"), std::string::npos) << info.output;
        EXPECT_NE(info.output.find("Sample Rate    : 48000"), std::string::npos) << info.output;
        EXPECT_NE(info.output.find(c.encoding), std::string::npos) << info.output;
        // For float sox warns that the 16-byte format chunk lacks the extension
        // size field; the canonical header is kept as it is, since it reads fine.
        auto samples = RunTool({"sox", "--i", "-s", path});
        // The count is per channel: 4800 frames, not 9600 samples. The first form allows for a
        // warning printed ahead of the number.
        EXPECT_TRUE(samples.output.ends_with("\n4800\n") || samples.output == "4800\n") << samples.output;
        // sox measures the level it reads: a 0.5 sine.
        auto stats = RunTool({"sox", path, "-n", "stat"});
        // A 1000 Hz tone at 48000 Hz has 48 samples per cycle, so sample 12 falls on the peak and
        // the maximum reaches the full 0.5.
        EXPECT_NE(stats.output.find("Maximum amplitude:     0.5"), std::string::npos) << stats.output;
    }
}

} // namespace
} // namespace ostra
