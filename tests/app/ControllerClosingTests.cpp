// Closing the window: the unsaved-changes question and what follows it.
#include <gtest/gtest.h>

#include <unistd.h>

#include "ControllerFixture.h"
#include "model/project/Project.h"
#include "model/project/ProjectFile.h"
#include "model/project/UndoRedoManager.h"
#include "model/song/Song.h"

namespace ostra::testing {
namespace {

// Adds snapshots and end-state checks around TryClosing. A refused close is compared with a Kept
// taken just before it, while a completed one must leave the controller without project, players
// or streams.
class ClosingTest : public ControllerTest {
protected:
    // The state closing must leave alone when it is refused.
    struct Kept {
        // Plain addresses that own nothing. They are compared to show that the very same objects
        // survived, not equal replacements.
        Project* project;
        void* songPlayer;
        WasapiAudioStream* songStream;
    };
    Kept Snapshot() const { return {app->Project(), app->SongPlayer(), app->SongStream()}; }
    // Besides the same objects, the history must still need saving. A refused close that marked
    // the project clean would let the next attempt close without asking.
    void ExpectKept(const Kept& kept) const
    {
        EXPECT_EQ(app->Project(), kept.project);
        EXPECT_EQ(static_cast<void*>(app->SongPlayer()), kept.songPlayer);
        EXPECT_EQ(app->SongStream(), kept.songStream);
        EXPECT_TRUE(app->UndoRedoManager()->NeedsSaving());
    }
    void ExpectClosed() const
    {
        EXPECT_EQ(app->Project(), nullptr);
        EXPECT_EQ(app->SongPlayer(), nullptr);
        EXPECT_EQ(app->InstrumentPlayer(), nullptr);
        EXPECT_EQ(app->SamplePlayer(), nullptr);
        EXPECT_EQ(app->SongStream(), nullptr);
        EXPECT_EQ(app->InstrumentStream(), nullptr);
        EXPECT_EQ(app->SampleStream(), nullptr);
        // The settings writer notes what the controller holds when it runs, so this text proves
        // that everything was already released by the time of the last write.
        EXPECT_EQ(settingsWrites.back(), "no project, no players, no streams") << "the settings are written last";
    }
    // Marks the history as unsaved without an edit, which is what makes TryClosing ask.
    void MakeDirty() { app->UndoRedoManager()->ForceDirty(); }
};

// The history is left as start-up made it, so no message box may appear at all.
TEST_F(ClosingTest, ACleanHistoryClosesWithoutAsking)
{
    Start();
    EXPECT_TRUE(app->TryClosing());
    EXPECT_TRUE(boxes.empty());
    ExpectClosed();
}

TEST_F(ClosingTest, CancelAndNoToTheQuestion)
{
    Start();
    MakeDirty();
    // Cancel must change nothing and write no settings. The same controller is then asked again
    // with No, which shows that a refusal leaves it able to close later.
    boxAnswer = DialogResult::Cancel;
    const Kept kept = Snapshot();
    EXPECT_FALSE(app->TryClosing());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].buttons, MessageBoxButtons::YesNoCancel);
    EXPECT_EQ(boxes[0].text, OstraStudio::SaveChangesDialog.Value());
    EXPECT_EQ(boxes[0].title, OstraStudio::ConfirmTitle.Value());
    ExpectKept(kept);
    EXPECT_TRUE(settingsWrites.empty());

    boxAnswer = DialogResult::No;
    EXPECT_TRUE(app->TryClosing());
    ExpectClosed();
}

// The question is answered Yes twice on one controller: first with the file dialog cancelled, then
// with a target path. The project has no file of its own, so Yes alone is not enough to close.
TEST_F(ClosingTest, YesOnANewProjectAsksForAFile)
{
    Start();
    MakeDirty();
    boxAnswer = DialogResult::Yes;
    const Kept kept = Snapshot();
    fileAnswer = std::nullopt;
    EXPECT_FALSE(app->TryClosing()) << "a cancelled file dialog is a cancelled close";
    ASSERT_EQ(fileRequests.size(), 1u);
    EXPECT_TRUE(fileRequests[0].save);
    ExpectKept(kept);

    // The first attempt left the project unsaved, so this one goes through the question and the
    // file dialog again, now with a path.
    const fs::path target = data / "song.osp";
    fileAnswer = std::vector<std::string>{target.string()};
    EXPECT_TRUE(app->TryClosing());
    ExpectClosed();
    std::string error;
    // Loading the file back shows that a readable project was written, not merely that a file
    // exists.
    EXPECT_NE(ProjectFile::Load(target.string(), error), nullptr) << error;
    EXPECT_EQ(Settings::LastProjectFileUri, target.string());
    EXPECT_EQ(Settings::RecentFilesUris.front(), target.string());
    // No file with ".saving-" in its name may remain beside the finished project.
    for (const auto& entry : fs::directory_iterator(data))
        EXPECT_EQ(entry.path().filename().string().find(".saving-"), std::string::npos) << entry.path();
}

TEST_F(ClosingTest, YesOnAProjectWithItsFileSavesWithoutAsking)
{
    const fs::path file = data / "own.osp";
    // Written before Start so that the controller opens it and the project knows its file. Yes
    // then saves there and no file dialog is requested.
    Project project(true);
    ASSERT_TRUE(ProjectFile::Save(project, file.string()));
    Start(file.string());
    // Renames the model directly, so MakeDirty supplies the unsaved state. The new name must
    // appear in the reloaded file, which proves that the current content was saved.
    app->Project()->Songs()[0]->Rename("Changed");
    MakeDirty();
    boxAnswer = DialogResult::Yes;
    EXPECT_TRUE(app->TryClosing());
    EXPECT_TRUE(fileRequests.empty());
    std::string error;
    auto saved = ProjectFile::Load(file.string(), error);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->Songs()[0]->Name(), "Changed");
}

// A save that cannot be written keeps the window open and the previous file
// exactly as it was.
TEST_F(ClosingTest, AFailedSaveKeepsTheWindowAndTheOldFile)
{
    const fs::path folder = data / "locked";
    fs::create_directory(folder);
    const fs::path file = folder / "own.osp";
    Project project(true);
    ASSERT_TRUE(ProjectFile::Save(project, file.string()));
    // Taken before the failed save for a comparison of the whole content afterwards.
    const std::string before = ReadFile(file);
    Start(file.string());
    app->Project()->Songs()[0]->Rename("Changed");
    MakeDirty();
    // Without write permission on the folder no file can be created, renamed or removed in it,
    // even though the project file itself could be opened.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    // A user such as root is not bound by the permission bits. The save would succeed there, so
    // the test is skipped.
    if (access(folder.c_str(), W_OK) == 0)
        GTEST_SKIP() << "this user may write into a read-only folder";

    boxAnswer = DialogResult::Yes;
    const Kept kept = Snapshot();
    EXPECT_FALSE(app->TryClosing());
    ExpectKept(kept);
    EXPECT_EQ(scene.root.GetToast().Text(), OstraStudio::ProjectSaveError.Value());
    EXPECT_EQ(ReadFile(file), before);
    // The title still names the old file, so the failed save did not turn the project into a new
    // one.
    EXPECT_EQ(frame.titles.back(), OstraStudio::BuildTitle(Platform::ApplicationVersion(), "own.osp"));
}

} // namespace
} // namespace ostra::testing

namespace ostra::testing {
namespace {

// The same for a folder that is gone by the time of saving (as a removed
// drive), which fails for every user.
TEST_F(ClosingTest, ASaveIntoAVanishedFolderFailsAndKeepsTheWindow)
{
    const fs::path folder = data / "drive";
    fs::create_directory(folder);
    const fs::path file = folder / "own.osp";
    Project project(true);
    ASSERT_TRUE(ProjectFile::Save(project, file.string()));
    const std::string before = ReadFile(file);
    Start(file.string());
    MakeDirty();
    // The project file moves away with its folder, and a plain file then takes the folder's path.
    // Nothing can be created below a plain file, and the folder cannot be made anew there,
    // whatever the user's rights.
    fs::rename(folder, data / "elsewhere");
    std::ofstream(folder) << "not a folder";

    boxAnswer = DialogResult::Yes;
    const Kept kept = Snapshot();
    EXPECT_FALSE(app->TryClosing());
    ExpectKept(kept);
    EXPECT_EQ(scene.root.GetToast().Text(), OstraStudio::ProjectSaveError.Value());
    // The original is read from its new place, since the old path no longer leads to it.
    EXPECT_EQ(ReadFile(data / "elsewhere" / "own.osp"), before);
    EXPECT_EQ(Settings::LastProjectFileUri, file.string()) << "the last project stays as it was";
}

} // namespace
} // namespace ostra::testing
