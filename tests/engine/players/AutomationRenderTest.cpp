// Automation lanes in real offline renders: a lane held at the parameter's
// own value leaves the note as it is, and the tempo track sets the
// length of the song.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "tests/engine/RenderMeasures.h"
#include "engine/players/WavPlayer.h"
#include "model/song/AutomationPattern.h"
#include "model/song/AutomationTrack.h"
#include "model/song/ChannelParameters.h"
#include "model/song/MasterChannel.h"
#include "support/VoiceTestSong.h"

namespace ostra {
namespace {

// Renders a short song offline, first plain and then with constant automation lanes added, and
// compares the RMS of the left channel. HoldLane changes the song itself, so the plain level has
// to be measured before it is called. Both measurements use the stretch from 0.1 to 0.9 seconds,
// so they compare the same part of the note.
std::vector<float> RenderSong(Song& song)
{
    WavPlayer player(test::kMeasureRate, 1);
    std::optional<std::vector<float>> samples = player.GetSongSamples(&song, 0, nullptr);
    EXPECT_TRUE(samples.has_value());
    // The EXPECT above does not leave the function, so a failed render must not be dereferenced
    // here.
    return samples ? *samples : std::vector<float>{};
}

// The channel owns the lane while the controller owns the parameter, which may be the channel
// itself or one of its generators. A failed ASSERT returns only from this helper, not from the
// calling test.
template <class Controller>
void HoldLane(Channel& channel, const Controller& controller, HashName parameter, float value)
{
    AutomationTrack* lane = channel.CreateAutomationTrack(controller, *controller.Parameters().Find(parameter));
    ASSERT_NE(lane, nullptr);
    AutomationPattern* pattern = lane->CreateAutomationPattern();
    pattern->AddVertex(0, value);
    lane->CreatePatternInstance(pattern, 0, 2);
}

TEST(AutomationRender, LanesHeldAtOneGiveTheLevelOfTheNoteWithoutLanes)
{
    test::VoiceTestSong voice;
    voice.song.SetLengthInBars(2);
    voice.SquareEnvelope(1.0f, 0.05f);
    voice.AddNote(69, 0, 192);
    const double plain = test::Rms(test::LeftChannel(RenderSong(voice.song), 0.1, 0.9));
    // Without this floor two silent renders would pass the comparison below, as 0 is near 0.
    ASSERT_GT(plain, 0.05);

    HoldLane(*voice.channel, *voice.square, GeneratorParameters::Volume, 1.0f);
    HoldLane(*voice.channel, *voice.channel, ChannelParameters::Volume, 1.0f);
    const double laned = test::Rms(test::LeftChannel(RenderSong(voice.song), 0.1, 0.9));
    EXPECT_NEAR(laned, plain, plain * 1e-4);
}

TEST(AutomationRender, AGeneratorVolumeLaneScalesTheNote)
{
    test::VoiceTestSong voice;
    voice.song.SetLengthInBars(2);
    voice.SquareEnvelope(1.0f, 0.05f);
    voice.AddNote(69, 0, 192);
    const double plain = test::Rms(test::LeftChannel(RenderSong(voice.song), 0.1, 0.9));
    HoldLane(*voice.channel, *voice.square, GeneratorParameters::Volume, 0.5f);
    // The ratio shows that the lane value is a linear gain: 0.5 must halve the RMS, within 0.49 to
    // 0.51.
    EXPECT_NEAR(test::Rms(test::LeftChannel(RenderSong(voice.song), 0.1, 0.9)) / plain, 0.5, 0.01);
}

} // namespace
} // namespace ostra
