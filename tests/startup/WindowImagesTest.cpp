// The real program's main window draws only images it has: a lookup of an
// image name the atlases do not hold is logged as a warning, and this test
// fails on any such line. A screenshot of the window stays in the build tree
// for a look at what was drawn.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "startup/ChildProcess.h"
#include "startup/X11Screenshot.h"
#include "startup/X11Windows.h"

namespace fs = std::filesystem;
using ostra::testing::ChildProcess;
using ostra::testing::Environment;
using ostra::testing::X11Windows;
using namespace std::chrono_literals;

namespace {

// The warning lines that name an image no atlas holds.
std::vector<std::string> UnknownImageWarnings(const std::string& output)
{
    std::vector<std::string> found;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        if (line.find("Warning: ") != std::string::npos && line.find("image") != std::string::npos)
            found.push_back(line);
    return found;
}

} // namespace

TEST(WindowImages, TheMainWindowLooksUpNoUnknownImage)
{
    const fs::path data = fs::temp_directory_path() / ("ostra-images-" + std::to_string(getpid()));
    fs::create_directories(data / "OstraStudio");
    // Without the welcome tour, whose dialog would hold the window open.
    std::ofstream(data / "OstraStudio" / "OstraStudio.ini") << "[General]\nVersion=2\nShowTutorial=false\n";
    const fs::path noPrograms = data / "bin";
    fs::create_directories(noPrograms);
    Environment environment;
    environment.Set("XDG_DATA_HOME", data.string()).Set("PATH", noPrograms.string());
    X11Windows windows;
    ASSERT_TRUE(windows.Connected());
    ChildProcess program(OSTRA_BINARY_DIR "/ostrastudio", {}, environment);
    ASSERT_TRUE(program.Started());

    const char* title = "OstraStudio 1.0.0 - New Project";
    auto window = windows.WaitForWindow(title, program.Pid(), 30s);
    ASSERT_TRUE(window.has_value()) << "no main window appeared: " << program.Output();
    // Some frames, so that every control of the window has been built and drawn.
    std::this_thread::sleep_for(2s);
    window = windows.WaitForWindow(title, program.Pid(), 10s);
    ASSERT_TRUE(window.has_value()) << program.Output();
    const fs::path screenshot = fs::path(OSTRA_BINARY_DIR) / "window-images.png";
    EXPECT_TRUE(ostra::testing::CaptureWindow(*window).SavePng(screenshot)) << screenshot;

    std::optional<int> status;
    for (int attempt = 0; attempt < 20 && !status && window; ++attempt) {
        windows.RequestClose(*window);
        status = program.WaitForExit(1s);
        if (!status)
            window = windows.WaitForWindow(title, program.Pid(), 5s);
    }
    const std::string output = program.Output();
    std::error_code ignored;
    fs::remove_all(data, ignored);
    ASSERT_TRUE(status.has_value()) << "the program did not end: " << output;
    EXPECT_EQ(*status, 0) << output;
    EXPECT_EQ(UnknownImageWarnings(output), std::vector<std::string>()) << output;
}
