// Decoding of hand-built WAV files: chunk walking, sample scaling, rejected
// layouts and the messages they log.
#include <gtest/gtest.h>

#include "platform/log/Log.h"
#include "platform/media/WaveFile.h"
#include "platform/media/WavTestFiles.h"

#include <cstring>
#include <sstream>

namespace ostra {
namespace {

using namespace ostra::testing;

// Builds WAV files in memory, decodes them through WaveFile::LoadInternal and compares rate,
// channels and samples with values worked out by hand. Decode packs the loader's result and its
// three outputs into one value, so a test can state a whole file in a single expression. Failures
// come in two kinds: unsupported or incomplete files leave an error in the log, while damaged data
// only returns false. The log is shared state, so a test that reads the last message clears it
// before decoding.
struct Decoded {
    bool ok = false;
    // Starts at -1, so a rate of 0 after a failed load shows that the loader reset it.
    int rate = -1;
    std::vector<float> left, right;
};

Decoded Decode(const Bytes& file)
{
    Decoded d;
    d.ok = WaveFile::LoadInternal(file, d.rate, d.left, d.right);
    return d;
}

// The rate is a parameter so that the rejection cases can pass 0 or 0x80000000 in an otherwise
// valid file.
Bytes Mono16(const std::vector<int16_t>& values, uint32_t rate = 8000)
{
    return MakeRiff({{"fmt ", FormatBody(1, 1, rate, 16)}, {"data", Samples16(values)}});
}

TEST(WavFileDecode, ScalesEachSampleWidthAsExpected)
{
    // 8-bit samples are unsigned and centred on 127.5: 0 gives -127.5 / 127.5 = -1, 255 gives 1,
    // and 128 lies half a step above silence.
    auto eight = Decode(MakeRiff({{"fmt ", FormatBody(1, 1, 8000, 8)}, {"data", {0, 255, 128}}}));
    ASSERT_TRUE(eight.ok);
    EXPECT_FLOAT_EQ(eight.left[0], -1.0f);
    EXPECT_FLOAT_EQ(eight.left[1], 1.0f);
    EXPECT_NEAR(eight.left[2], 0.5f / 127.5f, 1e-7);

    // Signed samples are divided by 32767.5, so -32768 lands just below -1 and 32767 just below 1,
    // while 0 stays exactly 0.
    auto sixteen = Decode(Mono16({-32768, 32767, 0}));
    ASSERT_TRUE(sixteen.ok);
    EXPECT_NEAR(sixteen.left[0], -1.0000153f, 1e-7);
    EXPECT_NEAR(sixteen.left[1], 0.9999847f, 1e-7);
    EXPECT_EQ(sixteen.left[2], 0.0f);
    // An empty right channel is how callers can tell mono from stereo.
    EXPECT_TRUE(sixteen.right.empty());

    // 24-bit: least significant byte first, sign from bit 23.
    auto twentyFour = Decode(MakeRiff({{"fmt ", FormatBody(1, 1, 8000, 24)}, {"data", {0xFF, 0xFF, 0x7F, 0x00, 0x00, 0x80}}}));
    ASSERT_TRUE(twentyFour.ok);
    EXPECT_NEAR(twentyFour.left[0], 8388607.0f / 8388607.5f, 1e-7);
    EXPECT_NEAR(twentyFour.left[1], -8388608.0f / 8388607.5f, 1e-7);

    Bytes float64;
    // -0.25 is exact in both double and float, so the narrowed sample can be compared without a
    // tolerance.
    double d = -0.25;
    float64.resize(8);
    std::memcpy(float64.data(), &d, 8);
    auto sixtyFour = Decode(MakeRiff({{"fmt ", FormatBody(3, 1, 8000, 64)}, {"data", float64}}));
    ASSERT_TRUE(sixtyFour.ok);
    EXPECT_EQ(sixtyFour.left[0], -0.25f);
}

TEST(WavFileDecode, SplitsStereoFramesIntoTwoChannels)
{
    // Samples are interleaved: frame 0 is (100, -200) and frame 1 is (300, -400), so index 1 must
    // give 300 on the left and -400 on the right.
    auto d = Decode(MakeRiff({{"fmt ", FormatBody(1, 2, 44100, 16)}, {"data", Samples16({100, -200, 300, -400})}}));
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.rate, 44100);
    ASSERT_EQ(d.left.size(), 2u);
    ASSERT_EQ(d.right.size(), 2u);
    EXPECT_NEAR(d.left[1], 300 / 32767.5f, 1e-7);
    EXPECT_NEAR(d.right[1], -400 / 32767.5f, 1e-7);
}

TEST(WavFileDecode, WalksChunksInAnyOrderAndSkipsPadBytes)
{
    // Both samples are checked through the second one, 2000, which is right only if the data body
    // starts at the correct byte.
    Bytes data = Samples16({1000, 2000});
    struct Case {
        const char* name;
        Bytes file;
    } cases[] = {
        {"list before fmt", MakeRiff({{"LIST", Bytes(10, 'x')}, {"fmt ", FormatBody(1, 1, 8000, 16)}, {"data", data}})},
        {"data before fmt", MakeRiff({{"data", data}, {"fmt ", FormatBody(1, 1, 8000, 16)}})},
        // Without skipping the pad byte the walk would read "\0fmt" as an identifier.
        {"odd list before fmt", MakeRiff({{"LIST", Bytes(5, 'x')}, {"fmt ", FormatBody(1, 1, 8000, 16)}, {"data", data}})},
        {"odd chunk between fmt and data",
         MakeRiff({{"fmt ", FormatBody(1, 1, 8000, 16)}, {"junk", Bytes(3, 'j')}, {"data", data}})},
    };
    for (const auto& c : cases) {
        auto d = Decode(c.file);
        ASSERT_TRUE(d.ok) << c.name;
        // Asserts rather than expects, because the next line reads left[1].
        ASSERT_EQ(d.left.size(), 2u) << c.name;
        EXPECT_NEAR(d.left[1], 2000 / 32767.5f, 1e-7) << c.name;
    }
}

TEST(WavFileDecode, ToleratesAMissingPadByteAfterTheLastChunk)
{
    // Three 8-bit samples make an odd body, so the file ends one byte before the place where a
    // padded chunk would.
    Bytes eightBit = {10, 20, 30};
    auto d = Decode(MakeRiff({{"fmt ", FormatBody(1, 1, 8000, 8)}, {"data", eightBit}}, PadBytes::NotAfterTheLastChunk));
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.left.size(), 3u);
    // The last chunk here is the even 16-byte format, so the odd data and LIST chunks before it
    // keep their pad bytes and the walk has to step over both.
    auto odd = Decode(MakeRiff({{"data", eightBit}, {"LIST", Bytes(3, 'x')}, {"fmt ", FormatBody(1, 1, 8000, 8)}},
                               PadBytes::NotAfterTheLastChunk));
    EXPECT_TRUE(odd.ok);
}

// Many writers leave out the pad byte after odd-sized chunks: such a file
// gives the same samples as its padded form, whatever the chunks hold.
TEST(WavFileDecode, FilesWithoutPadBytesGiveTheSamplesOfTheirPaddedForm)
{
    const Bytes mono = Samples16({1000, -2000, 3000});
    const Bytes eightBit = {10, 20, 30};
    struct Case {
        const char* name;
        std::vector<RiffChunk> chunks;
    } cases[] = {
        {"odd list before fmt and data",
         {{"LIST", Bytes(5, 'x')}, {"fmt ", FormatBody(1, 1, 8000, 16)}, {"data", mono}}},
        {"odd chunks between fmt and data",
         {{"fmt ", FormatBody(1, 1, 8000, 16)}, {"junk", Bytes(3, 'j')}, {"bext", Bytes(1, 0)}, {"data", mono}}},
        // An odd chunk whose last byte reads like the start of an id.
        {"odd chunk ending in letters", {{"fmt ", FormatBody(1, 1, 8000, 16)}, {"note", Bytes(7, 'a')}, {"data", mono}}},
        {"odd data before fmt", {{"data", eightBit}, {"fmt ", FormatBody(1, 1, 8000, 8)}}},
    };
    // The padded file is the reference: the same chunks are built twice, and only the pad bytes
    // differ.
    for (const auto& c : cases) {
        const auto padded = Decode(MakeRiff(c.chunks));
        const auto unpadded = Decode(MakeRiff(c.chunks, PadBytes::Nowhere));
        ASSERT_TRUE(padded.ok) << c.name;
        ASSERT_TRUE(unpadded.ok) << c.name;
        EXPECT_EQ(unpadded.rate, padded.rate) << c.name;
        EXPECT_EQ(unpadded.left, padded.left) << c.name;
        // Without this, two equally empty results would pass the comparison above.
        EXPECT_FALSE(unpadded.left.empty()) << c.name;
    }
}

TEST(WavFileDecode, ExtensibleHeaderUsesItsStandardSubFormat)
{
    // Little-endian 24-bit values 0x400000 and 0xC00000, that is 4194304 and -4194304; divided by
    // 8388607.5 they give about 0.5 and -0.5.
    Bytes pcm24 = {0x00, 0x00, 0x40, 0x00, 0x00, 0xC0};
    auto standard = Decode(MakeRiff({{"fmt ", ExtensibleFormatBody(1, 1, 96000, 24)}, {"data", pcm24}}));
    ASSERT_TRUE(standard.ok);
    EXPECT_EQ(standard.rate, 96000);
    EXPECT_NEAR(standard.left[0], 0.5f, 1e-6);
    EXPECT_NEAR(standard.left[1], -0.5f, 1e-6);

    Log::ClearLastMessages();
    // The false argument alters only the 14 bytes after the sub-format code, which stays 1 for
    // PCM. A reader that looked at the code alone would accept this file.
    auto unknown = Decode(MakeRiff({{"fmt ", ExtensibleFormatBody(1, 1, 96000, 24, false)}, {"data", pcm24}}));
    EXPECT_FALSE(unknown.ok);
    EXPECT_EQ(Log::GetLastMessage(LogSeverity::Error), WaveFile::IncompatibleFormatMessage);
}

TEST(WavFileDecode, RejectsBrokenFilesWithTheExpectedMessage)
{
    Bytes data = Samples16({1, 2});
    struct Case {
        const char* name;
        Bytes file;
        std::string message;
    } cases[] = {
        {"too short", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A'}, WaveFile::InvalidHeaderMessage},
        {"not wave", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' ', 0, 0, 0, 0}, WaveFile::InvalidHeaderMessage},
        {"no data", MakeRiff({{"fmt ", FormatBody(1, 1, 8000, 16)}}), WaveFile::MissingChunksMessage},
        {"no fmt", MakeRiff({{"data", data}}), WaveFile::MissingChunksMessage},
        {"three channels", MakeRiff({{"fmt ", FormatBody(1, 3, 8000, 16)}, {"data", Bytes(6, 0)}}),
         WaveFile::IncompatibleFormatMessage},
        {"12-bit", MakeRiff({{"fmt ", FormatBody(1, 1, 8000, 12)}, {"data", data}}), WaveFile::IncompatibleFormatMessage},
        {"16-bit float", MakeRiff({{"fmt ", FormatBody(3, 1, 8000, 16)}, {"data", data}}),
         WaveFile::IncompatibleFormatMessage},
        {"compressed", MakeRiff({{"fmt ", FormatBody(2, 1, 8000, 16)}, {"data", data}}), WaveFile::IncompatibleFormatMessage},
        // A rate of 0 would only fail later, when something divides by it.
        {"rate 0", Mono16({1, 2}, 0), WaveFile::IncompatibleFormatMessage},
        {"rate beyond int", Mono16({1, 2}, 0x80000000u), WaveFile::IncompatibleFormatMessage},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so a message left by the previous one cannot satisfy the check.
        Log::ClearLastMessages();
        auto d = Decode(c.file);
        EXPECT_FALSE(d.ok) << c.name;
        // A failed load must overwrite the -1 from Decoded with 0 and leave both channels empty,
        // so no stale or partial output reaches the caller.
        EXPECT_EQ(d.rate, 0) << c.name;
        EXPECT_TRUE(d.left.empty() && d.right.empty()) << c.name;
        EXPECT_EQ(Log::GetLastMessage(LogSeverity::Error), c.message) << c.name;
    }
}

TEST(WavFileDecode, DamagedDataFailsWithoutAMessage)
{
    // Three 16-bit samples are 6 bytes, which is one 4-byte stereo frame and half of another.
    Bytes oddStereo = MakeRiff({{"fmt ", FormatBody(1, 2, 8000, 16)}, {"data", Samples16({1, 2, 3})}});
    // Seven bytes hold two 3-byte samples and one byte over. Unlike the 16-bit mono case in
    // MonoIgnoresATrailingHalfSample, this fails the load.
    Bytes cut24 = MakeRiff({{"fmt ", FormatBody(1, 1, 8000, 24)}, {"data", Bytes(7, 1)}});
    // The data chunk claims 4000 bytes but only 4 follow.
    Bytes pastEnd = MakeRiff({{"fmt ", FormatBody(1, 1, 8000, 16)}, {"data", Samples16({1, 2}), 4000}});
    // Zero channels counts as damage and logs nothing, whereas three channels is reported as an
    // incompatible format.
    Bytes zeroChannels = MakeRiff({{"fmt ", FormatBody(1, 0, 8000, 16)}, {"data", Samples16({1, 2})}});
    // The format chunk claims 16 bytes but the file ends after 4. An empty data chunk comes first,
    // so both identifiers are present and the missing-chunks message does not apply.
    Bytes cutFormat = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'd', 'a', 't', 'a', 0, 0, 0, 0,
                       'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 1, 0};
    for (const Bytes* file : {&oddStereo, &cut24, &pastEnd, &zeroChannels, &cutFormat}) {
        Log::ClearLastMessages();
        auto d = Decode(*file);
        EXPECT_FALSE(d.ok);
        EXPECT_EQ(Log::GetLastMessage(LogSeverity::Error), "");
    }
}

TEST(WavFileDecode, MonoIgnoresATrailingHalfSample)
{
    Bytes data = Samples16({500, 600});
    // Makes the body 5 bytes: two whole samples and one stray byte, which must not become a third
    // sample.
    data.push_back(0x7F);
    auto d = Decode(MakeRiff({{"fmt ", FormatBody(1, 1, 8000, 16)}, {"data", data}}));
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.left.size(), 2u);
}

TEST(WavFileDecode, StreamFileAndMissingResourceBehaveAlike)
{
    Bytes file = Mono16({123, -456});
    std::string text(file.begin(), file.end());
    std::istringstream stream(text);
    int rate = 0;
    std::vector<float> left, right;
    ASSERT_TRUE(WaveFile::Load(stream, rate, left, right));
    EXPECT_EQ(rate, 8000);
    EXPECT_NEAR(left[1], -456 / 32767.5f, 1e-7);

    // The outputs still hold the 8000 Hz result from the stream, so the rate of 0 checked next
    // shows that a file that cannot be opened also resets it.
    EXPECT_FALSE(WaveFile::Load(std::string("/nonexistent/file.wav"), rate, left, right));
    EXPECT_EQ(rate, 0);
    EXPECT_FALSE(WaveFile::LoadFromResource("OstraStudio.Resources.Sounds.NoSuchSound.wav", rate, left, right));
}

} // namespace
} // namespace ostra
