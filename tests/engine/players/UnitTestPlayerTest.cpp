// The unit-test player's text output: the sample format, and the dump of
// a small song compared with the committed one. Set
// OSTRA_REGENERATE_GOLDEN=1 to rewrite the committed dump on purpose after
// a deliberate change of the sound.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support/VoiceTestSong.h"
#include "engine/players/UnitTestPlayer.h"
#include "model/song/MasterChannel.h"
#include "model/song/TimeSignature.h"
#include "support/GeneratorKindsEnvironment.h"

namespace ostra {
namespace {

TEST(UnitTestPlayer, SamplesAreScaledRoundedAndSignedInEightCharacters)
{
    struct Case {
        float sample;
        const char* text;
    };
    const Case cases[] = {
        {1.0f, "  +32768"}, {-1.0f, "  -32768"}, {0.0f, "      +0"},
        {-0.0f, "      +0"}, {0.5f, "  +16384"},  // 16383.75 rounds up
        {1.0f / 65535.0f, "      +1"},  // exactly one half rounds away from zero
        {-1.0f / 65535.0f, "      -1"}, {1e9f, "+2147483647"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UnitTestPlayer::FormatSample(c.sample), c.text) << c.sample;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// One bar of 1/16 at 480 BPM (1/32 s): a square A4 struck at the start
// and released half-way, with a short release.
TEST(UnitTestPlayer, TheDumpOfASmallSongMatchesTheCommittedOne)
{
    test::VoiceTestSong voice;
    voice.song.GetMasterChannel()->SetBpm(480.0f);
    voice.song.SetDefaultTimeSignature(TimeSignature(1, 16));
    voice.song.SetLengthInBars(1);
    voice.SquareEnvelope(0.8f, 0.005f);
    voice.AddNote(69, 0, 12);

    std::ostringstream log;
    std::ostringstream samples;
    UnitTestPlayer player;
    player.GenerateUnitTestOutput(&voice.song, log, samples);
    EXPECT_EQ(log.str(), "Init\n");
    EXPECT_EQ(OstraCore::GlobalCallback, nullptr);

    // The frames up to and including the frame of the song's end.
    const std::string dump = samples.str();
    const auto lines = std::count(dump.begin(), dump.end(), '\n');
    EXPECT_EQ(lines % 32, 0);
    EXPECT_GE(lines, 1500);
    EXPECT_LE(lines, 1500 + 64);

    const std::string path = std::string(OSTRA_SOURCE_DIR) + "/tests/engine/golden/UnitTestPlayerSquareDump.txt";
    if (const char* regenerate = std::getenv("OSTRA_REGENERATE_GOLDEN"); regenerate && std::string(regenerate) == "1") {
        std::ofstream(path, std::ios::binary) << dump;
        GTEST_SKIP() << "rewrote " << path;
    }
    const std::string expected = ReadFile(path);
    ASSERT_FALSE(expected.empty()) << "missing " << path;
    EXPECT_TRUE(dump == expected) << "the dump differs from " << path;

    // Stable: a second run writes the same text.
    std::ostringstream again;
    std::ostringstream againLog;
    UnitTestPlayer second;
    second.GenerateUnitTestOutput(&voice.song, againLog, again);
    EXPECT_TRUE(again.str() == dump);
}

} // namespace
} // namespace ostra
