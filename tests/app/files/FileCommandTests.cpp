// The project file commands on a fake window with scripted system dialogs.
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

#include "app/ControllerFixture.h"
#include "app/files/AutoSaveSlot.h"
#include "model/project/Project.h"
#include "model/project/ProjectFile.h"
#include "model/project/UndoRedoManager.h"
#include "model/song/Song.h"
#include "support/FileSizeLimit.h"

namespace ostra::testing {
namespace {

// Fixture for the file commands. A test sets boxAnswer and fileAnswer before a command, and the
// requests the command made are then read from boxes and fileRequests.
class FileCommandTest : public ControllerTest {
protected:
    // One completed undo step.
    void Edit(const std::string& name = "edited")
    {
        app->UndoRedoManager()->BeginTransaction(TransactionScope::Project);
        app->Project()->SetName(name);
        app->UndoRedoManager()->EndTransaction(false);
    }

    // Writes a separate project straight through ProjectFile, past the controller, so the project
    // in the app and the recent files are not involved.
    std::string SaveProjectFile(const std::string& fileName, const std::string& projectName = "Saved")
    {
        Project saved(true);
        saved.SetName(projectName);
        const std::string path = (data / fileName).string();
        EXPECT_TRUE(ProjectFile::Save(saved, path));
        return path;
    }

    // The file object lives only until this helper returns, and OpenProject gets a plain pointer
    // to it. The ASSERT leaves just this helper, so callers check the project themselves.
    void Open(const std::string& path)
    {
        std::unique_ptr<PlatformFile> file = PlatformFile::FromUri(path, false);
        ASSERT_NE(file, nullptr);
        app->OpenProject(file.get(), false);
    }
};

// A minimal format-0 file: one quarter note C4 at 120 BPM.
std::string TinyMidiFile()
{
    const unsigned char bytes[] = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96,
                                   'M', 'T', 'r', 'k', 0, 0, 0, 12,
                                   0x00, 0x90, 60, 100, 0x60, 0x80, 60, 0, 0x00, 0xFF, 0x2F, 0x00};
    // The size is passed explicitly because the data holds zero bytes, at which a plain C string
    // would end.
    return std::string(reinterpret_cast<const char*>(bytes), sizeof(bytes));
}

// Going on means a clean history, a completed save or a No. An empty result stands for a callback
// that was never called, which is different from one called with false.
TEST_F(FileCommandTest, TheQuestionGoesOnOnlyWhenAllowed)
{
    const struct {
        const char* what;
        bool dirty;
        DialogResult answer;
        bool chooseFile;
        std::optional<bool> result; // none: the callback is not called
    } cases[] = {
        {"clean history", false, DialogResult::Cancel, false, true},
        {"Yes, saved", true, DialogResult::Yes, true, true},
        {"Yes, save dialog cancelled", true, DialogResult::Yes, false, std::nullopt},
        {"No", true, DialogResult::No, false, true},
        {"Cancel", true, DialogResult::Cancel, false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what an earlier case may have left, so that each case starts from the same
        // settings.
        Settings::LastProjectFileUri.clear();
        Start();
        if (c.dirty)
            Edit();
        boxes.clear();
        boxAnswer = c.answer;
        const fs::path target = data / "answer.osp";
        // Removed first, so that the check for the file below can only see a save made by this
        // case.
        fs::remove(target);
        fileAnswer = c.chooseFile ? std::optional(std::vector<std::string>{target.string()}) : std::nullopt;
        std::optional<bool> result;
        app->TrySaveProjectAsync([&](bool goOn) { result = goOn; });
        // Compared right after the call: the scripted answers arrive before TrySaveProjectAsync
        // returns, so there is nothing to wait for.
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(boxes.size(), c.dirty ? 1u : 0u);
        if (c.dirty) {
            EXPECT_EQ(boxes[0].buttons, MessageBoxButtons::YesNoCancel);
            EXPECT_EQ(boxes[0].text, OstraStudio::SaveChangesDialog.Value());
        }
        // chooseFile doubles as the expectation, since the one case that picks a file is also the
        // one that saves.
        EXPECT_EQ(fs::exists(target), c.chooseFile);
        app.reset();
    }
}

// The extension is matched without regard to case, so a.OSP opens as a normal project file. A
// .osp.bak has the same format but opens without a file name, as a MIDI import does, and neither
// enters the recent files.
TEST_F(FileCommandTest, WhatOpensByItsExtension)
{
    const std::string upper = SaveProjectFile("a.OSP", "Upper");
    const std::string backup = SaveProjectFile("a.osp.bak", "Backup");
    const std::string midi = (data / "tune.mid").string();
    // The temporary stream closes at the end of the statement, so the whole file is on disk before
    // it is opened.
    std::ofstream(midi, std::ios::binary) << TinyMidiFile();
    const struct {
        std::string path;
        std::string filename; // the project's display name after the open
        bool remembered;      // becomes the last project and a recent file
        bool hasSong;
    } cases[] = {
        {upper, "a.OSP", true, true},
        {backup, "", false, true},
        {midi, "", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        Settings::LastProjectFileUri = "/previous.osp";
        Settings::RecentFilesUris.clear();
        Start();
        // Cleared after the start, so the last title read below comes from the open.
        frame.titles.clear();
        Open(c.path);
        ASSERT_NE(app->Project(), nullptr);
        EXPECT_EQ(app->Project()->Filename(), c.filename);
        EXPECT_EQ(frame.titles.back(), OstraStudio::BuildTitle(Platform::ApplicationVersion(), c.filename));
        if (c.remembered) {
            EXPECT_EQ(Settings::LastProjectFileUri, c.path);
            ASSERT_FALSE(Settings::RecentFilesUris.empty());
            EXPECT_EQ(Settings::RecentFilesUris.front(), c.path);
        } else {
            EXPECT_TRUE(Settings::RecentFilesUris.empty());
        }
        EXPECT_EQ(!app->Project()->Songs().empty(), c.hasSong);
        app.reset();
    }
}

TEST_F(FileCommandTest, AMidiFileBecomesAProjectWithoutAFileOfItsOwn)
{
    const std::string midi = (data / "tune.mid").string();
    std::ofstream(midi, std::ios::binary) << TinyMidiFile();
    Settings::LastProjectFileUri = "/previous.osp";
    Start();
    Open(midi);
    ASSERT_NE(app->Project(), nullptr);
    EXPECT_TRUE(app->Project()->Uri().empty());
    EXPECT_EQ(Settings::LastProjectFileUri, "/previous.osp") << "a MIDI import keeps the last project";
    fileRequests.clear();
    // No answer means a cancelled dialog: the request is recorded, and the save stops there
    // without writing.
    fileAnswer = std::nullopt;
    app->SaveProjectAsync(false, {});
    ASSERT_EQ(fileRequests.size(), 1u) << "saving it asks for a file";
    EXPECT_TRUE(fileRequests[0].save);
}

TEST_F(FileCommandTest, SaveAsksOnlyWithoutAFileAndSaveAsAlways)
{
    Start();
    const fs::path target = data / "first.osp";
    fileAnswer = std::vector<std::string>{target.string()};
    std::optional<bool> result;
    // This first save gives the project its file; the checks below depend on that.
    app->SaveProjectAsync(false, [&](bool saved) { result = saved; });
    EXPECT_EQ(result, true);
    ASSERT_EQ(fileRequests.size(), 1u);
    EXPECT_EQ(fileRequests[0].title, "Save Project");

    Edit();
    // Emptied so that the first save's true cannot pass for an answer from the second.
    result.reset();
    app->SaveProjectAsync(false, [&](bool saved) { result = saved; });
    EXPECT_EQ(result, true);
    EXPECT_EQ(fileRequests.size(), 1u) << "a project with a file saves without asking";
    EXPECT_FALSE(app->UndoRedoManager()->NeedsSaving());

    fileAnswer = std::nullopt;
    app->SaveProjectAsync(true, [&](bool) { FAIL() << "a cancelled Save As calls nothing"; });
    EXPECT_EQ(fileRequests.size(), 2u) << "Save As always asks";
}

// With no file given, the second argument decides: true asks with the system dialog, false shows
// the open menu.
TEST_F(FileCommandTest, OpenWithoutAFileShowsTheDialogOrTheMenu)
{
    Start();
    fileAnswer = std::nullopt;
    app->OpenProject(nullptr, true);
    ASSERT_EQ(fileRequests.size(), 1u);
    EXPECT_FALSE(fileRequests[0].save);
    EXPECT_EQ(fileRequests[0].title, "Open File");
    ASSERT_FALSE(fileRequests[0].filters.empty());
    EXPECT_EQ(fileRequests[0].filters[0].patterns, (std::vector<std::string>{"*.mid", "*.osp"}));

    app->OpenProject(nullptr, false);
    EXPECT_EQ(fileRequests.size(), 1u) << "the menu, not the dialog";
    EXPECT_TRUE(scene.root.IsDialogActive()) << "the open menu is shown";
}

// Both ways of saving aim at the same existing file, and a size limit makes the write fail. The
// file, title, settings and dirty state must be as before, and a toast reports the error.
TEST_F(FileCommandTest, ASaveFailingPartWayKeepsTheOldFileAndTheDirtyState)
{
    const std::string path = SaveProjectFile("kept.osp", "Kept");
    Start(path);
    // A name that does not compress, so the new file is larger than the limit.
    std::string noise(20000, 'a');
    // A fixed start value and wrapping 32-bit arithmetic give the same letters on each run. Evenly
    // spread over 26 letters they need about 4.7 bits each, so 20000 of them take roughly 11750
    // bytes even when packed well, far above the 512 spare bytes allowed below.
    uint32_t state = 35;
    for (char& c : noise) {
        state = state * 1664525u + 1013904223u;
        c = char('a' + (state >> 24) % 26);
    }
    Edit(noise);
    const std::string before = ReadFile(path);
    const auto titles = frame.titles.size();
    // Paths unlike the project's own, so a failed save that still recorded its file would show up.
    Settings::RecentFilesUris = {"/other.osp"};
    Settings::LastProjectFileUri = "/other.osp";

    for (const bool saveAs : {false, true}) {
        SCOPED_TRACE(saveAs ? "save as" : "save");
        fileAnswer = std::vector<std::string>{path};
        std::optional<bool> result;
        {
            // The inner block keeps the limit alive for the save alone, so the checks after it run
            // without one. The old size plus 512 bytes lets the write begin and then fail.
            FileSizeLimit limit(before.size() + 512);
            app->SaveProjectAsync(saveAs, [&](bool saved) { result = saved; });
        }
        // A failed save calls back with false, whereas a cancelled dialog calls nothing.
        EXPECT_EQ(result, false);
        EXPECT_EQ(ReadFile(path), before) << "the old file is kept byte for byte";
        EXPECT_TRUE(app->UndoRedoManager()->NeedsSaving());
        EXPECT_EQ(frame.titles.size(), titles) << "the title stays";
        EXPECT_EQ(Settings::LastProjectFileUri, "/other.osp");
        EXPECT_EQ(Settings::RecentFilesUris, std::vector<std::string>{"/other.osp"});
        EXPECT_EQ(scene.root.GetToast().Text(), OstraStudio::ProjectSaveError.Value());
    }
    // Only kept.osp may remain in the folder; a partly written file beside it would make the count
    // 2.
    size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(data))
        entries += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(entries, 1u) << "no temporary file is left behind";

    // The question's Yes branch with a failing save stops New.
    Project* current = app->Project();
    // The failed saves left the project dirty, so New asks first, and Yes leads into another save
    // that fails.
    boxAnswer = DialogResult::Yes;
    {
        FileSizeLimit limit(before.size() + 512);
        app->NewProject(false);
    }
    EXPECT_EQ(app->Project(), current) << "New does not go on after a failed save";
}

} // namespace
} // namespace ostra::testing
