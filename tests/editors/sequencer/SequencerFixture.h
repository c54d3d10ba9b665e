#pragma once
// The real application controller on a fake window with the sequencer in
// its pane, editing a song the fixture builds: a lead and a bass
// instrument channel (the lead with a second track), an effect channel and
// the master, sixteen bars of 4/4 with a few instances.
#include <memory>
#include <vector>

#include "app/ControllerFixture.h"
#include "app/panes/PaneFactories.h"
#include "editors/sequencer/Sequencer.h"
#include "editors/sequencer/SequencerTrackList.h"
#include "editors/sequencer/SequencerTrackPanel.h"
#include "editors/sequencer/SequencerViewport.h"
#include "model/instruments/GeneratorType.h"
#include "model/instruments/Instrument.h"
#include "model/project/Project.h"
#include "model/project/ProjectHashBuffer.h"
#include "model/project/ProjectSaveBuffer.h"
#include "model/project/UndoRedoManager.h"
#include "model/song/Channel.h"
#include "model/song/ChannelType.h"
#include "model/song/InstrumentChannel.h"
#include "model/song/Song.h"
#include "model/song/Track.h"

namespace ostra::testing {

// Registered before the root container makes its panes.
struct SequencerPaneRegistration {
    SequencerPaneRegistration()
    {
        Panes().sequencer = [](const ControlContext& ctx) { return std::make_unique<Sequencer>(ctx); };
    }
    ~SequencerPaneRegistration() { Panes().sequencer = {}; }
};

class SequencerTest : public SequencerPaneRegistration, public ControllerTest {
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        Start();
        seq = dynamic_cast<Sequencer*>(&app->Sequencer());
        ASSERT_NE(seq, nullptr);
        project = app->Project();
        song = project->Songs().front().get();
        BuildSong();
        seq->StartEditSong(song);
        app->UndoRedoManager()->Clear();
    }

    void BuildSong()
    {
        song->SetLengthInBars(16);
        Instrument* instrument = project->CreateInstrument("Square");
        lead = song->CreateChannel(ChannelType::Instrument, "Lead", instrument)->AsInstrument();
        bass = song->CreateChannel(ChannelType::Instrument, "Bass", instrument)->AsInstrument();
        effects = song->CreateChannel(ChannelType::EffectChain, "Echo");
        lead->CreatePianoRollTrack();
        Track& leadTrack = *lead->Tracks()[0];
        Pattern* verse = leadTrack.CreatePattern();
        leadTrack.CreatePatternInstance(verse, 0, 2);
        leadTrack.CreatePatternInstance(verse, 4, 1);
        leadTrack.CreatePatternInstance(leadTrack.CreatePattern(), 6, 3);
        Track& bassTrack = *bass->Tracks()[0];
        bassTrack.CreatePatternInstance(bassTrack.CreatePattern(), 1, 4);
    }

    // The bytes of every song and instrument: what an edit changes and its
    // undo gives back (the project's id counter only ever counts up).
    std::vector<uint8_t> ProjectBytes() const
    {
        ProjectSaveBuffer buffer(project, ProjectBufferFlags::None);
        SerializeContent(buffer);
        return buffer.GetBuffer();
    }
    int32_t ProjectHash() const
    {
        ProjectHashBuffer buffer;
        SerializeContent(buffer);
        return buffer.Hash();
    }
    void SerializeContent(ProjectBuffer& buffer) const
    {
        for (const auto& s : project->Songs())
            s->Serialize(buffer);
        for (const auto& i : project->Instruments())
            i->Serialize(buffer);
    }
    std::vector<uint8_t> ViewBytes(bool restoreView = true) const
    {
        ProjectSaveBuffer buffer(project, ProjectBufferFlags::None);
        seq->Serialize(buffer, restoreView);
        return buffer.GetBuffer();
    }
    int32_t Steps() const { return app->UndoRedoManager()->StepCount(); }
    // (bar, length) of each instance of a track.
    static std::vector<std::pair<int32_t, int32_t>> InstanceLayout(const Track& track)
    {
        std::vector<std::pair<int32_t, int32_t>> bars;
        for (const PatternInstance& instance : track.PatternInstances())
            bars.emplace_back(instance.Bar, instance.Len);
        return bars;
    }
    // The step just made: undo gives back the songs hashed before it, redo
    // those after it.
    void ExpectUndoAndRedoGiveBack(int32_t hashBefore)
    {
        const int32_t hashAfter = ProjectHash();
        EXPECT_NE(hashAfter, hashBefore);
        app->UndoRedoManager()->Undo();
        EXPECT_EQ(ProjectHash(), hashBefore);
        app->UndoRedoManager()->Redo();
        EXPECT_EQ(ProjectHash(), hashAfter);
        Refresh();
    }
    // After undo or redo the pointers of the model are new.
    void Refresh()
    {
        song = project->Songs().front().get();
        lead = song->FindChannel("Lead") ? song->FindChannel("Lead")->AsInstrument() : nullptr;
        bass = song->FindChannel("Bass") ? song->FindChannel("Bass")->AsInstrument() : nullptr;
        effects = song->FindChannel("Echo");
    }

    Sequencer* seq = nullptr;
    Project* project = nullptr;
    Song* song = nullptr;
    InstrumentChannel* lead = nullptr;
    InstrumentChannel* bass = nullptr;
    Channel* effects = nullptr;
};

} // namespace ostra::testing
