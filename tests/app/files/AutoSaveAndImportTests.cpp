// Rotating auto-save copies and dropped samples, on the real controller.
#include <gtest/gtest.h>

#include "app/ControllerFixture.h"
#include "app/files/AutoSaveSlot.h"
#include "model/project/Project.h"
#include "model/project/ProjectFile.h"
#include "model/project/UndoRedoManager.h"
#include "platform/media/WaveFile.h"

namespace ostra::testing {
namespace {

using namespace std::chrono_literals;

// Fixture for the rotating copies: it runs each test with the setting on, finishes edits through
// Edit() and reads the outcome from the folder through Copies(). Tests move the time on a stepped
// clock of their own, so the intervals take no real time.
class AutoSaveTest : public ControllerTest {
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        Settings::AutoSaveCopy = true;
    }
    void TearDown() override
    {
        // The setting is static and outlives the fixture, so left on it would carry over into
        // later tests in the same process.
        Settings::AutoSaveCopy = false;
        ControllerTest::TearDown();
    }
    void Edit()
    {
        app->UndoRedoManager()->BeginTransaction(TransactionScope::Project);
        app->Project()->SetName("edited");
        app->UndoRedoManager()->EndTransaction(false);
    }
    fs::path Folder() const { return fs::path(Platform::SettingsDirectory()) / AutoSaveFolder; }
    // Names of the regular files directly in the auto-save folder. A folder that does not exist
    // yet gives an empty list, and the sort is needed because a directory iterator promises no
    // order.
    std::vector<std::string> Copies() const
    {
        std::vector<std::string> names;
        if (fs::exists(Folder()))
            for (const auto& entry : fs::directory_iterator(Folder()))
                if (entry.is_regular_file())
                    names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(AutoSaveTest, ACopyAtTheFirstTransactionTwoMinutesAfterTheLast)
{
    std::chrono::steady_clock::time_point now{};
    Start();
    // The lambda holds the local by reference, so each later step of now is what the controller
    // reads next; now must outlive the controller's use of the clock.
    app->SetAutoSaveClock([&] { return now; });
    app->InitializeAutoSave(); // the load's time on the stepped clock
    const std::string title = frame.titles.back();

    // 119 s is one second short of the interval. The step to exactly 120 s writes nothing by
    // itself; the edit that follows it does, so the limit is inclusive and the end of a
    // transaction is the trigger.
    now += 119s;
    Edit();
    EXPECT_TRUE(Copies().empty()) << "less than 2 minutes after the load";
    now += 1s;
    EXPECT_TRUE(Copies().empty()) << "no transaction, no copy";
    Edit();
    EXPECT_EQ(Copies(), std::vector<std::string>{"AutoSave00.osp"});
    std::string error;
    EXPECT_NE(ProjectFile::Load((Folder() / "AutoSave00.osp").string(), error), nullptr) << error;
    // The interval restarts at the copy made at 120 s: the edit at 180 s is too early, the one at
    // 240 s is due and takes the next slot.
    now += 60s;
    Edit();
    EXPECT_EQ(Copies().size(), 1u);
    now += 60s;
    Edit();
    EXPECT_EQ(Copies(), (std::vector<std::string>{"AutoSave00.osp", "AutoSave01.osp"}));

    EXPECT_TRUE(app->Project()->Uri().empty()) << "the copy does not become the project's file";
    EXPECT_TRUE(app->Project()->Filename().empty());
    EXPECT_EQ(frame.titles.back(), title);
    // A copy is no save: the history must stay dirty, or the user would not be asked to save on
    // closing.
    EXPECT_TRUE(app->UndoRedoManager()->NeedsSaving());
    EXPECT_TRUE(Settings::RecentFilesUris.empty());
}

TEST_F(AutoSaveTest, OnlyTheMonotonicClockCounts)
{
    // The wall clock is not read for the interval at all: a clock that
    // stands still never fires, whatever the system time does.
    std::chrono::steady_clock::time_point now{};
    Start();
    app->SetAutoSaveClock([&] { return now; });
    app->InitializeAutoSave();
    for (int i = 0; i < 3; ++i)
        Edit();
    EXPECT_TRUE(Copies().empty());
    now += 2min;
    Edit();
    EXPECT_EQ(Copies().size(), 1u);
}

TEST_F(AutoSaveTest, OffOrWithoutEditsThereIsNoCopy)
{
    std::chrono::steady_clock::time_point now{};
    // SetUp has switched the setting on, so it is switched off again before the controller starts.
    Settings::AutoSaveCopy = false;
    Start();
    app->SetAutoSaveClock([&] { return now; });
    app->InitializeAutoSave();
    now += 10min;
    Edit();
    EXPECT_TRUE(Copies().empty());
    Settings::AutoSaveCopy = true;
    // The ten minutes are long over and the setting is on again, yet a tick that ends no
    // transaction writes nothing.
    app->Tick(0.016f);
    EXPECT_TRUE(Copies().empty()) << "a project with no edits is never copied";
}

TEST_F(AutoSaveTest, TheNextLoadPicksTheSlotFromTheFolderIgnoringSubFolders)
{
    Start();
    fs::create_directories(Folder() / "old");
    // The base lies 10 h back so that all the times set below, up to the nested file's base + 9 h,
    // are still in the past and a fresh write is told apart by its time.
    const auto base = fs::file_time_type::clock::now() - 10h;
    for (int slot = 0; slot < 100; ++slot) {
        const fs::path path = Folder() / AutoSaveFileName(slot);
        std::ofstream(path) << "x";
        // 00..05 are the newest: the rotation wrapped.
        fs::last_write_time(path, base + (slot < 6 ? 5h + std::chrono::minutes(slot) : std::chrono::minutes(slot)));
    }
    // This file is newer than any slot. Were it counted, the next slot would be 51; without it the
    // newest is 05 at base + 5 h 5 min, ahead of 99 at base + 1 h 39 min, so 06 is next.
    const fs::path nested = Folder() / "old" / "AutoSave50.osp";
    std::ofstream(nested) << "x";
    fs::last_write_time(nested, base + 9h);

    std::chrono::steady_clock::time_point now{};
    app->SetAutoSaveClock([&] { return now; });
    // Called once the files are in place, so that a slot chosen on load can see them.
    app->InitializeAutoSave();
    now += 3min;
    const auto before = fs::last_write_time(Folder() / "AutoSave06.osp");
    Edit();
    EXPECT_NE(fs::last_write_time(Folder() / "AutoSave06.osp"), before) << "slot 06 follows the newest copy, 05";
    EXPECT_EQ(ReadFile(Folder() / "AutoSave51.osp"), "x") << "the copy in a sub-folder is no slot";
}

class ImportTest : public ControllerTest {};

TEST_F(ImportTest, DroppedSamplesAreOneUndoStepCountedByWhatWasCreated)
{
    const std::string wav = (data / "tone.wav").string();
    std::vector<float> tone(4800);
    // A square wave that flips every 24 samples: a period of 48 samples, 1000 Hz at 48000 samples
    // a second, for 0.1 s.
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = (i / 24) % 2 ? 0.5f : -0.5f;
    const auto bytes = WaveFile::Save(tone, 48000, 1);
    ASSERT_TRUE(bytes);
    std::ofstream(wav, std::ios::binary).write(reinterpret_cast<const char*>(bytes->data()), std::streamsize(bytes->size()));
    const std::string dmc = (data / "drum.dmc").string();
    std::ofstream(dmc, std::ios::binary) << std::string(64, '\x55');
    const std::string broken = (data / "broken.wav").string();
    // Two kinds of failure: this file exists but ends after its first four bytes, while the
    // missing one is never created.
    std::ofstream(broken, std::ios::binary) << "RIFF";
    const std::string missing = (data / "missing.wav").string();

    const struct {
        const char* what;
        std::vector<std::string> paths;
        int created;
    } cases[] = {
        {"a WAV and a DPCM file", {wav, dmc}, 2},
        {"one good among unreadable ones", {broken, wav, missing}, 1},
        {"nothing readable", {broken, missing}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Start();
        scene.root.GetToast().Hide();
        // Counted after the start, so the comparison covers the import alone. Two files still add
        // one step, and an import that creates nothing adds none, which would otherwise leave an
        // undo without effect.
        const int32_t steps = app->UndoRedoManager()->StepCount();
        app->ImportSamplesInCurrentProject(c.paths);
        EXPECT_EQ(int(app->Project()->Samples().size()), c.created);
        EXPECT_EQ(app->UndoRedoManager()->StepCount(), steps + (c.created > 0 ? 1 : 0));
        EXPECT_FALSE(app->UndoRedoManager()->HasTransactionInProgress());
        EXPECT_FALSE(app->Project()->IsPlayerWriteLockHeld()) << "the write lock was released";
        if (c.created > 0) {
            EXPECT_EQ(scene.root.GetToast().Text(), OstraStudio::SamplesImportedToast.Format(c.created));
            app->UndoRedoManager()->Undo();
            EXPECT_TRUE(app->Project()->Samples().empty()) << "one undo removes the whole import";
        }
        app.reset();
    }
}

} // namespace
} // namespace ostra::testing
