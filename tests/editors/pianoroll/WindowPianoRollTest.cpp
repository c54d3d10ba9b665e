// The real program on the piano-roll fixture under Xvfb: two notes drawn
// with the pointer, saved with Ctrl+S and rendered from outside the program
// (an A4 from 0 s and an E5 from 1 s), then the second undone; a key of the
// vertical keyboard held down is drawn darker. Screenshots stay in the build
// tree for a look.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "platform/media/WaveFile.h"
#include "startup/ProjectWindowTest.h"
#include "startup/StudioWindowSession.h"
#include "startup/X11Screenshot.h"
#include "tests/engine/RenderMeasures.h"
#include "tests/support/RenderProbeRun.h"

namespace ostra::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct GridPlacement {
    int x = 0, y = 0, width = 0, height = 0;
};

// The last placement the program logged after the prefix ("x,y wxh").
std::optional<GridPlacement> LastPlacement(const std::string& output, const std::string& prefix)
{
    const std::regex line(prefix + R"( (-?\d+),(-?\d+) (\d+)x(\d+))");
    std::optional<GridPlacement> last;
    for (auto it = std::sregex_iterator(output.begin(), output.end(), line); it != std::sregex_iterator(); ++it)
        last = GridPlacement{std::stoi((*it)[1]), std::stoi((*it)[2]), std::stoi((*it)[3]), std::stoi((*it)[4])};
    return last;
}

std::optional<GridPlacement> LastGridPlacement(const std::string& output)
{
    return LastPlacement(output, "PianoRoll: grid");
}

int Brightness(const Screenshot& shot, int x, int y) { return shot.Brightness(x, y); }

class WindowPianoRollTest : public ProjectWindowTest {
protected:
    WindowPianoRollTest() : ProjectWindowTest("pianoroll", 500ms) {}

    void SetUp() override
    {
        ProjectWindowTest::SetUp();
        song = data / "pianoroll.osp";
        fs::copy_file(fs::path(OSTRA_SOURCE_DIR) / "tests/editors/fixtures/pianoroll.osp", song,
                      fs::copy_options::overwrite_existing);
        // Saving keeps the undo steps, so Ctrl+Z still works after Ctrl+S.
        WriteStudioSettings(data, "[General]\nShowTutorial=False\nClearUndoRedoOnSave=False\n");
    }
    void StartProgram()
    {
        ASSERT_NO_FATAL_FAILURE(StartStudio());
        std::this_thread::sleep_for(2s);
        output += studio.Output();
    }
    void ClickAt(int x, int y)
    {
        studio.XDoTool("mousemove" + studio.OnWindow() + std::to_string(x) + " " + std::to_string(y) + " click 1");
        // Apart enough not to make a double click.
        std::this_thread::sleep_for(700ms);
    }
    // The window while the left button is held down at the point, saved
    // under the name for a look; the button is let go again afterwards.
    Screenshot CaptureHeldAt(int x, int y, const std::string& png)
    {
        studio.XDoTool("mousemove" + studio.OnWindow() + std::to_string(x) + " " + std::to_string(y) +
                       " mousedown 1");
        Screenshot held = CaptureWindow(studio.Window());
        EXPECT_TRUE(held.SavePng(fs::path(OSTRA_BINARY_DIR) / png));
        studio.XDoTool("mouseup 1");
        return held;
    }
    // The saved song rendered from outside the program, left channel.
    std::vector<float> RenderSaved()
    {
        const fs::path wav = data / "render.wav";
        EXPECT_EQ(RunRenderProbe(song.string(), wav.string()), 0);
        int rate = 0;
        std::vector<float> left, right;
        EXPECT_TRUE(WaveFile::Load(wav.string(), rate, left, right));
        std::vector<float> stereo;
        for (size_t i = 0; i < left.size(); ++i) {
            stereo.push_back(left[i]);
            stereo.push_back(i < right.size() ? right[i] : left[i]);
        }
        return stereo;
    }

    std::string output;
};

TEST_F(WindowPianoRollTest, TwoDrawnNotesAreSavedAtTheirPitchesAndUndoRemovesTheSecond)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const std::optional<GridPlacement> grid = LastGridPlacement(output);
    ASSERT_TRUE(grid.has_value()) << output;
    Screenshot empty = CaptureWindow(studio.Window());
    ASSERT_FALSE(empty.Empty());
    EXPECT_TRUE(empty.SavePng(fs::path(OSTRA_BINARY_DIR) / "window-pianoroll-empty.png"));

    // The grid opens with 69 at mid-height; 84 pixels up is seven rows more.
    const int mid = grid->y + grid->height / 2;
    ClickAt(grid->x + 5, mid);
    ClickAt(grid->x + 200, mid - 84);
    Screenshot drawn = CaptureWindow(studio.Window());
    EXPECT_TRUE(drawn.SavePng(fs::path(OSTRA_BINARY_DIR) / "window-pianoroll-notes.png"));
    const int secondX = grid->x + 200, secondY = mid - 84;
    EXPECT_NE(Brightness(drawn, secondX, secondY), Brightness(empty, secondX, secondY));

    studio.Keys("ctrl+s");
    std::this_thread::sleep_for(1s);
    const std::vector<float> stereo = RenderSaved();
    const double a4 = test::Fundamental(test::LeftChannel(stereo, 0.05, 0.45));
    const double e5 = test::Fundamental(test::LeftChannel(stereo, 1.05, 1.45));
    EXPECT_NEAR(a4, 440.0, 440.0 * 0.005);
    EXPECT_NEAR(e5, 659.26, 659.26 * 0.005);
    // Nothing between the two notes.
    EXPECT_LT(test::Rms(test::LeftChannel(stereo, 0.6, 0.95)), 1e-3);

    // Undo takes the second note away: its cell shows the background again.
    studio.XDoTool("mousemove" + studio.OnWindow() + std::to_string(grid->x + 300) + " " + std::to_string(mid + 100));
    studio.Keys("ctrl+z");
    Screenshot undone = CaptureWindow(studio.Window());
    EXPECT_TRUE(undone.SavePng(fs::path(OSTRA_BINARY_DIR) / "window-pianoroll-undone.png"));
    EXPECT_EQ(Brightness(undone, secondX, secondY), Brightness(empty, secondX, secondY));
    EXPECT_NE(Brightness(undone, grid->x + 20, mid), Brightness(empty, grid->x + 20, mid));

    // A key of the vertical keyboard held down is drawn darker.
    const int keyX = grid->x - 10, keyY = mid;
    Screenshot held = CaptureHeldAt(keyX, keyY, "window-pianoroll-key-held.png");
    EXPECT_LT(Brightness(held, keyX, keyY), Brightness(undone, keyX, keyY));

    // The main window's strip (Ctrl+P): a white key held near its bottom edge.
    studio.Keys("ctrl+p");
    std::this_thread::sleep_for(500ms);
    output += studio.Output();
    const std::optional<GridPlacement> strip = LastPlacement(output, "Piano: strip");
    ASSERT_TRUE(strip.has_value()) << output;
    const int stripX = strip->x + strip->width / 2 + 5, stripY = strip->y + strip->height - 8;
    Screenshot shown = CaptureWindow(studio.Window());
    Screenshot stripHeld = CaptureHeldAt(stripX, stripY, "window-pianoroll-strip-held.png");
    EXPECT_LT(Brightness(stripHeld, stripX, stripY), Brightness(shown, stripX, stripY));
    // Saved again, so closing asks nothing.
    studio.Keys("ctrl+s");
    studio.Close();
}

// The lane shown from the tool panel on the square's per-note tune: a click
// at its top row over the note raises it a semitone (to the range's top).
TEST_F(WindowPianoRollTest, TheTuneLaneClickedAtItsTopRaisesTheNoteASemitone)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const std::optional<GridPlacement> grid = LastGridPlacement(output);
    ASSERT_TRUE(grid.has_value()) << output;
    const int mid = grid->y + grid->height / 2;
    ClickAt(grid->x + 5, mid);
    // The tool panel at the grid's top right: the parameter list's next
    // arrow goes from velocity to tune, then the check box shows the lane.
    const int panelRight = grid->x + grid->width - 10, panelTop = grid->y + 10;
    ClickAt(panelRight - 16, panelTop + 229);
    ClickAt(panelRight - 28, panelTop + 204);
    std::this_thread::sleep_for(500ms);
    output += studio.Output();
    const std::optional<GridPlacement> shrunk = LastGridPlacement(output);
    ASSERT_TRUE(shrunk.has_value());
    ASSERT_LT(shrunk->height, grid->height) << "the lane did not open";
    const int laneTop = shrunk->y + shrunk->height;
    Screenshot lane = CaptureWindow(studio.Window());
    EXPECT_TRUE(lane.SavePng(fs::path(OSTRA_BINARY_DIR) / "window-pianoroll-lane.png"));
    // The lane's top margin is 14 pixels: the range's top row lies there.
    ClickAt(grid->x + 30, laneTop + 14);
    Screenshot painted = CaptureWindow(studio.Window());
    EXPECT_TRUE(painted.SavePng(fs::path(OSTRA_BINARY_DIR) / "window-pianoroll-lane-painted.png"));
    studio.Keys("ctrl+s");
    std::this_thread::sleep_for(1s);
    const std::vector<float> stereo = RenderSaved();
    EXPECT_NEAR(test::Fundamental(test::LeftChannel(stereo, 0.05, 0.45)), 466.16, 466.16 * 0.005);
    studio.Close();
}

} // namespace
} // namespace ostra::testing
