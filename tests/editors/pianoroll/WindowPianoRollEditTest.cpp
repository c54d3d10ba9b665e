// The real program on a copy of the piano roll's fixture under Xvfb: a click
// on the Lead row makes a one-bar block and a second click opens it in the
// note editor. An A4 drawn there and dragged 84 px up, Ctrl-dragged a bar to
// the right, transposed, undone, lengthened by its end and pasted at the
// ruler's 768th pixel, each saved with Ctrl+S and the saved song rendered
// offline and measured: pitches at the notes' times, lengths by where the
// sound stops. The screenshots stay in the build tree for a look.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "engine/RenderMeasures.h"
#include "engine/players/WavPlayer.h"
#include "model/project/Project.h"
#include "model/project/ProjectFile.h"
#include "model/song/Song.h"
#include "ostracore/binding/OstraCore.h"
#include "render/types/Rectangle.h"
#include "startup/ProjectWindowTest.h"
#include "startup/StudioWindowSession.h"
#include "startup/X11Screenshot.h"
#include "tests/editors/sequencer/SequencerHeaderTop.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace ostra::testing {
namespace {

constexpr double E5 = 659.26;
constexpr double F5 = 698.46;

// The saved song rendered offline: its left channel's pitch and level.
struct Render {
    std::vector<float> stereo;

    double PitchAt(double from, double to) const { return test::Fundamental(test::LeftChannel(stereo, from, to)); }
    double LevelAt(double from, double to) const { return test::Rms(test::LeftChannel(stereo, from, to)); }
};

Render RenderFile(const fs::path& path)
{
    Render render;
    std::string error;
    std::unique_ptr<Project> project = ProjectFile::Load(path.string(), error);
    EXPECT_NE(project, nullptr) << error;
    if (!project)
        return render;
    WavPlayer player(test::kMeasureRate, 1);
    if (std::optional<std::vector<float>> samples = player.GetSongSamples(project->Songs()[0].get(), 0, nullptr))
        render.stereo = std::move(*samples);
    EXPECT_FALSE(render.stereo.empty());
    return render;
}

class WindowPianoRollEditTest : public ProjectWindowTest {
protected:
    WindowPianoRollEditTest() : ProjectWindowTest("pianoroll-edit", 400ms) {}

    void SetUp() override
    {
        OstraCore::Initialize();
        ProjectWindowTest::SetUp();
        song = data / "pianoroll.osp";
        // A copy, so the program's saves cannot change the committed fixture.
        fs::copy_file(fs::path(OSTRA_SOURCE_DIR) / "tests/editors/fixtures/pianoroll.osp", song,
                      fs::copy_options::overwrite_existing);
        // No tour over the window, undo kept over the saves, and a narrow
        // project explorer: the ruler's 768th pixel must be in view.
        WriteStudioSettings(data, "[General]\nShowTutorial=False\nClearUndoRedoOnSave=False\n"
                                  "[OstraContainer]\nVerticalSplitterPos=160\nHorizontalSplitterPos=200\n");
    }
    void Shot(const std::string& name)
    {
        EXPECT_TRUE(CaptureWindow(studio.Window())
                        .SavePng(fs::path(OSTRA_BINARY_DIR) / ("window-pianoroll-edit-" + name + ".png")));
    }
    Render SaveAndRender(const std::string& name)
    {
        EXPECT_TRUE(studio.SaveWithCtrlS(song)) << "the program did not save";
        const fs::path copy = data / (name + ".osp");
        fs::copy_file(song, copy, fs::copy_options::overwrite_existing);
        return RenderFile(copy);
    }

    void StartProgram()
    {
        WithoutHelperPrograms();
        ASSERT_NO_FATAL_FAILURE(StartStudio());
        std::this_thread::sleep_for(2s);
    }

    // A click on the Lead row's first bar makes a block there, a second
    // click (after the double-click time) opens it. The master channel's
    // row comes first.
    void OpenLeadTrack()
    {
        const Screenshot shot = CaptureWindow(studio.Window());
        const int top = SequencerHeaderTop(shot);
        ASSERT_GE(top, 0) << "no sequencer header column";
        const int leadRowY = top + 18 + 32 + 16;
        studio.ClickAt(160 + 20, leadRowY);
        std::this_thread::sleep_for(700ms);
        studio.ClickAt(160 + 20, leadRowY);
        std::this_thread::sleep_for(1s);
        ASSERT_NE(studio.Output().find("PianoRoll: editing"), std::string::npos) << studio.Output();
    }
    // The note grid's window rectangle, as the editor last logged it. The
    // editor lays out (and logs) on a resize; opening it in a pane of its
    // size may not, so the window is made a pixel lower and back first.
    std::optional<Rectangle> Grid()
    {
        const Screenshot shot = CaptureWindow(studio.Window());
        for (int height : {shot.height - 1, shot.height})
            studio.XDoTool("windowsize --sync " + std::to_string(studio.Window()) + " " + std::to_string(shot.width) +
                           " " + std::to_string(height));
        std::this_thread::sleep_for(500ms);
        const std::string output = studio.Output();
        const std::regex line("PianoRoll: grid (-?\\d+),(-?\\d+) (\\d+)x(\\d+)");
        std::optional<Rectangle> found;
        for (auto it = std::sregex_iterator(output.begin(), output.end(), line); it != std::sregex_iterator(); ++it)
            found = Rectangle(std::stoi((*it)[1]), std::stoi((*it)[2]), std::stoi((*it)[3]), std::stoi((*it)[4]));
        return found;
    }

};

TEST_F(WindowPianoRollEditTest, DragsCopiesTransposesResizesAndPastesAsTheSongPlaysThem)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_NO_FATAL_FAILURE(OpenLeadTrack());
    const std::optional<Rectangle> grid = Grid();
    Shot("opened");
    ASSERT_TRUE(grid.has_value()) << studio.Output();
    ASSERT_GT(grid->width, 800) << "the ruler's 768th pixel must be in view";
    // One pixel a tick at zoom 1, 12 pixels a row; the bar opens at the left
    // edge with the A4 row at mid-height. 96 ticks (0.5 s at 120 BPM) a note.
    const int left = grid->x, mid = grid->y + grid->height / 2;
    studio.ClickAt(left + 5, mid);
    studio.DragFromTo(left + 48, mid, left + 48, mid - 84);
    Shot("moved");
    const Render moved = SaveAndRender("moved");
    EXPECT_NEAR(moved.PitchAt(0.05, 0.45), E5, E5 * 0.005);

    studio.XDoTool("keydown ctrl");
    studio.DragFromTo(left + 48, mid - 84, left + 48 + 384, mid - 84);
    studio.XDoTool("keyup ctrl");
    Shot("copied");
    const Render copied = SaveAndRender("copied");
    EXPECT_NEAR(copied.PitchAt(0.05, 0.45), E5, E5 * 0.005);
    EXPECT_NEAR(copied.PitchAt(2.05, 2.45), E5, E5 * 0.005);

    studio.Keys("Up");
    const Render transposed = SaveAndRender("transposed");
    EXPECT_NEAR(transposed.PitchAt(0.05, 0.45), E5, E5 * 0.005);
    EXPECT_NEAR(transposed.PitchAt(2.05, 2.45), F5, F5 * 0.005);
    studio.Keys("ctrl+z");
    const Render undone = SaveAndRender("undone");
    EXPECT_NEAR(undone.PitchAt(2.05, 2.45), E5, E5 * 0.005);

    // The first note's end zone, 96 pixels on: it sounds a second.
    studio.DragFromTo(left + 93, mid - 84, left + 93 + 96, mid - 84);
    Shot("lengthened");
    const Render lengthened = SaveAndRender("lengthened");
    const double level = lengthened.LevelAt(0.1, 0.4);
    ASSERT_GT(level, 0.01);
    EXPECT_NEAR(lengthened.PitchAt(0.55, 0.95), E5, E5 * 0.005);
    EXPECT_LT(lengthened.LevelAt(1.3, 1.9), level * 0.01);

    // Everything copied and pasted at the ruler's 768th pixel: 4 s on.
    studio.Keys("ctrl+a");
    studio.Keys("ctrl+c");
    studio.ClickAt(left + 768, grid->y - 18);
    studio.Keys("ctrl+v");
    Shot("pasted");
    const Render pasted = SaveAndRender("pasted");
    EXPECT_NEAR(pasted.PitchAt(4.05, 4.95), E5, E5 * 0.005);
    EXPECT_NEAR(pasted.PitchAt(6.05, 6.45), E5, E5 * 0.005);
    EXPECT_LT(pasted.LevelAt(5.3, 5.9), level * 0.01);
    EXPECT_NEAR(pasted.PitchAt(0.05, 0.95), E5, E5 * 0.005);
    studio.Close();
}

} // namespace
} // namespace ostra::testing
