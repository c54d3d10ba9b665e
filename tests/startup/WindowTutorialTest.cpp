// A first start of the real program (no settings file, so ShowTutorial is
// on) opens the welcome tour. Its image box plays the first page's
// animation rather than staying black, and Escape turns to the next page,
// whose animation shows something else.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <thread>

#include <unistd.h>

#include "startup/StudioWindowSession.h"
#include "startup/X11Screenshot.h"

namespace fs = std::filesystem;
using ostra::testing::CaptureWindow;
using ostra::testing::Screenshot;
using ostra::testing::StudioWindowSession;
using namespace std::chrono_literals;

namespace {

struct Box {
    int x = 0, y = 0, width = 0, height = 0;
};

// The dialog's window rectangle from the line the dialog stack logs when it
// shows the tour: "dialog: Welcome to OstraStudio <w>x<h> at <x>,<y>".
std::optional<Box> TourDialog(const std::string& output)
{
    static const std::regex line("dialog: Welcome to OstraStudio (\\d+)x(\\d+) at (\\d+),(\\d+)");
    std::smatch match;
    if (!std::regex_search(output, match, line))
        return std::nullopt;
    return Box{std::stoi(match[3]), std::stoi(match[4]), std::stoi(match[1]), std::stoi(match[2])};
}

// The image box: 960x540 at the dialog's bottom left, above the button row
// (check box and buttons, 40 px at scale 1). The inner part keeps clear of
// its frame.
Box ImageInterior(const Box& dialog)
{
    const int left = dialog.x + (dialog.width - 960) / 2;
    const int top = dialog.y + dialog.height - 40 - 540;
    return Box{left + 20, top + 20, 960 - 40, 540 - 40};
}

// Shares of a grid of samples inside the box: lit, and different between shots.
double LitShare(const Screenshot& shot, const Box& box)
{
    int lit = 0, all = 0;
    for (int y = box.y; y < box.y + box.height; y += 6)
        for (int x = box.x; x < box.x + box.width; x += 6, ++all)
            lit += shot.Brightness(x, y) > 12;
    return double(lit) / all;
}

double ChangedShare(const Screenshot& a, const Screenshot& b, const Box& box)
{
    int changed = 0, all = 0;
    for (int y = box.y; y < box.y + box.height; y += 6)
        for (int x = box.x; x < box.x + box.width; x += 6, ++all) {
            const unsigned char* p = a.At(x, y);
            const unsigned char* q = b.At(x, y);
            changed += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 24;
        }
    return double(changed) / all;
}

// A settings folder of the test's own, gone after the program that used it.
struct DataFolder {
    fs::path path = fs::temp_directory_path() / ("ostra-tutorial-" + std::to_string(getpid()));
    DataFolder()
    {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~DataFolder()
    {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

} // namespace

TEST(WindowTutorial, TheFirstPagePlaysItsAnimationAndEscapeTurnsToTheNext)
{
    const DataFolder data; // no settings file: a first start
    StudioWindowSession studio(0ms);
    ASSERT_NO_FATAL_FAILURE(studio.Start(OSTRA_BINARY_DIR "/ostrastudio", {}, data.path, "New Project"));

    std::optional<Box> dialog;
    for (int wait = 0; wait < 100 && !dialog; ++wait) {
        std::this_thread::sleep_for(100ms);
        dialog = TourDialog(studio.Output());
    }
    ASSERT_TRUE(dialog.has_value()) << "the tour did not open on a first start: " << studio.Output();
    const Box image = ImageInterior(*dialog);

    std::this_thread::sleep_for(1s);
    const Screenshot first = CaptureWindow(studio.Window());
    first.SavePng(fs::path(OSTRA_BINARY_DIR) / "window-tutorial-page0.png");
    ASSERT_GE(first.width, image.x + image.width);
    ASSERT_GE(first.height, image.y + image.height);
    // The first page records the main window: dark, but never black, and
    // with light text and lines across it.
    EXPECT_GT(LitShare(first, image), 0.5) << "the image box is still black after a second";

    ASSERT_NO_FATAL_FAILURE(studio.Keys("Escape"));
    std::this_thread::sleep_for(1s);
    const Screenshot second = CaptureWindow(studio.Window());
    second.SavePng(fs::path(OSTRA_BINARY_DIR) / "window-tutorial-page1.png");
    EXPECT_GT(LitShare(second, image), 0.5);
    EXPECT_GT(ChangedShare(first, second, image), 0.05) << "Escape left the picture as it was";
}
