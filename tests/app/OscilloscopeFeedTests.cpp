// The oscilloscope fed by a real player: an instrument player on a stream
// thread over a device fed by hand hands its frames to the renderer, whose
// worker publishes a trace of the note.
#include <algorithm>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "engine/players/InstrumentPlayer.h"
#include "model/song/MasterChannel.h"
#include "render/oscilloscope/OscilloscopeRenderer.h"
#include "support/GeneratorKindsEnvironment.h"
#include "support/VoiceTestSong.h"
#include "tests/engine/players/ManualStream.h"

namespace ostra {
namespace {

TEST(OscilloscopeFeed, AnInstrumentPlayerOnAStreamYieldsATrace)
{
    test::VoiceTestSong voice;
    test::ManualStream manual;
    OscilloscopeRenderer scope;
    InstrumentPlayer player{manual.stream.get(), 48000, false, false};
    voice.song.GetMasterChannel()->SetBpm(120.0f);
    voice.SquareEnvelope(1.0f, 0.05f);
    scope.Start();
    player.ConnectOscilloscope(&scope);
    player.Start(&voice.song);
    ASSERT_TRUE(player.IsPlaying());
    ASSERT_FALSE(scope.HasValidGeometry());

    player.NoteOn(voice.channel, 69, 100.0f);
    for (int round = 0; round < 40 && !scope.HasValidGeometry(); ++round) {
        ASSERT_TRUE(manual.Feed(24));
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(scope.HasValidGeometry());
    double clipTime = 0.0;
    const std::span<const float> trace = scope.GetGeometry(clipTime);
    ASSERT_EQ(trace.size(), 1536u);
    float lowest = 1.0f, highest = -1.0f;
    for (size_t i = 1; i < trace.size(); i += 2) {
        lowest = std::min(lowest, trace[i]);
        highest = std::max(highest, trace[i]);
    }
    EXPECT_LT(lowest, -0.05f) << "a square wave swings both ways";
    EXPECT_GT(highest, 0.05f);

    player.ConnectOscilloscope(nullptr);
    player.Shutdown();
    scope.Stop();
}

} // namespace
} // namespace ostra
