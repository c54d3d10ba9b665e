// The real program's main window at two widths on a display of its own:
// screenshots of the panes (kept in the build tree), the explorer's width
// from the stored splitter position, and the toolbar's tooltip line filled
// by hovering a button.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "startup/ChildProcess.h"
#include "startup/StudioWindowSession.h"
#include "startup/X11Screenshot.h"

namespace fs = std::filesystem;
using ostra::testing::CaptureWindow;
using ostra::testing::ChildProcess;
using ostra::testing::Environment;
using ostra::testing::Screenshot;
using ostra::testing::StudioWindowSession;
using ostra::testing::WriteStudioSettings;
using namespace std::chrono_literals;

namespace {

// How many pixels of the rectangle are brighter than the dark greys of the theme.
int BrightCount(const Screenshot& shot, int x0, int y0, int x1, int y1, int threshold = 150)
{
    int count = 0;
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++)
            count += shot.Brightness(x, y) > threshold;
    return count;
}

// A display of its own, wide enough for a 1600-pixel window.
class PrivateDisplay {
public:
    PrivateDisplay()
    {
        for (int n = 300 + getpid() % 400; n < 1000 && name.empty(); n++) {
            if (fs::exists("/tmp/.X" + std::to_string(n) + "-lock"))
                continue;
            server = std::make_unique<ChildProcess>(
                "/usr/bin/Xvfb",
                std::vector<std::string>{":" + std::to_string(n), "-screen", "0", "1920x1080x24", "-nolisten", "tcp"},
                Environment());
            const fs::path socket = "/tmp/.X11-unix/X" + std::to_string(n);
            for (int i = 0; i < 100 && !fs::exists(socket); i++)
                std::this_thread::sleep_for(50ms);
            if (fs::exists(socket))
                name = ":" + std::to_string(n);
        }
        if (const char* old = std::getenv("DISPLAY"))
            previous = old;
        if (!name.empty())
            setenv("DISPLAY", name.c_str(), 1);
    }
    ~PrivateDisplay()
    {
        if (previous.empty())
            unsetenv("DISPLAY");
        else
            setenv("DISPLAY", previous.c_str(), 1);
    }
    const std::string& Name() const { return name; }

private:
    std::unique_ptr<ChildProcess> server;
    std::string name;
    std::string previous;
};

struct RunResult {
    Screenshot before;
    Screenshot hovered;
    std::string output;
    int status = -1;
};

// Starts the program with the given settings file, sizes its window, takes a
// screenshot, hovers the Help button and takes another, and closes it.
RunResult RunProgram(const std::string& displayName, int width, int height, const std::string& settings,
                     const std::string& tag, const std::string& song = {})
{
    RunResult result;
    const fs::path data = fs::temp_directory_path() / ("ostra-panes-" + std::to_string(getpid()) + "-" + tag);
    WriteStudioSettings(data, settings);
    const fs::path noPrograms = data / "bin";
    fs::create_directories(noPrograms);
    StudioWindowSession studio(0ms);
    studio.ProgramEnvironment().Set("PATH", noPrograms.string()).Set("DISPLAY", displayName);
    studio.Start(OSTRA_BINARY_DIR "/ostrastudio", song.empty() ? std::vector<std::string>{} : std::vector<std::string>{song},
                 data, song.empty() ? fs::path("New Project") : fs::path(song));
    if (!studio.Running() || ::testing::Test::HasFatalFailure())
        return result;
    studio.XDoTool("windowsize " + std::to_string(studio.Window()) + " " + std::to_string(width) + " " +
                   std::to_string(height));
    studio.MoveTo(300, 500);
    std::this_thread::sleep_for(2s);
    result.before = CaptureWindow(studio.Window());
    result.before.SavePng(fs::path(OSTRA_BINARY_DIR) / ("window-panes-" + tag + ".png"));
    studio.MoveTo(width - 18, 20);
    std::this_thread::sleep_for(1s);
    result.hovered = CaptureWindow(studio.Window());
    result.hovered.SavePng(fs::path(OSTRA_BINARY_DIR) / ("window-panes-" + tag + "-hover.png"));

    result.status = studio.Close().value_or(-1);
    result.output = studio.Output();
    std::error_code ignored;
    fs::remove_all(data, ignored);
    return result;
}

// The centre of the first dark band (a split's handle) along a row or column
// of the screenshot, from `from` towards `to`; -1 when there is none.
int FindHandle(const Screenshot& image, bool alongRow, int fixed, int from, int to)
{
    const auto dark = [&](int i) {
        return alongRow ? image.Brightness(i, fixed) < 17 : image.Brightness(fixed, i) < 17;
    };
    for (int i = from; i + 2 < to; i++)
        if (dark(i) && dark(i + 1) && dark(i + 2)) {
            int end = i;
            while (end < to && dark(end))
                end++;
            return (i + end) / 2;
        }
    return -1;
}

const char* kQuietStart = "[General]\nVersion=2\nShowTutorial=false\nCheckUpdates=false\n";

} // namespace

TEST(WindowPanes, ScreenshotsAtTwoWidthsStoredSplittersAndTheTooltipLine)
{
    PrivateDisplay display;
    ASSERT_FALSE(display.Name().empty()) << "no display of our own could be started";
    const struct {
        int width;
        const char* settings;
        int explorerWidth;
        int sequencerHeight;
        const char* tag;
    } cases[] = {
        {1600, "", 480, 300, "1600"},
        {1400, "", 480, 300, "1400"},
        {1600, "[OstraContainer]\nVerticalSplitterPos=700\nHorizontalSplitterPos=200\n", 700, 200, "1600-stored"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        const RunResult run = RunProgram(display.Name(), c.width, 900, std::string(kQuietStart) + c.settings, c.tag);
        ASSERT_FALSE(run.before.Empty()) << run.output;
        ASSERT_EQ(run.before.width, c.width);
        EXPECT_EQ(run.status, 0) << run.output;
        const Screenshot& shot = run.before;
        // The toolbar's bottom line, the explorer's split handle in the empty
        // lower pane, and the handle between sequencer and lower pane.
        EXPECT_LT(shot.Brightness(c.width / 2, 39), 17);
        EXPECT_GT(shot.Brightness(c.width / 2, 40), 17);
        EXPECT_NEAR(FindHandle(shot, true, 700, c.width / 3, c.width), c.width - c.explorerWidth, 2);
        EXPECT_NEAR(FindHandle(shot, false, 60, 60, 850), 40 + c.sequencerHeight, 2);
        // Hovering Help writes its tooltip into the line left of it.
        const int lineLeft = c.width - 36 - 300;
        EXPECT_EQ(BrightCount(shot, lineLeft, 0, c.width - 40, 40), 0) << "an empty tooltip line";
        EXPECT_GT(BrightCount(run.hovered, lineLeft, 0, c.width - 40, 40), 30) << "the Help tooltip drawn";
    }
}

// A song whose first channel plays an instrument opens its first piano-roll
// track in the lower pane.
TEST(WindowPanes, TheDemoSongOpensThePianoRollBelowTheSequencer)
{
    const fs::path song = fs::path(OSTRA_BINARY_DIR) / "DemoSongs" / "MountainKing.osp";
    if (!fs::exists(song))
        GTEST_SKIP() << "no demo song built: " << song;
    PrivateDisplay display;
    ASSERT_FALSE(display.Name().empty());
    const RunResult run = RunProgram(display.Name(), 1600, 900, kQuietStart, "demo", song.string());
    ASSERT_FALSE(run.before.Empty()) << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("PianoRoll: editing MountainKing / "), std::string::npos) << run.output;
    // The lower pane is no longer the empty background: the editor draws there.
    EXPECT_GT(BrightCount(run.before, 0, 360, 1110, 890), 50);
}
