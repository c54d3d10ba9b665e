// Automation track states against real songs: the value per tick from the
// vertices around it, stepping and interpolating, instance ends, the value
// before the first vertex, loop jumps, and the tempo track that the clock
// follows while playing and seeking.
#include <gtest/gtest.h>

#include <vector>

#include "engine/states/AutomationTrackState.h"
#include "engine/states/MasterChannelState.h"
#include "engine/states/SubTickIncrement.h"
#include "model/song/AutomationPattern.h"
#include "model/song/AutomationTrack.h"
#include "model/song/ChannelParameters.h"
#include "model/song/MasterChannel.h"
#include "support/VoiceTestSong.h"

namespace ostra {
namespace {

struct Vertex {
    int32_t tick;
    float value;
};

// Tests lay out vertices with Place, then call Start, and only then use ValuesOverTicks, which
// reads the state that Start brings to life. A bar is 384 ticks, so the song covers ticks 0 to
// 3071.
struct AutomationTrackStateTest : ::testing::Test {
    test::VoiceTestSong voice;
    AutomationTrack* volume = nullptr;

    void SetUp() override
    {
        voice.song.SetLengthInBars(8);
        volume = voice.channel->CreateAutomationTrack(*voice.channel,
                                                      *voice.channel->Parameters().Find(ChannelParameters::Volume));
        // No vertex in these tests has the value 0.5, so a stepped result of 0.5 can only be the
        // channel's own volume.
        voice.channel->SetVolume(0.5f);
    }

    // Vertex ticks count from the start of the pattern, so tick 0 of an instance placed at bar 1
    // is song tick 384.
    void Place(const std::vector<Vertex>& vertices, int32_t bar, int32_t bars)
    {
        AutomationPattern* pattern = volume->CreateAutomationPattern();
        for (const Vertex& v : vertices)
            pattern->AddVertex(v.tick, v.value);
        volume->CreatePatternInstance(pattern, bar, bars);
    }

    AutomationTrackState& Start()
    {
        voice.Start();
        EXPECT_EQ(voice.state->AutomationTrackStates().size(), 1u);
        return *voice.state->AutomationTrackStates()[0];
    }

    // The value on each tick from `from` (a start) to `to`.
    std::vector<float> ValuesOverTicks(int32_t from, int32_t to)
    {
        AutomationTrackState& state = *voice.state->AutomationTrackStates()[0];
        std::vector<float> values;
        for (int32_t tick = from; tick <= to; ++tick) {
            // Just the first tick is flagged as a start, so one test can call this several times
            // and go back in the song between calls. The result is indexed from `from`: values[i]
            // belongs to tick from + i.
            voice.state->Advance(test::VoiceTestSong::TickContext(tick, tick == from));
            values.push_back(state.Value());
        }
        return values;
    }
};

TEST_F(AutomationTrackStateTest, InterpolatesOrStepsBetweenTwoVertices)
{
    struct Case {
        bool interpolate;
        int32_t tick;
        float expected;
    };
    // Interpolated, tick 72 is three quarters of the way from 1 to 3, giving 1 + 2 * 0.75 = 2.5.
    // Stepped, tick 95 still has 1 and tick 96 takes 3. Tick 300 lies past the last vertex, where
    // both modes hold 3.
    const Case cases[] = {
        {true, 0, 1.0f}, {true, 48, 2.0f}, {true, 72, 2.5f}, {true, 96, 3.0f}, {true, 300, 3.0f},
        {false, 0, 1.0f}, {false, 48, 1.0f}, {false, 95, 1.0f}, {false, 96, 3.0f}, {false, 300, 3.0f},
    };
    Place({{0, 1.0f}, {96, 3.0f}}, 0, 1);
    for (const Case& c : cases) {
        volume->SetInterpolate(c.interpolate);
        Start();
        const std::vector<float> values = ValuesOverTicks(0, c.tick);
        EXPECT_FLOAT_EQ(values.back(), c.expected) << "interpolate " << c.interpolate << " tick " << c.tick;
    }
}

TEST_F(AutomationTrackStateTest, AtAMiddleVertexTheSegmentStartingThereWins)
{
    volume->SetInterpolate(false);
    Place({{0, 1.0f}, {96, 2.0f}, {192, 0.25f}}, 0, 1);
    Start();
    for (int32_t start : {0, 96}) {
        // Played through and started exactly on the vertex.
        const std::vector<float> values = ValuesOverTicks(start, 96);
        EXPECT_FLOAT_EQ(values.back(), 2.0f) << "from " << start;
    }
    // These runs begin inside a segment, so the state has to find the vertex before the start tick
    // without having played it.
    EXPECT_FLOAT_EQ(ValuesOverTicks(97, 191).back(), 2.0f);
    EXPECT_FLOAT_EQ(ValuesOverTicks(100, 192).back(), 0.25f);
}

TEST_F(AutomationTrackStateTest, BeforeTheFirstVertexTheParameterOwnValueLeadsTowardsIt)
{
    // The vertex falls on song tick 384. The lead-in runs from 0.5 at tick 0 to 1.5 there, with
    // 0.5 + 1.0 * 0.5 = 1.0 at tick 192.
    Place({{0, 1.5f}}, 1, 1);
    Start();
    const std::vector<float> interpolated = ValuesOverTicks(0, 384);
    EXPECT_FLOAT_EQ(interpolated[0], 0.5f);
    EXPECT_FLOAT_EQ(interpolated[192], 1.0f);
    EXPECT_FLOAT_EQ(interpolated[384], 1.5f);
    // No second Start: the switch takes effect in the song already running.
    volume->SetInterpolate(false);
    const std::vector<float> stepped = ValuesOverTicks(0, 384);
    EXPECT_FLOAT_EQ(stepped[383], 0.5f);
    EXPECT_FLOAT_EQ(stepped[384], 1.5f);
    // Past the last vertex the value holds to the end of the song.
    EXPECT_FLOAT_EQ(ValuesOverTicks(400, 8 * 384 - 1).back(), 1.5f);
}

TEST_F(AutomationTrackStateTest, AShortInstanceIgnoresItsPatternPastItsEnd)
{
    volume->SetInterpolate(false);
    // One bar of a two-bar pattern: the vertex at tick 500 is not played,
    // so 0.75 holds until the next instance's first vertex at bar 3.
    Place({{0, 0.25f}, {100, 0.75f}, {500, 2.0f}}, 0, 1);
    Place({{0, 1.25f}}, 3, 1);
    Start();
    const std::vector<float> values = ValuesOverTicks(0, 3 * 384);
    EXPECT_FLOAT_EQ(values[99], 0.25f);
    EXPECT_FLOAT_EQ(values[100], 0.75f);
    // Tick 600 is past the instance's end at 384 and past tick 500, so it would read 2.0 if the
    // cut-off vertex counted.
    EXPECT_FLOAT_EQ(values[600], 0.75f);
    EXPECT_FLOAT_EQ(values[3 * 384 - 1], 0.75f);
    EXPECT_FLOAT_EQ(values[3 * 384], 1.25f);
    // Starting in the gap gives the same.
    EXPECT_FLOAT_EQ(ValuesOverTicks(2 * 384, 2 * 384).back(), 0.75f);
}

TEST_F(AutomationTrackStateTest, AfterALoopJumpTheFirstTickIsRight)
{
    Place({{0, 0.0f}, {384, 2.0f}}, 0, 2);
    Start();
    ValuesOverTicks(0, 700);
    // The jump puts the song tick back from 700 to 192 without being a start, while PlayerTick
    // goes on rising. A state still sitting past the vertex at 384 would give 2.0; halfway up the
    // ramp the value is 1.0.
    AdvanceContext jump = test::VoiceTestSong::TickContext(192, false);
    jump.BarChanged = true;
    jump.PastLoopPoint = true;
    jump.PlayerTick = 800;
    voice.state->Advance(jump);
    EXPECT_FLOAT_EQ(voice.state->AutomationTrackStates()[0]->Value(), 1.0f);
}

TEST_F(AutomationTrackStateTest, AnEditRebuildsTheStateAtThePlayPosition)
{
    // Both vertices begin at 1.0, so only the edit of the second one can lift the value at tick
    // 192 to 1 + (2 - 1) * 0.5 = 1.5.
    Place({{0, 1.0f}, {384, 1.0f}}, 0, 2);
    Start();
    ValuesOverTicks(0, 100);
    static_cast<AutomationPattern*>(volume->PatternInstances()[0].Pattern)->SetVertexValue(1, 2.0f);
    volume->IncrementPlayerVersion();
    voice.state->CheckForUserModifications(test::VoiceTestSong::TickContext(100, false));
    voice.state->Advance(test::VoiceTestSong::TickContext(192, false));
    EXPECT_FLOAT_EQ(voice.state->AutomationTrackStates()[0]->Value(), 1.5f);
}

// The master's tempo track: 120 BPM, then 60 from bar 2, stepped.
struct TempoTrackTest : ::testing::Test {
    test::VoiceTestSong voice;
    // Has to stay below voice, since members are initialised in order of declaration and this one
    // reads voice.song.
    MasterChannel* master = voice.song.GetMasterChannel();

    void SetUp() override
    {
        voice.song.SetLengthInBars(4);
        master->SetBpm(120.0f);
        AutomationTrack* tempo = master->CreateAutomationTrack(*master, *master->Parameters().Find(MasterChannelParameters::Bpm));
        tempo->SetInterpolate(false);
        AutomationPattern* pattern = tempo->CreateAutomationPattern();
        pattern->AddVertex(0, 120.0f);
        pattern->AddVertex(2 * 384, 60.0f);
        tempo->CreatePatternInstance(pattern, 0, 4);
    }
};

TEST_F(TempoTrackTest, ASongStartedAtTick960PlaysAtTheTempoThere)
{
    voice.player.BeginPlaySong(&voice.song);
    EXPECT_FLOAT_EQ(voice.player.GetMasterChannelState()->Bpm(), 120.0f);
    // Tick 960 is the middle of bar 2, counted from 0, and so past the vertex at 768. No frame is
    // played before the checks, so the seek itself has to update both the tempo and the sub-tick
    // increment.
    voice.player.SeekTo(960);
    EXPECT_FLOAT_EQ(voice.player.GetMasterChannelState()->Bpm(), 60.0f);
    EXPECT_EQ(voice.player.SubTickInc(), SubTickIncrementForBpm(60.0));
}

TEST_F(TempoTrackTest, PlaybackFollowsTheTempoTrack)
{
    voice.player.BeginPlaySong(&voice.song);
    // 2 bars at 120 BPM last 4 s, 6000 audio frames.
    int32_t frames = 0;
    // The frame limit ends the loop if the song never reaches the tick, so a stalled clock shows
    // up as a failed check and not as a hang.
    while (voice.player.SongTick() < 2 * 384 && frames < 100000) {
        voice.player.PlaySongAudioFrame();
        ++frames;
    }
    EXPECT_NEAR(frames, 6000, 2);
    voice.player.PlaySongAudioFrame();
    EXPECT_FLOAT_EQ(voice.player.GetMasterChannelState()->Bpm(), 60.0f);
}

} // namespace
} // namespace ostra
