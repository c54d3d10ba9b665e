// The real program under a virtual display: the file shortcuts pressed with
// xdotool, the system dialogs answered by a dialog script, and the files
// they wrote read back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>

#include "model/project/Project.h"
#include "model/project/ProjectFile.h"
#include "platform/media/WaveFile.h"
#include "startup/ChildProcess.h"
#include "startup/X11Windows.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace ostra::testing {
namespace {

void Press(unsigned long window, const std::string& keys)
{
    const std::string command = "xdotool key --window " + std::to_string(window) + " " + keys;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::this_thread::sleep_for(1500ms);
}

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
    const fs::path data = fs::temp_directory_path() / ("ostra-file-keys-" + std::to_string(getpid()));
    fs::create_directories(data / "OstraStudio");
    std::ofstream(data / "OstraStudio" / "OstraStudio.ini") << "[General]\nShowTutorial=False\n";
    const fs::path first = data / "first.osp", second = data / "second.osp", wav = data / "song.wav";
    std::ofstream(data / "script.txt") << first.string() << "\n" << second.string() << "\n" << first.string() << "\n"
                                       << wav.string() << "\n";

    Environment environment;
    environment.Set("XDG_DATA_HOME", data.string()).Set("OSTRA_DIALOG_SCRIPT", (data / "script.txt").string());
    X11Windows windows;
    ASSERT_TRUE(windows.Connected());
    ChildProcess program(OSTRA_BINARY_DIR "/ostrastudio", {}, environment);
    ASSERT_TRUE(program.Started());
    const auto window = windows.WaitForWindow("OstraStudio 1.0.0 - New Project", program.Pid(), 30s);
    ASSERT_TRUE(window.has_value()) << program.Output();
    std::this_thread::sleep_for(2s);

    Press(*window, "ctrl+s");
    Press(*window, "ctrl+shift+s");
    Press(*window, "ctrl+o");
    EXPECT_TRUE(windows.WaitForWindow("OstraStudio 1.0.0 - first.osp", program.Pid(), 10s)) << "opened";
    Press(*window, "ctrl+n");
    EXPECT_TRUE(windows.WaitForWindow("OstraStudio 1.0.0 - New Project", program.Pid(), 10s)) << "a new project";
    Press(*window, "ctrl+e");
    Press(*window, "Return");
    EXPECT_TRUE(WaitForFile(wav, 30s));
    std::this_thread::sleep_for(1s);
    windows.RequestClose(*window);
    program.WaitForExit(20s);

    const std::string output = program.Output();
    const char* dialogs[] = {"system dialog: save Save Project", "system dialog: save Save Project",
                             "system dialog: open Open File", "system dialog: save Export WAV"};
    size_t at = 0;
    for (const char* line : dialogs) {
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
    std::error_code ignored;
    fs::remove_all(data, ignored);
}

} // namespace
} // namespace ostra::testing
