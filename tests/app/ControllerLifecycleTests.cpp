// Start-up, the set-up of every project, and what the tick does.
#include <gtest/gtest.h>

#include "ControllerFixture.h"
#include "engine/players/InstrumentPlayer.h"
#include "engine/players/SamplePlayer.h"
#include "engine/players/SongPlayer.h"
#include "model/project/Project.h"
#include "model/project/ProjectFile.h"
#include "model/project/UndoRedoManager.h"
#include "model/song/Song.h"
#include "platform/PlatformFile.h"

namespace ostra::testing {
namespace {

// Writes a project whose first song bears a given name, so that a test can tell by the name which
// file was opened. Returns the path for use as an argument or setting.
std::string SaveProjectFile(const fs::path& path, const std::string& songName)
{
    Project project(true);
    project.Songs()[0]->Rename(songName);
    EXPECT_TRUE(ProjectFile::Save(project, path.string()));
    return path.string();
}

// Arguments starting with a dash are passed over and the first other one wins, so "b.osp" is
// ignored. With no file among them the result is empty.
TEST(ControllerArguments, TheFileIsTheFirstArgumentThatIsNoOption)
{
    EXPECT_EQ(OstraStudio::FileArgument({"-x", "a.osp", "b.osp"}), "a.osp");
    EXPECT_EQ(OstraStudio::FileArgument({"-x", "-y"}), "");
    EXPECT_EQ(OstraStudio::FileArgument({}), "");
}

TEST(ControllerTitle, VersionFileNameAndBetaNotice)
{
    const struct {
        const char* version;
        const char* file;
        const char* title;
    } cases[] = {
        {"1.0.0.0", "", "OstraStudio 1.0.0 - New Project"},
        {"1.0.0.0", "a.osp", "OstraStudio 1.0.0 - a.osp"},
        {"2.1.3.3", "b.osp", "OstraStudio 2.1.3 - b.osp - BETA 3 - DEVELOPMENT VERSION DO NOT DISTRIBUTE!"},
    };
    // The expected titles are English, so the texts must be loaded before any title is built.
    LoadEnglishTexts();
    for (const auto& c : cases)
        EXPECT_EQ(OstraStudio::BuildTitle(c.version, c.file), c.title) << c.version << " " << c.file;
}

// What each project has once InitProject raises ProjectLoaded, its last step.
TEST_F(ControllerTest, ANewProjectIsSetUpCompletelyBeforeProjectLoaded)
{
    std::vector<std::string> log;
    std::vector<WasapiAudioStream*> made;
    // Built by hand instead of through Start, because the subscription must be in place before
    // Initialize raises ProjectLoaded.
    app = std::make_unique<OstraStudio>();
    app->SetAudioStreamFactory([&](int32_t rate, bool stereo, int32_t) {
        auto stream = WasapiAudioStream::Create(std::make_unique<ManualAudioOutputDevice>(2, 4096, 0), rate, stereo);
        // Keeps the address only; the controller owns the stream. The order of the list is the
        // order in which the streams were requested.
        made.push_back(stream.get());
        return stream;
    });
    app->ProjectLoaded.Subscribe([&](Project* project) {
        // The state is noted inside the handler, since looking after Initialize could not tell
        // what was already there when the event came.
        log.push_back(project == app->Project() ? "loaded: the open project" : "loaded: another project");
        log.push_back(OstraStudio::StaticProject == project ? "static project set" : "static project stale");
        log.push_back(app->Sequencer().Song() == project->Songs()[0].get() ? "first song edited" : "no song");
        log.push_back(app->InstrumentPlayer() && app->SamplePlayer() && app->SongPlayer() ? "players" : "no players");
        log.push_back(app->UndoRedoManager() && !app->UndoRedoManager()->NeedsSaving() ? "clean history"
                                                                                      : "no clean history");
        log.push_back(app->SettingsSaveRequested() ? "settings save requested" : "no settings save");
        // One title means that it was set exactly once, and before the event.
        log.push_back("titles " + std::to_string(frame.titles.size()));
    });
    // Cleared so that a dirty window afterwards can only come from Initialize.
    scene.window.ClearDirty();
    app->Initialize(scene.window, frame, "");

    EXPECT_EQ(log, (std::vector<std::string>{"loaded: the open project", "static project set", "first song edited",
                                             "players", "clean history", "settings save requested", "titles 1"}));
    EXPECT_EQ(OstraStudio::StaticInstance, app.get());
    EXPECT_TRUE(scene.window.IsDirty());
    ASSERT_EQ(made.size(), 3u) << "instrument, sample and song streams, in that order";
    EXPECT_EQ(made[0], app->InstrumentStream());
    EXPECT_EQ(made[1], app->SampleStream());
    EXPECT_EQ(made[2], app->SongStream());
    EXPECT_FALSE(app->IsPlaying()) << "the song player starts stopped";
    EXPECT_TRUE(app->InstrumentPlayer()->IsPlaying()) << "the live-note player runs from the start";
    ASSERT_NE(app->Oscilloscope(), nullptr);
    EXPECT_TRUE(app->InstrumentPlayer()->IsOscilloscopeConnected()) << "the oscilloscope starts on live notes";
    EXPECT_FALSE(app->SongPlayer()->IsOscilloscopeConnected());
    EXPECT_FALSE(frame.titles.back().find("New Project") == std::string::npos) << frame.titles.back();

    // A later project rebuilds the three streams.
    app->NewProject(false);
    // Each set-up makes three streams, so 3 + 3 = 6, and index 5 is the song stream of the second
    // round.
    EXPECT_EQ(made.size(), 6u);
    EXPECT_EQ(made[5], app->SongStream());
}

// Each row sets the argument and the two settings, then names the song or title that must result.
// The argument comes before the last project, which is used only when its setting is on and the
// file exists. Otherwise a new project opens without a toast or message box.
TEST_F(ControllerTest, StartUpOpensTheArgumentTheLastProjectOrANewOne)
{
    const std::string argument = SaveProjectFile(data / "argument.osp", "From argument");
    const std::string last = SaveProjectFile(data / "last.osp", "From last");
    // A null `song` stands for a new project, which is recognised by its empty file name.
    const struct {
        const char* name;
        std::string file;
        bool openLast;
        std::string lastUri;
        const char* song;
        const char* title;
    } cases[] = {
        {"argument", argument, true, last, "From argument", "argument.osp"},
        {"last project", "", true, last, "From last", "last.osp"},
        {"last project off", "", false, last, nullptr, "New Project"},
        {"last project gone", "", true, (data / "gone.osp").string(), nullptr, "New Project"},
        {"argument gone", (data / "gone.osp").string(), true, "", nullptr, "New Project"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set anew for every row, because both settings are static and opening a project can
        // change the last project.
        Settings::OpenLastProjectOnStart = c.openLast;
        Settings::LastProjectFileUri = c.lastUri;
        Start(c.file);
        ASSERT_NE(app->Project(), nullptr);
        if (c.song)
            EXPECT_EQ(app->Project()->Songs()[0]->Name(), c.song);
        else
            EXPECT_TRUE(app->Project()->Filename().empty());
        EXPECT_NE(frame.titles.back().find(c.title), std::string::npos) << frame.titles.back();
        EXPECT_FALSE(scene.root.GetToast().Visible()) << "a project that is not there opens a new one silently";
        EXPECT_TRUE(boxes.empty());
        // Destroys the controller before the next row starts another one.
        app.reset();
    }
}

TEST_F(ControllerTest, AFileThatGivesNoProjectOpensANewOneAndForgetsTheLastProject)
{
    const std::string damaged = (data / "damaged.osp").string();
    // The length is given because the literal contains zero bytes: 4 + 4 + 4 + 7 = 19. Without it
    // the string would end after 5 characters.
    std::ofstream(damaged, std::ios::binary) << std::string("RTSO\x01\x00\x00\x00\x14\x00\x00\x00garbage", 19);
    std::ofstream(data / "tune.mid", std::ios::binary) << "MThd";
    std::ofstream(data / "backup.osp.bak", std::ios::binary) << "RTSO";
    // The damaged project and the file that is no project are reported in a toast, while the
    // ".bak" file leads to a new project silently.
    const struct {
        std::string file;
        bool toast;
    } cases[] = {{damaged, true}, {(data / "tune.mid").string(), true}, {(data / "backup.osp.bak").string(), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // A path that none of the rows opens, so that finding the setting empty afterwards shows
        // it was cleared.
        Settings::LastProjectFileUri = "/somewhere/else.osp";
        Start(c.file);
        ASSERT_NE(app->Project(), nullptr);
        EXPECT_TRUE(app->Project()->Filename().empty());
        EXPECT_EQ(Settings::LastProjectFileUri, "");
        EXPECT_EQ(scene.root.GetToast().Visible(), c.toast);
        if (c.toast) {
            EXPECT_TRUE(scene.root.GetToast().Flags() & ToastLongDuration);
        }
        EXPECT_GE(frame.renders, 1) << "the new project is drawn at once";
        app.reset();
        // The scene is shared by all rows, so a toast from one would still be seen in the next,
        // and the last row expects none. Sixty ticks of 0.1 s give it 6 seconds to finish.
        scene.root.GetToast().Hide();
        scene.SettleTransitions();
        for (int i = 0; i < 60; i++)
            scene.window.TickFrame(0.1f);
    }
}

TEST_F(ControllerTest, AMissingStreamIsToldAndThePlayersStillExist)
{
    Start("", Streams::Failing);
    // The factory is asked for all three streams although each request fails; one failure does not
    // stop the others.
    EXPECT_EQ(streamsMade, 3);
    EXPECT_TRUE(app->InstrumentPlayer() && app->SamplePlayer() && app->SongPlayer());
    EXPECT_EQ(scene.root.GetToast().Text(), OstraStudio::AudioStreamError.Value());
    EXPECT_TRUE(scene.root.GetToast().Flags() & ToastLongDuration);
    app->PlaySong();
    EXPECT_FALSE(app->IsPlaying()) << "nothing plays without a stream";
    // These two calls have no expectation of their own: a note and a tick must simply get through
    // without any stream.
    app->PlayInstrumentNote(60);
    app->Tick(0.016f);
}

TEST_F(ControllerTest, TheTickAveragesFrameTimesAndSavesRequestedSettings)
{
    Start();
    // The average starts at 8 ms, and each tick keeps 99 % of it and adds 1 % of the new time. A
    // tick of 16 ms gives 7.92 + 0.16 = 8.08, and the following 250 ms gives 7.9992 + 2.5 =
    // 10.4992, so one slow frame moves it only a little.
    float expected = 8.0f;
    for (float dt : {0.016f, 0.25f, 0.004f}) {
        app->Tick(dt);
        expected = expected * 0.99f + dt * 1000.0f * 0.01f;
        // Compared for exact equality, which holds only while both sides do the same float
        // arithmetic in the same order.
        EXPECT_EQ(app->AverageTickRate(), expected);
    }
    // Three ticks ran but a single write is expected, so the request must be cleared once it is
    // served.
    EXPECT_EQ(settingsWrites, std::vector<std::string>{"project, players, streams"})
        << "InitProject asked for the settings to be written on the next tick, once";
    EXPECT_FALSE(app->SettingsSaveRequested());
}

// The notification and the rebuilding are separate steps: until the next tick the old streams stay
// in use, and only the tick replaces them and shows the toast.
TEST_F(ControllerTest, ADeviceChangeRebuildsEveryStreamOnTheNextTick)
{
    Start();
    WasapiAudioStream* before = app->SongStream();
    app->Platform_AudioDeviceChanged();
    EXPECT_TRUE(app->AudioDeviceChangePending());
    EXPECT_EQ(app->SongStream(), before) << "the notification only sets a flag";
    app->Tick(0.016f);
    EXPECT_FALSE(app->AudioDeviceChangePending());
    // Three from the start and three from the rebuild. The count is checked and not the addresses,
    // since a new stream may be given the address of a freed one.
    EXPECT_EQ(streamsMade, 6);
    EXPECT_EQ(scene.root.GetToast().Text(), OstraStudio::AudioDeviceChanged.Value());
}

// The window redraws while something sounds and on exactly one tick after.
TEST_F(ControllerTest, RedrawsWhileTheSongPlaysAndOnceMore)
{
    Start();
    // Serves the settings save requested at start-up, so that it does not fall into the ticks
    // measured below.
    app->Tick(0.016f);
    // The row "stopped" is the one that matters: nothing plays any more, yet one last redraw must
    // show the final state. The row after it must already be quiet.
    const struct {
        const char* step;
        bool play;
        bool dirty;
    } ticks[] = {
        {"quiet", false, false}, {"playing", true, true}, {"still playing", true, true},
        {"stopped", false, true}, {"quiet again", false, false}, {"quiet still", false, false},
    };
    for (const auto& t : ticks) {
        SCOPED_TRACE(t.step);
        if (t.play)
            app->PlaySong();
        else
            app->StopSong(false);
        // Cleared after the play or stop call, so that only what the tick itself marks is
        // measured.
        scene.window.ClearDirty();
        app->Tick(0.016f);
        EXPECT_EQ(scene.window.IsDirty(), t.dirty);
    }
}

} // namespace
} // namespace ostra::testing

namespace ostra::testing {
namespace {

// A dropped project file opens only once the unsaved-changes question allows it.
TEST_F(ControllerTest, ADroppedProjectAsksAboutUnsavedChangesFirst)
{
    const std::string dropped = SaveProjectFile(data / "dropped.osp", "Dropped");
    // With a clean history the file opens although the scripted answer is Cancel, as no question
    // is asked. With unsaved changes, Cancel keeps the open project and No lets the dropped one
    // replace it.
    const struct {
        bool dirty;
        DialogResult answer;
        bool opens;
        size_t questions;
    } cases[] = {{false, DialogResult::Cancel, true, 0},
                 {true, DialogResult::Cancel, false, 1},
                 {true, DialogResult::No, true, 1}};
    for (const auto& c : cases) {
        // Start opens the last project when there is one, so without this a pass could begin with
        // the dropped file of the pass before already open.
        Settings::LastProjectFileUri.clear();
        Start();
        // Leaves only the questions caused by the drop to be counted.
        boxes.clear();
        if (c.dirty)
            app->UndoRedoManager()->ForceDirty();
        boxAnswer = c.answer;
        auto file = PlatformFile::FromUri(dropped, false);
        ASSERT_NE(file, nullptr);
        static_cast<WindowApplication&>(*app).OpenProject(*file, false);
        EXPECT_EQ(boxes.size(), c.questions);
        // Checks both directions: when the drop is refused, the first song must not be the dropped
        // one.
        EXPECT_EQ(app->Project()->Songs()[0]->Name() == "Dropped", c.opens);
        EXPECT_NE(app->InstrumentPlayer(), nullptr) << "either project has its players";
        app.reset();
    }
}

} // namespace
} // namespace ostra::testing
