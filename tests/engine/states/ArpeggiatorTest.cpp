// The arpeggiator played by the real clock: the order of its steps for
// each sequence and start, its rate in quarter notes or in model updates,
// notes joining a running arpeggio, the release and the legato hand-over,
// and that it plays on one voice.
#include <gtest/gtest.h>

#include <vector>

#include "engine/states/Arpeggiator.h"
#include "model/song/InstrumentChannel.h"
#include "model/song/MasterChannel.h"
#include "support/VoiceTestSong.h"

namespace ostra {
namespace {

struct StepSeen {
    int32_t tick;
    int32_t update;
    int32_t value;
};

struct ArpeggiatorTest : ::testing::Test {
    test::VoiceTestSong voice;

    void SetUp() override
    {
        voice.song.SetLengthInBars(4);
        voice.song.GetMasterChannel()->SetBpm(120.0f);
        voice.SquareEnvelope(1.0f, 0.05f);
        voice.channel->SetArpeggioUnits(0);
        voice.channel->SetArpeggioFrequencyQuarterNotes(Rational(1, 4));
    }

    void Chord(std::initializer_list<int32_t> values, int32_t tick, int32_t duration, bool noAttack = false)
    {
        for (int32_t value : values) {
            Note* note = voice.AddNote(value, tick, duration);
            note->SetArpeggio(true);
            note->SetNoAttack(noAttack);
        }
    }

    Arpeggiator& Arp() { return *voice.state->PianoRollTrackStates()[0]->Arpeggiator(); }

    // Plays until `endTick` and notes each change of the sounding value
    // (a value of -1 when the arpeggio's voice falls silent).
    std::vector<StepSeen> Play(int32_t endTick)
    {
        voice.player.BeginPlaySong(&voice.song);
        voice.state = dynamic_cast<InstrumentChannelState*>(voice.player.FindChannelState(voice.channel));
        std::vector<StepSeen> steps;
        int32_t last = -2;
        size_t mostVoices = 0;
        while (voice.player.SongTick() < endTick && voice.player.PlaySongAudioFrame()) {
            const VoiceState* sounding = Arp().Voice();
            const int32_t value = sounding && sounding->Note() ? sounding->Note()->Value() : -1;
            if (value != last)
                steps.push_back({voice.player.SongTick(), voice.player.FrameNumberProjectRate(), value});
            last = value;
            mostVoices = std::max(mostVoices, voice.state->ActiveVoices().size());
        }
        EXPECT_LE(mostVoices, 1u);
        return steps;
    }

    static std::vector<int32_t> Values(const std::vector<StepSeen>& steps)
    {
        std::vector<int32_t> values;
        for (const StepSeen& step : steps)
            values.push_back(step.value);
        return values;
    }
};

TEST_F(ArpeggiatorTest, SequencesAndStartsChooseTheOrderOfTheSteps)
{
    struct Case {
        int32_t sequence;
        int32_t start;
        std::vector<int32_t> expected;
    };
    const Case cases[] = {
        {0, 0, {60, 64, 67, 60, 64, 67}},
        {1, 0, {60, 67, 64, 60, 67, 64}},
        {2, 0, {60, 64, 67, 64, 60, 64}},
        // Down and up from the first note: the direction flips at once.
        {3, 0, {60, 64, 67, 64, 60, 64}},
        {0, -1, {67, 60, 64, 67, 60, 64}},
        {0, 5, {60, 64, 67, 60, 64, 67}},
        {0, 1, {64, 67, 60, 64, 67, 60}},
    };
    Chord({60, 64, 67}, 0, 384);
    for (const Case& c : cases) {
        voice.channel->SetArpeggioSequence(c.sequence);
        voice.channel->SetArpeggioSequenceStart(c.start);
        const std::vector<StepSeen> steps = Play(5 * 24 + 1);
        EXPECT_EQ(Values(steps), c.expected) << "sequence " << c.sequence << " start " << c.start;
    }
}

TEST_F(ArpeggiatorTest, AQuarterOfAQuarterNoteAt120BpmStepsEvery24Ticks)
{
    Chord({60, 64, 67}, 0, 384);
    const std::vector<StepSeen> steps = Play(300);
    ASSERT_GE(steps.size(), 10u);
    for (size_t i = 0; i < steps.size(); ++i)
        EXPECT_NEAR(steps[i].tick, int32_t(24 * i), 1) << "step " << i;
}

TEST_F(ArpeggiatorTest, ARateInModelUpdatesStepsEveryThirdUpdateAt60Hz)
{
    voice.project.SetUpdateFrequencyHz(60);
    voice.channel->SetArpeggioUnits(1);
    voice.channel->SetArpeggioFrequencyProjectRate(3);
    Chord({60, 64, 67}, 0, 384);
    const std::vector<StepSeen> steps = Play(300);
    ASSERT_GE(steps.size(), 6u);
    for (size_t i = 2; i < steps.size(); ++i)
        EXPECT_EQ(steps[i].update - steps[i - 1].update, 3) << "step " << i;
}

TEST_F(ArpeggiatorTest, ALaterNoteJoinsTheRunningArpeggioInValueOrder)
{
    Chord({60, 67}, 0, 384);
    Chord({64}, 30, 354);
    const std::vector<StepSeen> steps = Play(8 * 24 - 2);
    // C, G, then E joins between them at tick 30. The step at 48 lands on
    // G again, which sounds already: no change until C at 72.
    EXPECT_EQ(Values(steps), (std::vector<int32_t>{60, 67, 60, 64, 67, 60, 64}));
    ASSERT_EQ(steps.size(), 7u);
    EXPECT_NEAR(steps[2].tick, 72, 1);
}

TEST_F(ArpeggiatorTest, HeldNotesEndingReleaseTheVoiceAndNewNotesStartAgain)
{
    Chord({60, 64}, 0, 96);
    Chord({72, 76}, 96, 96);
    const std::vector<StepSeen> steps = Play(150);
    ASSERT_GE(steps.size(), 4u);
    // A new arpeggio from the first of the new notes, at their tick.
    const auto restart = std::find_if(steps.begin(), steps.end(), [](const StepSeen& s) { return s.value == 72; });
    ASSERT_NE(restart, steps.end());
    EXPECT_EQ(restart->tick, 96);
    EXPECT_FALSE(Arp().Voice()->IsReleased());
}

TEST_F(ArpeggiatorTest, LegatoNotesTakeOverWithoutARelease)
{
    Chord({60, 64}, 0, 96);
    Chord({72, 76}, 96, 96, true);
    Play(97);
    EXPECT_EQ(Arp().State(), ArpeggiatorState::ArpeggiatingActiveNotes);
    EXPECT_FALSE(Arp().Voice()->IsReleased());
    const std::vector<ArpeggioNote>* list = Arp().GetStateNoteList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ((*list)[0].Note->Value(), 72);
}

TEST_F(ArpeggiatorTest, AfterTheLastNoteTheVoiceReleasesAndTheArpeggiatorStops)
{
    Chord({60, 64, 67}, 0, 96);
    Play(100);
    EXPECT_EQ(Arp().State(), ArpeggiatorState::ArpeggiatingReleasedNotes);
    ASSERT_NE(Arp().Voice(), nullptr);
    EXPECT_TRUE(Arp().Voice()->IsReleased());
    Play(0);
    // A release of 0.05 s is over well within a bar.
    voice.player.BeginPlaySong(&voice.song);
    voice.state = dynamic_cast<InstrumentChannelState*>(voice.player.FindChannelState(voice.channel));
    while (voice.player.SongTick() < 200 && voice.player.PlaySongAudioFrame()) {
    }
    EXPECT_EQ(Arp().State(), ArpeggiatorState::Off);
    EXPECT_EQ(Arp().Voice(), nullptr);
    EXPECT_TRUE(voice.state->ActiveVoices().empty());
}

TEST_F(ArpeggiatorTest, ChannelsWithGeneratorGroupsPlayArpeggioNotesAsChords)
{
    voice.instrument->CreateGenerator(GeneratorType::Square)->SetGroup(1);
    Chord({60, 64, 67}, 0, 96);
    voice.player.BeginPlaySong(&voice.song);
    voice.state = dynamic_cast<InstrumentChannelState*>(voice.player.FindChannelState(voice.channel));
    voice.player.PlaySongAudioFrame();
    EXPECT_EQ(voice.state->ActiveVoices().size(), 3u);
    EXPECT_EQ(Arp().State(), ArpeggiatorState::Off);
}

} // namespace
} // namespace ostra
