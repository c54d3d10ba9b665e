// Which editor each request opens, what the first song shows after a load,
// and what the sequencer does when its song goes.
#include <gtest/gtest.h>

#include "app/ControllerFixture.h"
#include "app/standins/EditorStandIns.h"
#include "app/standins/SequencerStandIn.h"
#include "controls/window/ControlWindow.h"
#include "engine/players/InstrumentPlayer.h"
#include "model/envelopes/AdsrEnvelope.h"
#include "model/envelopes/CurveEnvelope.h"
#include "model/envelopes/SequenceEnvelope.h"
#include "model/instruments/Instrument.h"
#include "model/project/Project.h"
#include "model/song/AutomationTrack.h"
#include "model/song/ChannelType.h"
#include "model/song/InstrumentChannel.h"
#include "model/song/PianoRollTrack.h"
#include "model/song/Song.h"

namespace ostra::testing {
namespace {

class EditorRoutingTest : public ControllerTest {
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        Start();
        song = app->Project()->Songs()[0].get();
    }

    InstrumentChannel* AddInstrumentChannel(const std::string& name)
    {
        Instrument* instrument = app->Project()->CreateInstrument(name);
        return static_cast<InstrumentChannel*>(song->CreateChannel(ChannelType::Instrument, name, instrument));
    }

    PianoRollTrack* FirstPianoRollTrack(Channel* channel)
    {
        for (const auto& track : channel->Tracks())
            if (track->AsPianoRoll())
                return track->AsPianoRoll();
        return nullptr;
    }

    std::string Lower() const
    {
        EditorScrollContainer* editor = scene.root.LowerEditor();
        return editor ? std::string(editor->ClassName()) : "none";
    }

    std::string Focus() const
    {
        auto* editor = dynamic_cast<EditorScrollContainer*>(scene.window.KeyboardFocusContainer());
        return editor ? std::string(editor->ClassName()) : "none";
    }

    template <typename StandIn>
    std::string LastCall(EditorScrollContainer& pane) const
    {
        auto& standIn = dynamic_cast<StandIn&>(pane);
        return standIn.Calls().empty() ? "" : standIn.Calls().back();
    }

    Song* song = nullptr;
};

TEST_F(EditorRoutingTest, AFirstSongWithoutAnInstrumentChannelOpensWithTheLowerPaneClosed)
{
    EXPECT_EQ(app->Sequencer().Song(), song);
    EXPECT_EQ(Lower(), "none");
    EXPECT_EQ(Focus(), "Sequencer") << "the upper pane keeps the keys";
    EXPECT_EQ(dynamic_cast<ProjectExplorerStandIn&>(scene.root.ProjectExplorer()).Page(), "project");
}

TEST_F(EditorRoutingTest, TheFirstSongOpensTheFirstPianoRollTrackOfItsFirstInstrumentChannel)
{
    InstrumentChannel* lead = AddInstrumentChannel("Lead");
    AddInstrumentChannel("Bass");
    ASSERT_NE(FirstPianoRollTrack(lead), nullptr);
    app->StartEditingFirstSong();

    EXPECT_EQ(app->Sequencer().SelectedChannel(), lead);
    EXPECT_EQ(Lower(), "PianoRoll");
    EXPECT_EQ(Focus(), "PianoRoll");
    auto& roll = dynamic_cast<PianoRollStandIn&>(scene.root.PianoRoll());
    EXPECT_EQ(roll.Caption(), "PianoRoll: " + FirstPianoRollTrack(lead)->LocalizedName() + ", bar 0");
    EXPECT_EQ(roll.EditedId(), FirstPianoRollTrack(lead)->Id());
}

TEST_F(EditorRoutingTest, EachRequestOpensItsEditorGivesItTheKeysAndHandsItTheObject)
{
    InstrumentChannel* lead = AddInstrumentChannel("Lead");
    PianoRollTrack* roll = FirstPianoRollTrack(lead);
    AdsrEnvelope adsr;
    CurveEnvelope curve;
    SequenceEnvelope sequence;
    const struct {
        std::function<void()> request;
        const char* editor;
        std::function<std::string()> call;
    } cases[] = {
        {[&] { app->StartEditPianoRollTrack(roll, 3, 7); }, "PianoRoll",
         [&] { return LastCall<PianoRollStandIn>(scene.root.PianoRoll()); }},
        {[&] { app->StartEditTrack(roll, 2); }, "PianoRoll",
         [&] { return LastCall<PianoRollStandIn>(scene.root.PianoRoll()); }},
        {[&] { app->StartEditAutomationTrack(nullptr, 4); }, "AutomationEditor",
         [&] { return LastCall<AutomationEditorStandIn>(scene.root.AutomationEditor()); }},
        {[&] { app->StartEditEnvelope(&adsr); }, "AdsrEnvelopeEditor",
         [&] { return LastCall<AdsrEnvelopeEditorStandIn>(scene.root.AdsrEnvelopeEditor()); }},
        {[&] { app->StartEditEnvelope(&curve); }, "CurveEnvelopeEditor",
         [&] { return LastCall<CurveEnvelopeEditorStandIn>(scene.root.CurveEnvelopeEditor()); }},
        {[&] { app->StartEditEnvelope(&sequence); }, "SequenceEnvelopeEditor",
         [&] { return LastCall<SequenceEnvelopeEditorStandIn>(scene.root.SequenceEnvelopeEditor()); }},
        {[&] { app->StartEditSample(nullptr); }, "SampleEditor",
         [&] { return LastCall<SampleEditorStandIn>(scene.root.SampleEditor()); }},
        {[&] { app->StartEditSampleMap(nullptr); }, "SampleMapEditor",
         [&] { return LastCall<SampleMapEditorStandIn>(scene.root.SampleMapEditor()); }},
        {[&] { app->StartEditWaveTableSet(nullptr); }, "WaveTableSetEditor",
         [&] { return LastCall<WaveTableSetEditorStandIn>(scene.root.WaveTableSetEditor()); }},
    };
    const std::string rollName = roll->LocalizedName();
    const std::vector<std::string> calls = {
        "StartEditTrack(" + rollName + ", bar 3, note parameter 7)",
        "StartEditTrack(" + rollName + ", bar 2)",
        "StartEditTrack(nothing)",
        "StartEditEnvelope(envelope " + std::to_string(adsr.Id()) + ")",
        "StartEditEnvelope(envelope " + std::to_string(curve.Id()) + ")",
        "StartEditEnvelope(envelope " + std::to_string(sequence.Id()) + ")",
        "StartEditSample(nothing)",
        "StartEditSampleMap(nothing)",
        "StartEditWaveTableSet(nothing)",
    };
    for (size_t i = 0; i < std::size(cases); i++) {
        cases[i].request();
        EXPECT_EQ(Lower(), cases[i].editor) << i;
        EXPECT_EQ(Focus(), cases[i].editor) << i;
        EXPECT_EQ(cases[i].call(), calls[i]) << i;
        EXPECT_EQ(scene.root.SplitH().Controls().size(), 2u) << "the sequencer and one editor";
        EXPECT_EQ(scene.root.SplitH().Controls()[0], &scene.root.Sequencer());
    }
}

TEST_F(EditorRoutingTest, NoEnvelopeChangesNothingAndStopEditingClosesTheLowerPane)
{
    app->StartEditSample(nullptr);
    app->StartEditEnvelope(nullptr);
    EXPECT_EQ(Lower(), "SampleEditor");
    app->CloseEditor(&scene.root.PianoRoll(), true);
    EXPECT_EQ(Lower(), "none") << "whatever is open closes";
    EXPECT_EQ(Focus(), "none");
}

TEST_F(EditorRoutingTest, OpeningTheEditorAlreadyShownChangesNothing)
{
    app->StartEditSample(nullptr);
    Control* before = scene.root.SplitH().Controls()[1];
    scene.root.OpenEditor(&scene.root.SampleEditor(), false);
    EXPECT_EQ(scene.root.SplitH().Controls()[1], before);
    EXPECT_EQ(scene.root.SplitH().Controls().size(), 2u);
}

TEST_F(EditorRoutingTest, TheSequencerEditsTheFirstOtherSongWhenItsSongIsDeleted)
{
    Song* second = app->Project()->CreateSong();
    ASSERT_NE(second, nullptr);
    app->Sequencer().StartEditSong(second);
    app->ObjectDeleted.Raise(second);
    EXPECT_EQ(app->Sequencer().Song(), song);
    app->ObjectDeleted.Raise(app->Project());
    EXPECT_EQ(app->Sequencer().Song(), song) << "other objects leave it alone";
}

TEST_F(EditorRoutingTest, AnotherSelectedSongRewindsAndGetsAnInstrumentPlayerOfItsOwn)
{
    Song* second = app->Project()->CreateSong();
    app->SeekSong(480);
    ASSERT_EQ(app->SongPlayerDisplayPositionTick(), 480);
    app->SelectedSongChanged.Raise(second);
    ASSERT_NE(app->InstrumentPlayer(), nullptr);
    EXPECT_EQ(app->InstrumentPlayer()->Song(), second);
    EXPECT_EQ(app->SongPlayerDisplayPositionTick(), 0) << "another song starts from its beginning";
}

} // namespace
} // namespace ostra::testing
