/*
 * Runs the project explorer's commands against a live app and checks what they leave behind in the
 * project, in the undo history and at the explorer host. The fixture's two helpers hash the
 * project around a command: one demands a single undo step that undoes and redoes to the same
 * hashes, the other no step and an unchanged hash. A recorder listens for ended and aborted steps,
 * so tests can compare scopes and flags, while the recording host collects rebuilds and expanded
 * ids. Setup goes straight to the model and must come before the measured command, because the
 * first hash is taken right at its start.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "app/ControllerFixture.h"
#include "app/explorer/ProjectExplorerCommands.h"
#include "app/explorer/ExplorerTestSupport.h"
#include "model/instruments/Effect.h"
#include "model/instruments/EffectType.h"
#include "model/instruments/Generator.h"
#include "model/instruments/GeneratorParameters.h"
#include "model/instruments/GeneratorType.h"
#include "model/instruments/Instrument.h"
#include "model/parameters/ParameterSet.h"
#include "model/samples/Sample.h"
#include "model/song/ChannelType.h"
#include "model/song/InstrumentChannel.h"
#include "model/song/Song.h"
#include "platform/PlatformFile.h"

namespace ostra::testing {
namespace {

// One app, one host and one command object serve a whole test, so the host's lists and the undo
// history pile up over its steps. Tests with several steps therefore look at back() and compare
// step counts as differences.
class ExplorerCommandsTest : public ControllerTest {
protected:
    void SetUp() override
    {
        // The base setup and Start() come first because the commands are built on *app and P()
        // needs its project. The window is set before the commands so that the host can answer
        // DialogWindow() from the start.
        ControllerTest::SetUp();
        Start();
        host.window = &scene.window;
        commands = std::make_unique<ProjectExplorerCommands>(*app, host);
    }
    void TearDown() override
    {
        // The commands were built on *app and the host, so they go before the base fixture is torn
        // down.
        commands.reset();
        ControllerTest::TearDown();
    }

    Project& P() { return *app->Project(); }
    UndoRedoManager& U() { return *app->UndoRedoManager(); }

    // Undo and redo make every object of the step's scopes anew, so tests
    // find them again by id.

    // Runs the command and checks that it made exactly one undo step whose
    // undo and redo land on the hashes before and after it; `check` runs
    // right after the command, while its objects are still the same.
    template <typename Command, typename Check = void (*)()>
    void ExpectOneStep(Command command, Check check = [] {})
    {
        // One test may call this helper many times, and failures are reported at the lines below;
        // the number tells which call it was. It counts from 1, and ExpectNoStep doesn't raise it.
        SCOPED_TRACE("step " + std::to_string(++stepNumber));
        const int steps = U().StepCount();
        const uint32_t before = ProjectFingerprint(P());
        command();
        check();
        // Taken after `check`, so a check that changed the project would be counted as part of the
        // command.
        const uint32_t after = ProjectFingerprint(P());
        // Without this, a command that closed an empty step would pass, since both hash
        // comparisons below would hold by themselves.
        EXPECT_NE(before, after);
        // ASSERT leaves this helper, not the test. It keeps Undo() from taking back an older step
        // when the command made none.
        ASSERT_EQ(U().StepCount(), steps + 1);
        U().Undo();
        EXPECT_EQ(ProjectFingerprint(P()), before);
        // The step stays redone on return, so the test goes on with the changed project. Pointers
        // taken before the call may lead to objects that the redo has replaced.
        U().Redo();
        EXPECT_EQ(ProjectFingerprint(P()), after);
    }
    // Both comparisons are needed: the count catches a step that closed without changing anything,
    // the hash catches a change left behind by a command that refused or aborted.
    template <typename Command>
    void ExpectNoStep(Command command)
    {
        const int steps = U().StepCount();
        const uint32_t before = ProjectFingerprint(P());
        command();
        EXPECT_EQ(U().StepCount(), steps);
        EXPECT_EQ(ProjectFingerprint(P()), before);
    }

    // Works on the model and not through the commands, so it belongs to the setup outside the
    // measured call. The generators are created in the order of `kinds`, which the tests rely on
    // when they pick one by index.
    Instrument* AddInstrument(const std::string& name, std::initializer_list<HashName> kinds)
    {
        Instrument* instrument = P().CreateInstrument(name);
        for (HashName kind : kinds)
            instrument->CreateGenerator(kind);
        return instrument;
    }
    InstrumentChannel* AddChannel(Song& song, Instrument* instrument)
    {
        return song.CreateChannel(ChannelType::Instrument, {}, instrument)->AsInstrument();
    }

    RecordingHost host;
    std::unique_ptr<ProjectExplorerCommands> commands;
    int stepNumber = 0;
};

TEST_F(ExplorerCommandsTest, GeneratorAddedToAnInstrumentOfTwoSongsRecordsTheInstrumentAndBothChannels)
{
    Instrument* lead = AddInstrument("Lead", {GeneratorType::Square});
    Song& first = *P().Songs()[0];
    Song& second = *P().CreateSong("Second");
    InstrumentChannel* a = AddChannel(first, lead);
    InstrumentChannel* b = AddChannel(second, lead);
    // This channel sits in the same song but plays another instrument; the step must leave it out
    // of its scopes.
    AddChannel(second, AddInstrument("Other", {GeneratorType::Saw}));
    const int32_t leadId = lead->Id();
    // Built before the command because `a` and `b` may be gone after the undo and redo. The order
    // counts too: the instrument first, then its channels in song order.
    const TransactionScopeList expected{{TransactionScope::Instrument, leadId},
                                        {TransactionScope::Channel, a->Id()},
                                        {TransactionScope::Channel, b->Id()}};
    std::vector<const void*> created;
    app->ObjectCreated.Subscribe([&](const void* o) { created.push_back(o); });

    StepRecorder steps(U());
    ExpectOneStep([&] { commands->AddInstrumentGenerator(lead, GeneratorType::Triangle); },
                  [&] {
                      ASSERT_EQ(lead->Generators().size(), 2u);
                      // A new generator goes to the end of the list: the Square stays at 0 and the
                      // Triangle lands at 1.
                      const Generator* added = lead->Generators()[1].get();
                      EXPECT_EQ(added->TypeName(), GeneratorType::Triangle);
                      EXPECT_EQ(created, (std::vector<const void*>{added}));
                      EXPECT_EQ(host.expandedIds, (std::vector<int32_t>{added->Id()}));
                      EXPECT_EQ(host.rebuilds.back(), added);
                  });
    // Undo and redo have run by now, so a size of 1 also shows that neither of them raises
    // TransactionEnded.
    ASSERT_EQ(steps.kept.size(), 1u);
    EXPECT_EQ(steps.kept[0].scopes, expected);
    EXPECT_EQ(steps.kept[0].flags, TransactionFlags::None);
    EXPECT_EQ(P().FindInstrument(leadId)->Generators().size(), 2u);
}

TEST_F(ExplorerCommandsTest, DeletingAGeneratorThatDrivesAutomationRecordsTheChannelAndKeepsTheGeneratorUntilTheEnd)
{
    Instrument* lead = AddInstrument("Lead", {GeneratorType::Square, GeneratorType::Saw});
    Generator* saw = lead->Generators()[1].get();
    const int32_t sawId = saw->Id(), leadId = lead->Id();
    Song& song = *P().Songs()[0];
    // A channel of another instrument is not part of the step.
    AddChannel(song, AddInstrument("Other", {GeneratorType::Sine}));
    InstrumentChannel* automated = AddChannel(song, lead);
    automated->CreateAutomationTrack(*saw, *saw->Parameters().Find(GeneratorParameters::Volume));
    // Stops the test if the track doesn't drive the Saw, since the counts and flags below would
    // then prove nothing about automation.
    ASSERT_TRUE(automated->ControlsParameterController(*saw));
    const int32_t channelId = automated->Id();
    // Counted with the automation track in place, so the delete must lower it by one and the undo
    // must bring it back to this number.
    const size_t tracks = automated->Tracks().size();

    // Every listener still finds a whole generator, and so does the end of the step.
    std::vector<std::string> seen;
    app->ObjectDeleted.Subscribe([&](const void* o) {
        // The event carries an untyped pointer. The cast is right here because the generator is
        // the one object this command announces; a listener for mixed deletions must not look
        // inside.
        const auto* generator = static_cast<const Generator*>(o);
        seen.push_back(std::string(host.deleting ? "explorer " : "other ") + std::to_string(generator->Id()) +
                       (generator->TypeName() == GeneratorType::Saw ? " saw" : " ?"));
    });
    U().TransactionEnded.Subscribe([&](const TransactionScopeList&, TransactionFlags) {
        // The number of rebuilds so far records the order: 1 means the explorer was rebuilt before
        // the step closed.
        seen.push_back("ended, rebuilt " + std::to_string(host.rebuilds.size()));
    });

    StepRecorder steps(U());
    ExpectOneStep([&] { commands->DeleteInstrumentGenerator(saw); },
                  [&] {
                      EXPECT_EQ(lead->Generators().size(), 1u);
                      EXPECT_EQ(automated->Tracks().size(), tracks - 1);
                  });
    EXPECT_EQ(seen, (std::vector<std::string>{"explorer " + std::to_string(sawId) + " saw", "ended, rebuilt 1"}));
    // The flag was set while the deletion was announced, hence "explorer" above, and must be
    // cleared once the command is done.
    EXPECT_FALSE(host.deleting);
    ASSERT_EQ(steps.kept.size(), 1u);
    EXPECT_EQ(steps.kept[0].scopes, (TransactionScopeList{{TransactionScope::Instrument, leadId},
                                                          {TransactionScope::Channel, channelId}}));
    // This flag goes together with the channel in the scopes; the next test expects neither.
    EXPECT_EQ(steps.kept[0].flags, TransactionFlags::RecreateAllPlayers);
    // Undo brings the track back with its generator.
    U().Undo();
    // ExpectOneStep left the step redone, so the Undo() above takes it back a second time. Channel
    // and generator are found by id because the earlier pointers may be dead.
    EXPECT_EQ(P().FindChannel(channelId)->Tracks().size(), tracks);
    EXPECT_NE(P().FindGenerator(sawId), nullptr);
}

TEST_F(ExplorerCommandsTest, DeletingAGeneratorNoChannelUsesRecreatesNoPlayer)
{
    // No channel plays Lead, so the step should hold the instrument's scope alone and carry no
    // flags.
    Instrument* lead = AddInstrument("Lead", {GeneratorType::Square, GeneratorType::Saw});
    StepRecorder steps(U());
    ExpectOneStep([&] { commands->DeleteInstrumentGenerator(lead->Generators()[0].get()); });
    ASSERT_EQ(steps.kept.size(), 1u);
    EXPECT_EQ(steps.kept[0].scopes, (TransactionScopeList{{TransactionScope::Instrument, lead->Id()}}));
    EXPECT_EQ(steps.kept[0].flags, TransactionFlags::None);
}

// One drop on the list A, B, C. `insertionPoint` is a gap, counted while the dragged item is still
// in the list: 0 is above A and 3 is below C. With `from` 0 and gap 2, A goes between B and C,
// which gives "BAC". A gap equal to `from` or `from + 1` leaves the item where it was.
struct ReorderCase {
    const char* name;
    int from;
    int insertionPoint;
    std::string order;  // after the drop; "ABC" unchanged means no step
};

class ExplorerReorder : public ExplorerCommandsTest, public ::testing::WithParamInterface<ReorderCase> {};

// Joins the names without a separator, which stays readable because the songs are called A, B and
// C.
std::string SongOrder(const Project& p)
{
    std::string order;
    for (const auto& s : p.Songs())
        order += s->Name();
    return order;
}

TEST_P(ExplorerReorder, SongsInstrumentsSamplesGeneratorsAndEffectsMoveAsOneStepOrNone)
{
    const ReorderCase& c = GetParam();
    const bool moves = c.order != "ABC";
    // Takes the command as a callable, so the object lookups inside it run at the moment of the
    // command, after earlier steps have remade the objects.
    const auto run = [&](auto command) {
        if (moves)
            ExpectOneStep(command);
        else
            ExpectNoStep(command);
    };
    // Songs: insertion points 0..n.
    P().Songs()[0]->Rename("A");
    P().CreateSong("B");
    P().CreateSong("C");
    for (const char* name : {"A", "B", "C"})
        AddInstrument(name, {GeneratorType::Square});
    // Created fourth, so A, B and C keep indexes 0 to 2, and gap 3 falls between C and this
    // instrument instead of at the end of the list.
    const int32_t stackId = AddInstrument("Stack", {GeneratorType::Saw, GeneratorType::Square, GeneratorType::Sine})->Id();
    Channel* effectChannel = AddChannel(*P().Songs()[0], P().FindInstrument(stackId));
    for (HashName kind : {EffectType::Volume, EffectType::Pan, EffectType::Delay})
        effectChannel->CreateEffect(kind);
    // The song and instrument steps come before the effects are moved, so the channel is found
    // again by this id.
    const int32_t channelId = effectChannel->Id();
    run([&] { commands->SongReorderCallback(P().Songs()[size_t(c.from)].get(), c.insertionPoint); });
    EXPECT_EQ(SongOrder(P()), c.order);

    // Instruments.
    run([&] { commands->InstrumentReorderCallback(P().Instruments()[size_t(c.from)].get(), c.insertionPoint); });
    std::string instruments;
    for (const auto& i : P().Instruments())
        if (i->Name() != "Stack")
            instruments += i->Name();
    EXPECT_EQ(instruments, c.order);

    // Generators: the list starts with the general-settings row, so 1..n+1.
    Instrument* stack = P().FindInstrument(stackId);
    // The letters follow the order of creation, so the untouched list reads "ABC" here too and one
    // table of cases serves songs, instruments, generators and effects.
    const std::map<int32_t, char> kindLetter{{GeneratorType::Saw, 'A'}, {GeneratorType::Square, 'B'},
                                             {GeneratorType::Sine, 'C'}};
    // `from` indexes the generators themselves and is passed on unchanged; the gap alone counts
    // the settings row. For "FirstToTheEnd" the command gets generator 0 and gap 4.
    run([&] { commands->GeneratorReorderCallback(stack->Generators()[size_t(c.from)].get(), c.insertionPoint + 1); });
    std::string generators;
    for (const auto& g : P().FindInstrument(stackId)->Generators())
        generators += kindLetter.at(g->TypeName());
    EXPECT_EQ(generators, c.order);

    // Effects, likewise offset by one.
    Channel* channel = P().FindChannel(channelId);
    const std::map<int32_t, char> effectLetter{{EffectType::Volume, 'A'}, {EffectType::Pan, 'B'},
                                               {EffectType::Delay, 'C'}};
    // Created this late so that kept[0] is the effect step and not one of the reorders above.
    StepRecorder steps(U());
    run([&] { commands->EffectReorderCallback(channel->Effects()[size_t(c.from)].get(), c.insertionPoint + 1); });
    std::string effects;
    for (const auto& e : P().FindChannel(channelId)->Effects())
        effects += effectLetter.at(e->TypeName());
    EXPECT_EQ(effects, c.order);
    if (moves) {
        ASSERT_FALSE(steps.kept.empty());
        EXPECT_EQ(steps.kept[0].flags, TransactionFlags::RecreateAllPlayers);
    }
}

// The two "BAC" cases reach the same order from opposite sides, A dragged down and B dragged up.
// The last three are drops that change nothing: gaps 1 and 2 for the item at 1, gap 3 for the item
// at 2.
INSTANTIATE_TEST_SUITE_P(
    Drops, ExplorerReorder,
    ::testing::Values(ReorderCase{"FirstToTheEnd", 0, 3, "BCA"}, ReorderCase{"FirstBelowTheSecond", 0, 2, "BAC"},
                      ReorderCase{"LastToTheTop", 2, 0, "CAB"}, ReorderCase{"MiddleToTheTop", 1, 0, "BAC"},
                      ReorderCase{"OnItsOwnPlace", 1, 1, "ABC"}, ReorderCase{"JustBelowItself", 1, 2, "ABC"},
                      ReorderCase{"LastAtTheEnd", 2, 3, "ABC"}),
    [](const auto& info) { return std::string(info.param.name); });

// Writes a 16-bit mono PCM file: a 44-byte header, then two bytes per frame. The integers go out
// in the machine's own byte order, which is the one RIFF uses on little-endian hosts.
void WriteWav(const std::string& path, int frames, uint32_t rate = 44100)
{
    std::ofstream out(path, std::ios::binary);
    const auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out the first 8 bytes of the file: 36 bytes of header remain, plus the
    // samples. 2205 frames give 36 + 4410 = 4446.
    u32(36 + uint32_t(frames) * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    // Bytes per second for one channel of two bytes; the block size and the bit depth below have
    // to agree with it.
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(uint32_t(frames) * 2);
    // A ramp from -15000 up to 99 * 300 - 15000 = 14700 that starts again every 100 frames, so the
    // values stay inside the 16-bit range.
    for (int i = 0; i < frames; i++)
        u16(uint16_t(int16_t((i % 100) * 300 - 15000)));
}

TEST_F(ExplorerCommandsTest, ImportWhoseMiddleFileFailsImportsTheOthersAsOneStepAndShowsTheLast)
{
    const std::string good1 = (data / "kick.wav").string(), bad = (data / "broken.wav").string(),
                      good2 = (data / "snare.wav").string();
    // 9600 frames at 96 kHz last a tenth of a second, so this file is short too; its rate is what
    // sets it apart from the second good one.
    WriteWav(good1, 9600, 96000);
    // The temporary stream closes at the end of the statement, so the text is written out before
    // the import reads it.
    std::ofstream(bad) << "not a wave file at all";
    WriteWav(good2, 2205);
    auto f1 = PlatformFile::FromUri(good1, false), f2 = PlatformFile::FromUri(bad, false),
         f3 = PlatformFile::FromUri(good2, false);
    // The list holds bare pointers while f1 to f3 keep ownership, so those must live until the
    // last import below.
    const std::vector<PlatformFile*> files{f1.get(), f2.get(), f3.get()};
    std::vector<const void*> created;
    app->ObjectCreated.Subscribe([&](const void* o) { created.push_back(o); });

    const size_t samples = P().Samples().size();
    ExpectOneStep([&] { commands->ImportSamples(files); },
                  [&] {
                      ASSERT_EQ(P().Samples().size(), samples + 2);
                      const Sample* last = P().Samples().back().get();
                      // New samples are announced in file order, with no entry for the broken file
                      // between them.
                      EXPECT_EQ(created, (std::vector<const void*>{P().Samples()[samples].get(), last}));
                      EXPECT_EQ(host.rebuilds.back(), last);
                  });
    EXPECT_EQ(P().Samples().back()->Name(), "snare");
    // The first was resampled from 96 kHz: the long-duration warning.
    EXPECT_EQ(scene.root.GetToast().Text(), ProjectExplorerCommands::LongSampleWarningToast.Value());

    // When the last file fails nothing is highlighted; when all fail, no step.
    ExpectOneStep([&] { commands->ImportSamples(std::vector<PlatformFile*>{f1.get(), f2.get()}); });
    EXPECT_EQ(host.rebuilds.back(), nullptr);
    // A null entry is handled like an unreadable file.
    ExpectNoStep([&] { commands->ImportSamples(std::vector<PlatformFile*>{f2.get(), nullptr}); });
}

TEST_F(ExplorerCommandsTest, SongsInstrumentsSamplesAndEffectsAddAndDeleteAsOneStepEach)
{
    const int32_t leadId = AddInstrument("Lead", {GeneratorType::Square})->Id();
    const int32_t channelId = AddChannel(*P().Songs()[0], P().FindInstrument(leadId))->Id();
    std::vector<std::string> deleted;
    // Several kinds of object pass through here, so just the host's flag is read and the pointer
    // is left alone.
    app->ObjectDeleted.Subscribe([&](const void*) { deleted.push_back(host.deleting ? "explorer" : "other"); });
    // Looked up at each use, because the undo and redo inside ExpectOneStep may have replaced the
    // objects.
    const auto lead = [&] { return P().FindInstrument(leadId); };
    const auto channel = [&] { return P().FindChannel(channelId); };

    ExpectOneStep([&] { commands->AddSong(); }, [&] { EXPECT_EQ(host.rebuilds.back(), P().Songs().back().get()); });
    ExpectOneStep([&] { commands->DeleteSong(P().Songs().back().get()); });
    ExpectOneStep([&] { commands->AddInstrument(GeneratorType::Saw); },
                  [&] { EXPECT_EQ(host.rebuilds.back(), P().Instruments().back().get()); });
    EXPECT_EQ(P().Instruments().back()->Generators()[0]->TypeName(), GeneratorType::Saw);
    ExpectOneStep([&] { commands->DuplicateInstrument(lead()); });
    // Lead, the Saw instrument and the copy of Lead make three.
    EXPECT_EQ(P().Instruments().size(), 3u);
    ExpectOneStep([&] { commands->DeleteInstrument(lead()); });
    // The channel outlives its instrument and is left without one.
    EXPECT_EQ(channel()->AsInstrument()->GetInstrument(), nullptr);
    ExpectOneStep([&] { commands->DeleteUnusedInstruments(); });
    EXPECT_TRUE(P().Instruments().empty());
    ExpectOneStep([&] { commands->AddEffect(channel(), EffectType::Chorus); },
                  [&] { EXPECT_EQ(host.expandedIds.back(), channel()->Effects().back()->Id()); });
    ExpectOneStep([&] { commands->DeleteChannelEffect(channel()->Effects().back().get()); });
    // Made on the model before the measured call, so the step holds the deletion alone.
    const int32_t sampleId = P().CreateSample("Loop")->Id();
    ExpectOneStep([&] { commands->DeleteSample(P().FindSample(sampleId)); });
    // Song, Lead, the two unused instruments, the chorus and the sample.
    EXPECT_EQ(deleted, std::vector<std::string>(6, "explorer"));
}

TEST_F(ExplorerCommandsTest, KindNotCreatableAbortsAndShowsTheModelsReason)
{
    Instrument* lead = AddInstrument("Lead", {GeneratorType::Square});
    const int index = GeneratorType::GetIndexForName(GeneratorType::SoundFont);
    const GeneratorKind kept = GeneratorType::Types[index];
    // The table of kinds is shared by the whole process, so the entry is emptied for these two
    // commands and put back before the final checks. ExpectNoStep uses EXPECT, so a failed
    // comparison there still reaches the restore.
    GeneratorType::Types[index] = {};
    StepRecorder steps(U());
    ExpectNoStep([&] { commands->AddInstrument(GeneratorType::SoundFont); });
    ExpectNoStep([&] { commands->AddInstrumentGenerator(lead, GeneratorType::SoundFont); });
    GeneratorType::Types[index] = kept;
    // Two aborted steps mean that both commands had opened a step before creation failed. Nothing
    // may remain of the new instrument, and the player lock must be free again.
    EXPECT_EQ(steps.dropped.size(), 2u);
    EXPECT_FALSE(scene.root.GetToast().Text().empty());
    EXPECT_EQ(P().Instruments().size(), 1u);
    EXPECT_FALSE(P().IsPlayerWriteLockHeld());
}

TEST_F(ExplorerCommandsTest, PasteWithoutGeneratorParametersOnTheClipboardLeavesNoStep)
{
    Instrument* lead = AddInstrument("Lead", {GeneratorType::Square, GeneratorType::Saw});
    commands->CopyGeneratorParameters(lead->Generators()[0].get());
    EXPECT_EQ(scene.root.GetToast().Text(), ProjectExplorerCommands::GeneratorParamsCopiedToast.Value());
    // Paste only for the same kind.
    EXPECT_EQ(commands->GeneratorMenu(lead->Generators()[0].get()).size(), 3u);
    EXPECT_EQ(commands->GeneratorMenu(lead->Generators()[1].get()).size(), 2u);
    // The menu already withholds paste for the Saw. This calls the command directly, which must
    // leave the Saw alone when the copied parameters came from a Square.
    ExpectNoStep([&] { commands->PasteGeneratorParameters(lead->Generators()[1].get()); });
}

TEST_F(ExplorerCommandsTest, SongMenuOnlyWithTwoSongsAndInstrumentMenuInOrder)
{
    EXPECT_TRUE(commands->SongMenu(P().Songs()[0].get()).empty());
    // The command itself refuses to delete the last song and doesn't rely on the empty menu.
    ExpectNoStep([&] { commands->DeleteSong(P().Songs()[0].get()); });
    EXPECT_EQ(P().Songs().size(), 1u);
    P().CreateSong("Two");
    const auto songMenu = commands->SongMenu(P().Songs()[0].get());
    ASSERT_EQ(songMenu.size(), 1u);
    EXPECT_EQ(songMenu[0].Image, "MenuDelete");
    Instrument* lead = AddInstrument("Lead", {GeneratorType::Square});
    const auto menu = commands->InstrumentMenu(lead);
    ASSERT_EQ(menu.size(), 3u);
    EXPECT_EQ(menu[0].Image, "Duplicate");
    EXPECT_EQ(menu[1].Image, "MenuDelete");
    EXPECT_EQ(menu[1].Separator, SeparatorBefore);
    EXPECT_EQ(menu[2].Image, "Broom");
}

} // namespace
} // namespace ostra::testing
