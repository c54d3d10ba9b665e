// The real program's main window draws only images it has: a lookup of an
// image name the atlases do not hold is logged as a warning, and this test
// fails on any such line. A screenshot of the window stays in the build tree
// for a look at what was drawn.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "startup/StudioWindowSession.h"
#include "startup/X11Screenshot.h"

namespace fs = std::filesystem;
using ostra::testing::CaptureWindow;
using ostra::testing::StudioWindowSession;
using ostra::testing::WriteStudioSettings;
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
    // Without the welcome tour, whose dialog would hold the window open.
    WriteStudioSettings(data, "[General]\nVersion=2\nShowTutorial=false\n");
    const fs::path noPrograms = data / "bin";
    fs::create_directories(noPrograms);
    StudioWindowSession studio(0ms);
    studio.ProgramEnvironment().Set("PATH", noPrograms.string());
    ASSERT_NO_FATAL_FAILURE(studio.Start(OSTRA_BINARY_DIR "/ostrastudio", {}, data, "New Project"))
        << "no main window appeared";
    // Some frames, so that every control of the window has been built and drawn.
    std::this_thread::sleep_for(2s);
    ASSERT_TRUE(studio.WaitForTitle("New Project", 10s)) << studio.Output();
    const fs::path screenshot = fs::path(OSTRA_BINARY_DIR) / "window-images.png";
    EXPECT_TRUE(CaptureWindow(studio.Window()).SavePng(screenshot)) << screenshot;

    const std::optional<int> status = studio.Close();
    const std::string output = studio.Output();
    std::error_code ignored;
    fs::remove_all(data, ignored);
    ASSERT_TRUE(status.has_value()) << "the program did not end: " << output;
    EXPECT_EQ(*status, 0) << output;
    EXPECT_EQ(UnknownImageWarnings(output), std::vector<std::string>()) << output;
}
