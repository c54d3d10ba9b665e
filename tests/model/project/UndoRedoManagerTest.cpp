/*
 * Drives the undo manager against a real project and a fake application state. An edit sits
 * between BeginTransaction, which names the scopes to keep, and EndTransaction; Undo and Redo then
 * put the kept state back. Capture condenses the project, the palette position and the application
 * state into one comparable value, so a test can demand that a restore is exact. A table of edits
 * covers the different scopes, and the remaining tests cover events, dropped steps, open steps,
 * the saved position and misuse.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "model/envelopes/AdsrEnvelope.h"
#include "model/base/Blob.h"
#include "model/song/Channel.h"
#include "model/song/ChannelType.h"
#include "model/project/IAppStateSerializer.h"
#include "model/instruments/Instrument.h"
#include "model/base/Palette.h"
#include "model/samples/PcmFloatSampleData.h"
#include "model/project/Project.h"
#include "model/samples/Sample.h"
#include "model/project/ProjectBuffer.h"
#include "model/project/ProjectHashBuffer.h"
#include "model/project/ProjectSaveBuffer.h"
#include "model/song/Song.h"
#include "model/project/UndoRedoManager.h"
#include "model/song/PianoRollPattern.h"
#include "model/song/Track.h"
#include "model/song/Note.h"
#include "support/ModelTestKinds.h"

namespace ostra {
namespace {

// Stands in for the application: the shown editor in the optional section,
// then view state, including sample data that an editor holds as a blob.
class FakeAppState : public IAppStateSerializer {
public:
    int32_t shownEditor = 1;
    int32_t scroll = 0;
    // The blob is const and shared, so an edit replaces the pointer and a stored step can go on
    // holding the old blob.
    std::shared_ptr<const Blob> sampleData = std::make_shared<Blob>(std::vector<int16_t>{1, 2, 3});

    void Serialize(ProjectBuffer& buffer, bool serializeFullAppState) override
    {
        // The shown editor travels only with the full state. A restore inside an open step leaves
        // it out, so an editor switched during a drag stays shown, as DragOfManyRestoresIsOneStep
        // checks.
        if (buffer.BeginOptionalSection(serializeFullAppState)) {
            buffer.Serialize(shownEditor);
            buffer.EndOptionalSection();
        }
        buffer.Serialize(scroll);
        buffer.Serialize(sampleData);
    }
};

// Everything an undo step may change: the whole project as stored, its hash,
// the palette cursor and the application's state.
struct State {
    std::vector<uint8_t> bytes;
    int32_t hash = 0;
    int32_t paletteIndex = 0;
    int32_t shownEditor = 0;
    int32_t scroll = 0;
    // Compared by address: an undo has to bring back the same blob, and an equal copy would not
    // pass.
    const Blob* sampleData = nullptr;

    // Being defaulted, it compares each field, so a field added to State takes part without
    // further work.
    bool operator==(const State&) const = default;
};

// GoogleTest finds this overload by argument-dependent lookup when a comparison fails. It prints
// the size of the bytes, since their full content would bury the fields that help.
void PrintTo(const State& state, std::ostream* out)
{
    *out << "{" << state.bytes.size() << " bytes, hash " << state.hash << ", palette " << state.paletteIndex
         << ", editor " << state.shownEditor << ", scroll " << state.scroll << ", blob " << state.sampleData << "}";
}

State Capture(Project& project, const FakeAppState& app)
{
    // The undo form includes the mute and leaves out the id counter, so a capture after an undo
    // can equal the one before an edit that used up ids.
    ProjectSaveBuffer save(&project, ProjectBufferFlags::UndoRedo);
    project.Serialize(save);
    // Undo leaves the id counter where it is (ids are never handed out
    // twice), so the hash covers everything but the counter.
    ProjectHashBuffer hash;
    // The parts are hashed one by one because hashing the project as a whole would include its
    // counter.
    project.SerializeParameterValues(hash);
    for (const auto& sample : project.Samples())
        sample->Serialize(hash);
    for (const auto& instrument : project.Instruments())
        instrument->Serialize(hash);
    for (const auto& song : project.Songs())
        song->Serialize(hash);
    project.AudioExportSettings().Serialize(hash);
    project.MidiExportSettings().Serialize(hash);
    // The palette position is static and lies outside the project's bytes, so it is read
    // separately to catch an undo that leaves it advanced.
    return {save.GetBuffer(), hash.Hash(),    Palette::RotationIndex(),
            app.shownEditor,  app.scroll,     app.sampleData.get()};
}

// Member order matters: the manager takes the addresses of the project and the state declared
// before it, and the channels need the song. The two channels are created outside any step, so
// each test starts with an empty history.
class UndoRedoManagerTest : public ::testing::Test {
protected:
    Project project{true};
    FakeAppState app;
    UndoRedoManager undo{&project, &app};
    Song& song = *project.Songs()[0];
    Channel* lead = song.CreateChannel(ChannelType::Instrument, "Lead");
    Channel* bass = song.CreateChannel(ChannelType::Instrument, "Bass");

    // Dereferences the lookup result directly, so the id must belong to an existing channel.
    Channel& FindChannel(int32_t id) { return *project.FindChannel(id); }
};

// One row of the table. The scopes are a function, not a list, so ids are looked up when the row
// runs, after earlier rows have changed the model.
struct EditCase {
    const char* name;
    std::function<TransactionScopeList(UndoRedoManagerTest&)> scopes;
    std::function<void(UndoRedoManagerTest&)> change;
};

// The table's lambdas receive the base fixture, whose members are protected, so this class offers
// public accessors for them. Objects that a restore may replace are looked up again by id on each
// call.
class UndoTableTest : public UndoRedoManagerTest {
public:
    Project& Model() { return project; }
    FakeAppState& App() { return app; }
    Song& FirstSong() { return song; }
    // Ids, not pointers: an undo restore recreates the channels.
    int32_t LeadId() const { return leadId; }
    int32_t BassId() const { return bassId; }
    Channel& ChannelById(int32_t id) { return FindChannel(id); }
    Sample& SampleWithData() { return *project.FindSample(sampleId); }
    Track& LeadTrack() { return *project.FindTrack(trackId); }
    PianoRollPattern& Riff() { return *static_cast<PianoRollPattern*>(project.FindPattern(patternId)); }
    Envelope& SawEnvelope() { return *project.FindEnvelope(envelopeId); }
    testing_support::TestTableGenerator& TableGenerator()
    {
        return *static_cast<testing_support::TestTableGenerator*>(project.FindGenerator(tableGeneratorId));
    }

protected:
    void SetUp() override
    {
        // Four values, so that the row "sample data replaced" can swap in four others and leave
        // the length unchanged.
        auto data = std::make_unique<PcmFloatSampleData>(true, 48000, std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f},
                                                         std::nullopt);
        sampleId = project.CreateSample("Kick", std::move(data), "kick.wav", "/samples/kick.wav")->Id();
        leadId = lead->Id();
        bassId = bass->Id();

        // A riff placed twice, an instrument with a saw and a generator that
        // owns a sample map and wave tables, and an effect on the lead.
        Track& track = *lead->Tracks()[0];
        trackId = track.Id();
        auto& riff = *static_cast<PianoRollPattern*>(track.CreatePattern());
        patternId = riff.Id();
        riff.CreateNote(60, 0, 96);
        riff.CreateNote(64, 96, 48);
        // Two placements of one pattern let the row "pattern made unique" repoint the second while
        // the first keeps the original.
        track.CreatePatternInstance(&riff, 0, 1);
        track.CreatePatternInstance(&riff, 1, 1);
        Instrument& keys = *project.CreateInstrument("Keys");
        // Uses at, which throws if the saw generator has no envelope, so a broken setup fails here
        // and not inside a table row.
        envelopeId = keys.CreateGenerator(GeneratorType::Saw)->Envelopes().at(0)->Id();
        tableGeneratorId = keys.CreateGenerator(testing_support::TestTableGenerator::Kind)->Id();
        lead->CreateEffect(testing_support::TestEffect::Kind);
    }

    // As a member it is constructed before SetUp runs, and SetUp creates a generator and an effect
    // of these test kinds.
    testing_support::KindsRegistration kinds;
    // Minus one stands for no object; SetUp fills in each of these ids.
    int32_t trackId = -1;
    int32_t patternId = -1;
    int32_t envelopeId = -1;
    int32_t tableGeneratorId = -1;
    int32_t sampleId = -1;
    int32_t leadId = -1;
    int32_t bassId = -1;
};

// Shortens the cast in the table. It is valid only for tests that run on UndoTableTest, since
// static_cast checks nothing at run time.
UndoTableTest& Table(UndoRedoManagerTest& test)
{
    return static_cast<UndoTableTest&>(test);
}

// The rows share one project and run in order, each ending with its change redone, so later rows
// start from the results of earlier ones. A new row must not assume the state that SetUp left
// behind.
TEST_F(UndoTableTest, EveryEditUndoesAndRedoesExactly)
{
    using T = UndoRedoManagerTest;
    const EditCase cases[] = {
        {"channel added",
         [](T& t) { return TransactionScopeList{{TransactionScope::Song, static_cast<UndoTableTest&>(t).FirstSong().Id()}}; },
         [](T& t) { static_cast<UndoTableTest&>(t).FirstSong().CreateChannel(ChannelType::Sample, "Drums"); }},
        {"channel renamed and muted",
         [](T& t) { return TransactionScopeList{{TransactionScope::Channel, static_cast<UndoTableTest&>(t).LeadId()}}; },
         [](T& t) {
             auto& u = static_cast<UndoTableTest&>(t);
             u.ChannelById(u.LeadId()).SetName("Melody");
             // The mute is not part of a file, so this row also depends on steps being stored in
             // the undo form.
             u.ChannelById(u.LeadId()).SetMuted(true);
         }},
        {"two channels in one step",
         [](T& t) {
             auto& u = static_cast<UndoTableTest&>(t);
             // The change touches both channels, so both are named as scopes and must come back
             // together in one step.
             return TransactionScopeList{{TransactionScope::Channel, u.LeadId()}, {TransactionScope::Channel, u.BassId()}};
         },
         [](T& t) {
             auto& u = static_cast<UndoTableTest&>(t);
             // Makes one restored channel refer to the other by id, so the link has to survive the
             // restore of both.
             u.ChannelById(u.LeadId()).SetEffectSendChannelId(u.BassId());
             u.ChannelById(u.BassId()).SetName("Low");
         }},
        {"song bar layout",
         [](T& t) { return TransactionScopeList{{TransactionScope::Song, static_cast<UndoTableTest&>(t).FirstSong().Id()}}; },
         [](T& t) {
             auto& song = static_cast<UndoTableTest&>(t).FirstSong();
             song.SetLengthInBars(40);
             song.SetBarCustomTimeSignature(3, TimeSignature(7, 8));
         }},
        {"project parameters",
         [](T&) { return TransactionScopeList{{TransactionScope::ParameterController, Project::ProjectId}}; },
         [](T& t) {
             auto& project = static_cast<UndoTableTest&>(t).Model();
             project.SetName("Renamed");
             // 60 lies inside the accepted range of 50 to 1500, so it is stored as given and
             // differs from the default of 1500.
             project.SetUpdateFrequencyHz(60);
         }},
        {"instrument added",
         [](T&) { return TransactionScopeList{{TransactionScope::Project, -1}}; },
         [](T& t) { static_cast<UndoTableTest&>(t).Model().CreateInstrument("Organ"); }},
        {"song added",
         [](T&) { return TransactionScopeList{{TransactionScope::Project, -1}}; },
         [](T& t) { static_cast<UndoTableTest&>(t).Model().CreateSong("Chorus"); }},
        {"export settings",
         [](T&) { return TransactionScopeList{{TransactionScope::Project, -1}}; },
         [](T& t) {
             auto& u = static_cast<UndoTableTest&>(t);
             u.Model().AudioExportSettings().SetDuration(300);
             // Adds to a list besides changing a plain value, so its length has to be restored as
             // well.
             u.Model().AudioExportSettings().DisabledChannels().push_back(u.BassId());
         }},
        {"sample data changed",
         [](T&) { return TransactionScopeList{{TransactionScope::Application, -1}}; },
         [](T& t) {
             static_cast<UndoTableTest&>(t).App().sampleData =
                 std::make_shared<Blob>(std::vector<int16_t>{4, 5, 6, 7});
         }},
        {"sample data replaced",
         [](T& t) {
             auto& u = static_cast<UndoTableTest&>(t);
             return TransactionScopeList{{TransactionScope::Sample, u.SampleWithData().Id()}};
         },
         [](T& t) {
             // Same length, other values: only the blob differs.
             Sample& sample = static_cast<UndoTableTest&>(t).SampleWithData();
             sample.SourceData()->SetFromPcmData({0.5f, -0.5f, 0.25f, -0.25f}, nullptr, 0.0f, -1);
             sample.UpdateTargetData();
         }},
        {"note moved",
         [](T& t) { return TransactionScopeList{{TransactionScope::Pattern, Table(t).Riff().Id()}}; },
         [](T& t) {
             PianoRollPattern& riff = Table(t).Riff();
             riff.Notes()[0]->SetTick(192);
             riff.Notes()[0]->SetValue(67);
             // The note moved from tick 0 to 192, past the one at 96, so the order has to be
             // rebuilt. Sorting comes last because index 0 would mean the other note afterwards.
             riff.SortNotes();
         }},
        {"pattern made unique",
         [](T& t) { return TransactionScopeList{{TransactionScope::Track, Table(t).LeadTrack().Id()}}; },
         [](T& t) {
             Track& track = Table(t).LeadTrack();
             // Only the second placement gets the clone. The new pattern belongs to the same
             // track, so a step on the track alone must be able to add and remove it.
             track.PatternInstances()[1].Pattern = track.PatternInstances()[1].Pattern->Clone(track);
             // The index matches the placement changed above; the pattern was assigned directly,
             // so the track has to be told.
             track.InvalidateCumulativeCache(1);
         }},
        {"envelope changed",
         [](T& t) { return TransactionScopeList{{TransactionScope::Envelope, Table(t).SawEnvelope().Id()}}; },
         [](T& t) { static_cast<AdsrEnvelope&>(Table(t).SawEnvelope()).SetFromPreset(AdsrEnvelopePreset::Pad); }},
        {"effect chain changed",
         [](T& t) { return TransactionScopeList{{TransactionScope::ChannelEffects, Table(t).LeadId()}}; },
         [](T& t) {
             Channel& channel = Table(t).ChannelById(Table(t).LeadId());
             // Changes a value in the existing effect and then adds another, so the undo must
             // restore both the content and the length of the chain.
             static_cast<testing_support::TestEffect&>(*channel.Effects()[0]).gain = 3.0f;
             channel.CreateEffect(testing_support::TestEffect::Kind);
         }},
        {"sample map changed",
         [](T& t) {
             return TransactionScopeList{{TransactionScope::SampleMap, Table(t).TableGenerator().SampleMap()->Id()}};
         },
         [](T& t) { Table(t).TableGenerator().SampleMap()->MapSample(60, &Table(t).SampleWithData()); }},
        {"wave table changed",
         [](T& t) {
             // The scope names one table by its own id, so the step covers less than the whole
             // set, which has a row of its own below.
             const WaveTableSet& set = *Table(t).TableGenerator().WaveTableSet();
             return TransactionScopeList{{TransactionScope::WaveTable, set.Table0()->Id()}};
         },
         [](T& t) { Table(t).TableGenerator().WaveTableSet()->Table0()->Resize(64, 3); }},
        {"wave-table set changed",
         [](T& t) {
             return TransactionScopeList{{TransactionScope::WaveTableSet, Table(t).TableGenerator().WaveTableSet()->Id()}};
         },
         [](T& t) { Table(t).TableGenerator().WaveTableSet()->SetWaveAdvanceRate(7); }},
        {"view state only",
         [](T&) { return TransactionScopeList{{TransactionScope::Application, -1}}; },
         [](T& t) { static_cast<UndoTableTest&>(t).App().scroll = 17; }},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t stepsBefore = undo.StepCount();
        const State before = Capture(project, app);
        // The step has to begin before the change, since the state to return to is kept at this
        // point.
        undo.BeginTransaction(c.scopes(*this), TransactionFlags::StopAudio);
        c.change(*this);
        undo.EndTransaction(true);
        // Stops the test here, because if the step had been dropped, the Undo below would roll
        // back the previous row's step.
        ASSERT_EQ(undo.StepCount(), stepsBefore + 1) << "the step was dropped as useless";
        const State after = Capture(project, app);
        // Proves that Capture notices the change; otherwise the comparisons after the undo would
        // pass without testing anything.
        ASSERT_NE(after, before);

        undo.Undo();
        EXPECT_EQ(Capture(project, app), before);
        undo.Redo();
        EXPECT_EQ(Capture(project, app), after);
        // A second round shows that going back and forth leaves the stored states intact.
        undo.Undo();
        EXPECT_EQ(Capture(project, app), before);
        // Leaves the history at its end for the next row. If the first row stayed undone, the
        // second would discard that step on beginning and end with 1 step instead of the expected
        // 2.
        undo.Redo();
    }
}

// With the useless test on, an unchanged step leaves no trace in the history and is announced as
// aborted, not as ended.
TEST_F(UndoRedoManagerTest, UnchangedStepIsDroppedAndAborted)
{
    std::vector<std::string> events;
    undo.TransactionEnded.Subscribe([&](const TransactionScopeList&, TransactionFlags) { events.push_back("ended"); });
    undo.TransactionAborted.Subscribe(
        [&](const TransactionScopeList& scopes, TransactionFlags flags) {
            events.push_back("aborted " + scopes.at(0).ToString() + " " + std::to_string(uint32_t(flags)));
        });
    undo.Updated.Subscribe([&] { events.push_back("updated"); });

    undo.BeginTransaction(TransactionScope::Channel, lead->Id(), TransactionFlags::RecreateSongPlayer);
    EXPECT_TRUE(undo.HasTransactionInProgress());
    undo.EndTransaction(true);
    EXPECT_FALSE(undo.CanUndo());
    EXPECT_EQ(undo.StepCount(), 0);
    // The 2 is the numeric value of RecreateSongPlayer: the abort passes on the flags the step
    // began with. One update follows.
    EXPECT_EQ(events, (std::vector<std::string>{"aborted Channel " + std::to_string(lead->Id()) + " 2", "updated"}));

    // Without the useless test the same step stays.
    undo.BeginTransaction(TransactionScope::Channel, lead->Id());
    undo.EndTransaction(false);
    EXPECT_TRUE(undo.CanUndo());
}

TEST_F(UndoRedoManagerTest, EventsAroundUndoAndRedo)
{
    std::vector<std::string> events;
    auto record = [&](const char* name) {
        // The name is captured by value because the parameter is gone by the time the returned
        // handler runs; the event list outlives the handlers and is taken by reference.
        return [&events, name](const TransactionScopeList&, TransactionFlags) { events.push_back(name); };
    };
    undo.TransactionBegan.Subscribe(record("began"));
    undo.TransactionEnded.Subscribe(record("ended"));
    const int token = undo.PreUndoRedo.Subscribe(record("pre"));
    undo.PostUndoRedo.Subscribe(record("post"));
    const std::string oldName = lead->Name();
    std::string nameSeenByPre;
    // Reads the model from inside the event, which shows the order: the restore has not happened
    // yet.
    undo.PreUndoRedo.Subscribe(
        [&](const TransactionScopeList&, TransactionFlags) { nameSeenByPre = FindChannel(lead->Id()).Name(); });

    undo.BeginTransaction(TransactionScope::Channel, lead->Id());
    lead->SetName("Changed");
    undo.EndTransaction();
    undo.Undo();
    EXPECT_EQ(nameSeenByPre, "Changed") << "PreUndoRedo runs before the model changes";
    undo.PreUndoRedo.Unsubscribe(token);
    undo.Redo();
    // Undo gives "pre" and "post". The recorder for "pre" is unsubscribed before the redo, which
    // therefore adds only "post". Neither of them raises "began" or "ended".
    EXPECT_EQ(events, (std::vector<std::string>{"began", "ended", "pre", "post", "post"}));
    EXPECT_EQ(FindChannel(lead->Id()).Name(), "Changed");
}

// A drag restores the kept state before each move, so moves do not pile up, and the one open step
// ends as a single entry in the history.
TEST_F(UndoRedoManagerTest, DragOfManyRestoresIsOneStep)
{
    const int32_t id = lead->Id();
    const State start = Capture(project, app);
    undo.BeginTransaction(TransactionScope::Channel, id);
    for (int move = 1; move <= 20; ++move) {
        undo.RestoreTransaction();
        // Each move recomputes from the state at the drag's start.
        EXPECT_EQ(FindChannel(id).Name(), "Lead");
        // Looked up by id on each pass, because the restore just before may have replaced the
        // channel.
        FindChannel(id).SetName("Lead moved " + std::to_string(move));
        app.shownEditor = 2; // switching editors mid-drag survives a restore
    }
    undo.EndTransaction(true);
    EXPECT_EQ(undo.StepCount(), 1);
    EXPECT_EQ(app.shownEditor, 2);
    const State end = Capture(project, app);
    undo.Undo();
    // The start state has editor 1, so a real undo brings the editor back too, unlike the restores
    // made during the drag, which left it at 2.
    EXPECT_EQ(Capture(project, app), start);
    EXPECT_EQ(FindChannel(id).Name(), "Lead");
    undo.Redo();
    EXPECT_EQ(Capture(project, app), end);
    EXPECT_EQ(FindChannel(id).Name(), "Lead moved 20");
}

TEST_F(UndoRedoManagerTest, NewStepDropsTheRedoTail)
{
    for (const char* name : {"A", "B", "C"}) {
        undo.BeginTransaction(TransactionScope::Channel, lead->Id());
        FindChannel(lead->Id()).SetName(name);
        undo.EndTransaction();
    }
    // Two undos go back from C past B to A, which leaves one step behind the position and two
    // ahead of it.
    undo.Undo();
    undo.Undo();
    EXPECT_EQ(FindChannel(lead->Id()).Name(), "A");
    EXPECT_TRUE(undo.CanRedo());
    undo.BeginTransaction(TransactionScope::Song, song.Id());
    song.SetLengthInBars(33);
    undo.EndTransaction();
    // The step for A stays, those for B and C are dropped and the new one is added, giving 1 + 1 =
    // 2.
    EXPECT_EQ(undo.StepCount(), 2);
    EXPECT_FALSE(undo.CanRedo());
    EXPECT_EQ(undo.UndoScope(), TransactionScope::Song);
    EXPECT_EQ(undo.UndoObjectId(), song.Id());
}

TEST_F(UndoRedoManagerTest, UndoAndRedoWaitForTheOpenStep)
{
    // With no step to report, the scope is Max and the id is -1, and Undo and Redo do nothing.
    EXPECT_EQ(undo.UndoScope(), TransactionScope::Max);
    EXPECT_EQ(undo.UndoObjectId(), -1);
    EXPECT_EQ(undo.RedoScope(), TransactionScope::Max);
    EXPECT_EQ(undo.RedoObjectId(), -1);
    undo.Undo();
    undo.Redo();

    undo.BeginTransaction(TransactionScope::Channel, lead->Id());
    lead->SetName("First");
    undo.EndTransaction();
    undo.BeginTransaction(TransactionScope::Channel, bass->Id());
    FindChannel(bass->Id()).SetName("Open");
    // Ignored while a step is open: neither the open change nor the finished step before it is
    // rolled back.
    undo.Undo();
    EXPECT_EQ(FindChannel(lead->Id()).Name(), "First");
    EXPECT_EQ(FindChannel(bass->Id()).Name(), "Open");

    // The restore puts the old name back while the step still holds it; the abort then discards
    // the step.
    undo.RestoreTransaction();
    undo.AbortTransaction();
    EXPECT_EQ(FindChannel(bass->Id()).Name(), "Bass");
    EXPECT_EQ(undo.StepCount(), 1);
    // An aborted step cannot be redone, so the history holds just the rename to "First".
    EXPECT_EQ(undo.RedoScope(), TransactionScope::Max);
    undo.Undo();
    EXPECT_EQ(FindChannel(lead->Id()).Name(), "Lead");
    EXPECT_EQ(undo.RedoScope(), TransactionScope::Channel);
    EXPECT_EQ(undo.RedoObjectId(), lead->Id());
}

// Compares the position in the history with the one last saved. The save happens at position 1, so
// undoing to 0 needs saving and redoing to 1 does not.
TEST_F(UndoRedoManagerTest, NeedsSavingFollowsTheSavedPosition)
{
    EXPECT_FALSE(undo.NeedsSaving());
    undo.BeginTransaction(TransactionScope::Channel, lead->Id());
    lead->SetName("X");
    undo.EndTransaction();
    EXPECT_TRUE(undo.NeedsSaving());
    undo.NotifySaved();
    EXPECT_FALSE(undo.NeedsSaving());
    undo.Undo();
    EXPECT_TRUE(undo.NeedsSaving());
    undo.Redo();
    EXPECT_FALSE(undo.NeedsSaving());
    // Overrides the match of positions until the next save is reported.
    undo.ForceDirty();
    EXPECT_TRUE(undo.NeedsSaving());
    undo.NotifySaved();
    EXPECT_FALSE(undo.NeedsSaving());
}

TEST_F(UndoRedoManagerTest, ClearKeepsOnlyWhetherTheProjectDiffersFromItsFile)
{
    for (const char* name : {"A", "B"}) {
        undo.BeginTransaction(TransactionScope::Channel, lead->Id());
        FindChannel(lead->Id()).SetName(name);
        undo.EndTransaction();
    }
    undo.NotifySaved();
    // Clearing removes the steps that positions refer to, so the answer to whether the project
    // differs from its file has to be carried over separately.
    undo.Clear();
    EXPECT_FALSE(undo.CanUndo());
    EXPECT_FALSE(undo.NeedsSaving()) << "saved and unchanged since";

    undo.BeginTransaction(TransactionScope::Channel, lead->Id());
    FindChannel(lead->Id()).SetName("C");
    undo.EndTransaction();
    // The change to "C" came after the last save, so the project stays unsaved although no step is
    // left to show it.
    undo.Clear();
    EXPECT_TRUE(undo.NeedsSaving()) << "the change was never saved";
    undo.NotifySaved();
    EXPECT_FALSE(undo.NeedsSaving());
}

TEST_F(UndoRedoManagerTest, MisuseIsReported)
{
    // Ending, aborting and restoring all need an open step and throw without one.
    EXPECT_THROW(undo.EndTransaction(), std::out_of_range);
    EXPECT_THROW(undo.AbortTransaction(), std::out_of_range);
    EXPECT_THROW(undo.RestoreTransaction(), std::out_of_range);
    // No object has this id. Beginning fails at once, so the mistake shows where it is made and
    // not at a later undo.
    EXPECT_THROW(undo.BeginTransaction(TransactionScope::Channel, 99999), std::out_of_range);
    // An empty list would keep nothing to restore, so it is refused as a bad argument.
    EXPECT_THROW(undo.BeginTransaction(TransactionScopeList{}), std::invalid_argument);
}

TEST(TransactionTest, ToStringListsEveryEntry)
{
    Project project(true);
    const int32_t songId = project.Songs()[0]->Id();
    // Used without a manager and with a null application state, so a transaction on these scopes
    // can be tested on its own.
    Transaction transaction(&project, nullptr,
                            {{TransactionScope::Song, songId}, {TransactionScope::Project, -1}},
                            TransactionFlags::RecreateAllPlayers);
    // The list joins scope and id with a colon, as in "Song:100, Project:-1", while a single entry
    // prints them with a space. Scope and ObjectId report the first entry only.
    EXPECT_EQ(transaction.ToString(), "Song:" + std::to_string(songId) + ", Project:-1");
    EXPECT_EQ(transaction.Scope(), TransactionScope::Song);
    EXPECT_EQ(transaction.ObjectId(), songId);
    EXPECT_FALSE(transaction.IsEnded());
    transaction.Begin();
    transaction.End();
    EXPECT_TRUE(transaction.IsEnded());
    // Nothing was edited between Begin and End, so the states kept at both ends are equal. The
    // useless test in the manager's EndTransaction deals with this case.
    EXPECT_TRUE(transaction.ChangedNothing());
    EXPECT_EQ(TransactionScopeAndId(TransactionScope::WaveTable, 7).ToString(), "WaveTable 7");
}

} // namespace
} // namespace ostra
