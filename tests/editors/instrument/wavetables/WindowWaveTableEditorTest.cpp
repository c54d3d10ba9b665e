// The real application in the gallery's editor scene on the probe's
// wave-table project (4 waves of 32 frames, each a ramp): each frame is a
// bar whose top edge, in the instrument's colour, sits where the scene says
// its value is; a left stroke across frames draws them as one undo step,
// Ctrl+S saves the new values, and Ctrl+Z gives back the exact hash of the
// program's save before the stroke. The screenshots stay in the build tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>


#include "model/instruments/Generator.h"
#include "model/instruments/IWaveTableGenerator.h"
#include "model/instruments/Instrument.h"
#include "model/project/Project.h"
#include "model/project/ProjectFile.h"
#include "model/samples/WaveTable.h"
#include "model/samples/WaveTableSet.h"
#include "render/types/Color.h"
#include "render/types/Point.h"
#include "render/types/Rectangle.h"
#include "editors/instrument/EditorSceneWindowTest.h"
#include "startup/ScreenshotColors.h"
#include "startup/StudioWindowSession.h"
#include "startup/X11Screenshot.h"
#include "support/SavedProjects.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace ostra::testing {
namespace {

constexpr int Frames = 128;

const WaveTable& TableOf(const Project& project)
{
    const Generator& generator = *project.Instruments().front()->Generators().front();
    return *dynamic_cast<const IWaveTableGenerator&>(generator).WaveTableSet()->Table0();
}

class WindowWaveTableEditor : public EditorSceneWindowTest {
protected:
    WindowWaveTableEditor() : EditorSceneWindowTest("wavetable") {}

    void StartScene()
    {
        ASSERT_NO_FATAL_FAILURE(StartGalleryScene());
        for (int i = 0; i < 50 && FrameHandles().size() < 40; i++)
            std::this_thread::sleep_for(100ms);
        ASSERT_GE(FrameHandles().size(), 40u) << studio.Output();
        std::this_thread::sleep_for(500ms);
    }
};

TEST_F(WindowWaveTableEditor, BarsStandAtTheirValuesAndAStrokeDrawsFramesAsOneStepThatUndoes)
{
    std::unique_ptr<Project> original = LoadProject(song);
    ASSERT_NE(original, nullptr);
    const Color color = original->Instruments().front()->GetColor();

    ASSERT_NO_FATAL_FAILURE(StartScene());
    std::map<int, Point> frames = FrameHandles();
    const Screenshot shot = Shot("window-wavetable-editor.png");
    // Within a wave the ramp rises to the right; each bar's top edge is in the instrument's colour.
    for (int i = 1; i < 24; i++) {
        SCOPED_TRACE(i);
        EXPECT_LT(frames[i].y, frames[i - 1].y);
        bool edge = false;
        for (int dy = -1; dy <= 1; dy++)
            edge = edge || Near(PixelAt(shot, frames[i] + Point(0, dy)), color, 24);
        EXPECT_TRUE(edge) << "no top edge at " << frames[i].x << "," << frames[i].y;
    }

    ASSERT_NO_FATAL_FAILURE(Save(data / "opened.osp"));
    std::unique_ptr<Project> opened = LoadProject(data / "opened.osp");
    ASSERT_NE(opened, nullptr);
    const int32_t openedHash = ProjectHash(*opened);

    // A stroke at one height from frame 4 to frame 12: every frame between takes that value.
    const int y = frames[20].y;
    studio.DragFromTo(frames[4].x, y, frames[12].x, y);
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(studio.Occurrences("undo: ended WaveTable"), 1u) << studio.Output();
    frames = FrameHandles();
    for (int i = 4; i <= 12; i++)
        EXPECT_NEAR(frames[i].y, y, 2) << "frame " << i;
    Shot("window-wavetable-editor-drawn.png");

    ASSERT_NO_FATAL_FAILURE(Save(data / "drawn.osp"));
    std::unique_ptr<Project> drawn = LoadProject(data / "drawn.osp");
    ASSERT_NE(drawn, nullptr);
    const WaveTable& before = TableOf(*original);
    const WaveTable& after = TableOf(*drawn);
    ASSERT_EQ(after.WaveSizeTimesCount(), Frames);
    for (int i = 0; i < Frames; i++) {
        if (i >= 4 && i <= 12)
            EXPECT_NEAR(after.Span()[size_t(i)], 160, 8) << "frame " << i;
        else
            EXPECT_EQ(after.Span()[size_t(i)], before.Span()[size_t(i)]) << "frame " << i;
    }

    studio.Keys("ctrl+z");
    EXPECT_EQ(studio.Occurrences("undo: undone WaveTable"), 1u) << studio.Output();
    ASSERT_NO_FATAL_FAILURE(Save(data / "undone.osp"));
    std::unique_ptr<Project> undone = LoadProject(data / "undone.osp");
    ASSERT_NE(undone, nullptr);
    EXPECT_EQ(ProjectHash(*undone), openedHash);
    EXPECT_NE(ProjectHash(*drawn), openedHash);
    studio.Close();
}

} // namespace
} // namespace ostra::testing
