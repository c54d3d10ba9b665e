// The save dialog hands the caller a temporary file beside the target, which
// replaces the target only when the caller reports success.
#include <gtest/gtest.h>

#include "ControllerFixture.h"
#include "app/OstraStudio.h"
#include "model/project/Project.h"
#include "model/project/ProjectFile.h"
#include "platform/dialogs/FileDialogs.h"

namespace ostra::testing {
namespace {

using SafeSaveTest = ControllerTest;

TEST_F(SafeSaveTest, TheTargetChangesOnlyWhenTheWriterSucceeds)
{
    const fs::path target = data / "kept.osp";
    // The temporary stream closes at the end of the statement, so the old bytes are on disk before
    // the dialog opens. The answer set next stands for the user's choice of that file.
    std::ofstream(target, std::ios::binary) << "previous bytes";
    fileAnswer = std::vector<std::string>{target.string()};
    std::string folder;
    // The failing writer goes first: it has to leave the old bytes, which the second round then
    // replaces.
    const struct {
        bool result;
        const char* expected;
    } cases[] = {{false, "previous bytes"}, {true, "new bytes"}};
    for (const auto& c : cases) {
        FileDialogs::AskSaveFileAsync("Save Project", "kept.osp", {"osp"}, {"OstraStudio Projects"}, true, folder,
                                      [&](PlatformFile& file) {
                                          // The caller is told the target's path and name,
                                          // although the stream it writes to belongs to the
                                          // temporary file.
                                          EXPECT_EQ(file.Uri, target.string());
                                          EXPECT_EQ(file.DisplayName, "kept.osp");
                                          EXPECT_EQ(ReadFile(target).empty(), false) << "the target is not truncated while the caller writes";
                                          *file.Stream << "new bytes";
                                          return c.result;
                                      });
        EXPECT_EQ(ReadFile(target), c.expected);
        // The temporary file is made beside the target, so a leftover would show up as a second
        // entry, after a failed write as well as after a good one.
        size_t entries = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(data))
            entries++;
        EXPECT_EQ(entries, 1u) << "no temporary file is left behind";
    }
}

TEST_F(SafeSaveTest, TheSaveDialogWritesTheProjectWithTheTargetsName)
{
    Start();
    const fs::path target = data / "chosen.osp";
    std::ofstream(target, std::ios::binary) << "older";
    fileAnswer = std::vector<std::string>{target.string()};
    // The callback has run by the time the call returns here, so the result can be checked
    // directly.
    bool result = false;
    app->AskSaveProjectToStorageAsync([&](bool saved) { result = saved; });
    EXPECT_TRUE(result);
    // The project must take the name of the file the user chose. Taking it from the file being
    // written would leave the project and the window title pointing at the temporary one.
    EXPECT_EQ(app->Project()->Uri(), target.string());
    EXPECT_EQ(app->Project()->Filename(), "chosen.osp");
    EXPECT_EQ(frame.titles.back(), OstraStudio::BuildTitle(Platform::ApplicationVersion(), "chosen.osp"));
    EXPECT_EQ(scene.root.GetToast().Text(), OstraStudio::ProjectSaveSuccess.Value());
    std::string error;
    // Loading the file again shows that a complete project replaced the older bytes, not just that
    // a save was reported.
    EXPECT_NE(ProjectFile::Load(target.string(), error), nullptr);
}

} // namespace
} // namespace ostra::testing
