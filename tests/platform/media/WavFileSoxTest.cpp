// WAV files made by sox from a known signal read back to that signal within
// the quantization of each sample format.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/PlatformTestEnvironment.h"
#include "platform/media/ExternalTool.h"
#include "platform/media/WaveFile.h"

namespace ostra {
namespace {

using namespace ostra::testing;

constexpr int Rate = 8000;
constexpr int Frames = 801; // odd, so 8-bit and 24-bit mono data chunks need a pad byte

float Signal(int channel, int i)
{
    // Different tones and levels per channel show any channel mix-up.
    double hz = channel == 0 ? 440.0 : 1250.0;
    double level = channel == 0 ? 0.7 : -0.45;
    return static_cast<float>(level * std::sin(2 * M_PI * hz * i / Rate));
}

class WavFileSox : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!ToolOnPath("sox"))
            GTEST_SKIP() << "sox is not installed";
    }

    // Writes the signal as raw floats and has sox convert it without dither.
    std::filesystem::path Make(int channels, const std::vector<std::string>& outputOptions, const std::string& name)
    {
        std::vector<float> raw;
        for (int i = 0; i < Frames; i++)
            for (int c = 0; c < channels; c++)
                raw.push_back(Signal(c, i));
        auto rawPath = folder.path / (name + ".f32");
        WriteBytes(rawPath, raw.data(), raw.size() * sizeof(float));
        auto wavPath = folder.path / (name + ".wav");
        std::vector<std::string> args = {"sox", "-D", "-t", "raw", "-r", std::to_string(Rate), "-e", "floating-point",
                                         "-b", "32", "-c", std::to_string(channels), rawPath.string()};
        args.insert(args.end(), outputOptions.begin(), outputOptions.end());
        args.push_back(wavPath.string());
        auto result = RunTool(args);
        EXPECT_EQ(result.exitCode, 0) << result.output;
        return wavPath;
    }

    TemporaryFolder folder;
};

struct SoxFormat {
    const char* name;
    std::vector<std::string> options;
    float tolerance;
    uint16_t expectedFormatTag; // as sox writes it, to be sure what is tested
};

TEST_F(WavFileSox, ReadsEveryFormatInMonoAndStereo)
{
    const SoxFormat formats[] = {
        {"u8", {"-e", "unsigned-integer", "-b", "8"}, 2.0f / 127.5f, 1},
        {"s16", {"-e", "signed-integer", "-b", "16"}, 2.0f / 32767.5f, 1},
        {"s24", {"-e", "signed-integer", "-b", "24"}, 2.0f / 8388607.5f, 0xFFFE},
        {"s32", {"-e", "signed-integer", "-b", "32"}, 1e-6f, 0xFFFE},
        // sox works in 32-bit integers inside, so even float files are not bit exact.
        {"f32", {"-e", "floating-point", "-b", "32"}, 1e-6f, 3},
        {"f64", {"-e", "floating-point", "-b", "64"}, 1e-6f, 3},
    };
    for (const auto& format : formats) {
        for (int channels : {1, 2}) {
            std::string name = std::string(format.name) + "-" + std::to_string(channels);
            auto path = Make(channels, format.options, name);
            auto bytes = ReadBytes(path);
            ASSERT_GE(bytes.size(), 22u) << name;
            uint16_t tag = static_cast<uint16_t>(bytes[20] | (bytes[21] << 8));
            EXPECT_EQ(tag, format.expectedFormatTag) << name;

            int rate = 0;
            std::vector<float> left, right;
            ASSERT_TRUE(WaveFile::Load(path.string(), rate, left, right)) << name;
            EXPECT_EQ(rate, Rate) << name;
            ASSERT_EQ(left.size(), static_cast<size_t>(Frames)) << name;
            EXPECT_EQ(right.size(), channels == 2 ? static_cast<size_t>(Frames) : 0u) << name;
            float worst = 0;
            for (int i = 0; i < Frames; i++) {
                worst = std::max(worst, std::fabs(left[i] - Signal(0, i)));
                if (channels == 2)
                    worst = std::max(worst, std::fabs(right[i] - Signal(1, i)));
            }
            EXPECT_LE(worst, format.tolerance) << name;
        }
    }
}

TEST_F(WavFileSox, ReadsAFileWithAnOddListChunkBeforeTheFormat)
{
    auto path = Make(2, {"-e", "signed-integer", "-b", "16", "-t", "wavpcm"}, "list");
    auto bytes = ReadBytes(path);
    ASSERT_EQ(std::string(bytes.begin() + 12, bytes.begin() + 16), "fmt ");
    // A 7-byte LIST INFO chunk and its pad byte go in front of "fmt ".
    std::vector<uint8_t> list = {'L', 'I', 'S', 'T', 7, 0, 0, 0, 'I', 'N', 'F', 'O', 'a', 'b', 'c', 0};
    bytes.insert(bytes.begin() + 12, list.begin(), list.end());
    uint32_t riffSize = static_cast<uint32_t>(bytes.size() - 8);
    std::memcpy(&bytes[4], &riffSize, 4);
    auto patched = folder.path / "list-patched.wav";
    WriteBytes(patched, bytes.data(), bytes.size());
    auto info = RunTool({"sox", "--i", "-c", patched.string()});
    EXPECT_EQ(info.exitCode, 0) << info.output;

    int rate = 0;
    std::vector<float> left, right;
    ASSERT_TRUE(WaveFile::Load(patched.string(), rate, left, right));
    ASSERT_EQ(right.size(), static_cast<size_t>(Frames));
    EXPECT_NEAR(right[17], Signal(1, 17), 2.0f / 32767.5f);
}

} // namespace
} // namespace ostra
