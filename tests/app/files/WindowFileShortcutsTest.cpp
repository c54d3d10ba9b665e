// The real program under a virtual display: the file shortcuts pressed with
// xdotool, the system dialogs answered by a dialog script, and the files
// they wrote read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>

#include "model/project/Project.h"
#include "model/project/ProjectFile.h"
#include "platform/media/WaveFile.h"
#include "startup/StudioWindowSession.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace ostra::testing {
namespace {

// Polls every 100 ms, so 30 s means up to 300 looks. A size above zero shows that writing has
// begun, not that it is complete. The existence check comes first because file_size throws for a
// missing file.
bool WaitForFile(const fs::path& path, std::chrono::seconds timeout)
{
    for (auto waited = 0ms; waited < timeout; waited += 100ms) {
        if (fs::exists(path) && fs::file_size(path) > 0)
            return true;
        std::this_thread::sleep_for(100ms);
    }
    return false;
}

TEST(WindowFileShortcutsTest, NewOpenSaveSaveAsAndExportFromTheKeyboard)
{
    // The process id keeps runs at the same time out of each other's folder.
    const fs::path data = fs::temp_directory_path() / ("ostra-file-keys-" + std::to_string(getpid()));
    WriteStudioSettings(data, "[General]\nShowTutorial=False\n");
    const fs::path first = data / "first.osp", second = data / "second.osp", wav = data / "song.wav";
    // One answer per line, used in the order the dialogs open: Save, Save As, Open, Export.
    // Changing the keys below means changing these lines too.
    std::ofstream(data / "script.txt") << first.string() << "\n" << second.string() << "\n" << first.string() << "\n"
                                       << wav.string() << "\n";

    // Each key waits for the dialogs and the file work it starts.
    StudioWindowSession studio(1500ms);
    // Set before Start, because a process receives its environment when it is launched.
    studio.ProgramEnvironment().Set("OSTRA_DIALOG_SCRIPT", (data / "script.txt").string());
    ASSERT_NO_FATAL_FAILURE(studio.Start(OSTRA_BINARY_DIR "/ostrastudio", {}, data, "New Project"));
    std::this_thread::sleep_for(2s);

    studio.Keys("ctrl+s");
    studio.Keys("ctrl+shift+s");
    // Save As has moved the project on to second.osp, so a title with first.osp shows that the
    // open took effect.
    studio.Keys("ctrl+o");
    EXPECT_TRUE(studio.WaitForTitle(first, 10s)) << "opened";
    studio.Keys("ctrl+n");
    EXPECT_TRUE(studio.WaitForTitle("New Project", 10s)) << "a new project";
    studio.Keys("ctrl+e");
    studio.Keys("Return");
    EXPECT_TRUE(WaitForFile(wav, 30s));
    // The file may still be growing when the wait returns; this leaves time to finish before the
    // window closes.
    std::this_thread::sleep_for(1s);
    studio.Close();

    const std::string output = studio.Output();
    const char* dialogs[] = {"system dialog: save Save Project", "system dialog: save Save Project",
                             "system dialog: open Open File", "system dialog: save Export WAV"};
    size_t at = 0;
    for (const char* line : dialogs) {
        // Each search starts one character past the previous match, so the two equal Save Project
        // lines need two separate dialogs, in this order. Other output may stand between them.
        at = output.find(line, at);
        ASSERT_NE(at, std::string::npos) << line << "\n" << output;
        at++;
    }
    std::string error;
    EXPECT_NE(ProjectFile::Load(first.string(), error), nullptr) << error;
    EXPECT_NE(ProjectFile::Load(second.string(), error), nullptr) << error;
    int rate = 0;
    std::vector<float> left, right;
    EXPECT_TRUE(WaveFile::Load(wav.string(), rate, left, right));
    EXPECT_EQ(rate, 48000);
    EXPECT_FALSE(right.empty()) << "stereo";
    // With an error code remove_all reports a failure instead of throwing, so a cleanup problem
    // does not fail the test.
    std::error_code ignored;
    fs::remove_all(data, ignored);
}

} // namespace
} // namespace ostra::testing
