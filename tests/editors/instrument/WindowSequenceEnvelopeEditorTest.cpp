// The real application in the gallery's editor scene on the probe's
// sequence project (16 steps of Pan rising from -1 to 1): each step is a
// bar whose top edge, in the envelope's colour, sits where the scene says
// the step's value is; a left drag on one bar moves its top to the pointer
// as one undo step, Ctrl+S saves the new value, and Ctrl+Z gives back the
// exact hash of the program's save before the drag. The screenshots stay in the build tree for a look.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>


#include "model/envelopes/SequenceEnvelope.h"
#include "model/instruments/Generator.h"
#include "model/instruments/GeneratorParameters.h"
#include "model/instruments/Instrument.h"
#include "model/parameters/ParameterController.h"
#include "model/project/Project.h"
#include "model/project/ProjectFile.h"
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

constexpr int Steps = 16;
// The empty band above and below the value range at a font scale of 1.
constexpr int TopDownMargin = 16;

int Brightness(Color c) { return c.R() + c.G() + c.B(); }

SequenceEnvelope* PanSequence(Project& project)
{
    Generator& square = *project.Instruments().front()->Generators().front();
    return dynamic_cast<SequenceEnvelope*>(square.FindParamEnvelope(GeneratorParameters::Pan));
}

class WindowEnvelopeEditorsSequence : public EditorSceneWindowTest {
protected:
    WindowEnvelopeEditorsSequence() : EditorSceneWindowTest("sequence") {}

    void StartScene()
    {
        ASSERT_NO_FATAL_FAILURE(StartGalleryScene());
        for (int i = 0; i < 50 && FrameHandles().size() < size_t(Steps); i++)
            std::this_thread::sleep_for(100ms);
        ASSERT_EQ(FrameHandles().size(), size_t(Steps)) << studio.Output();
        std::this_thread::sleep_for(500ms);
    }
    std::optional<Rectangle> Viewport()
    {
        const std::string output = studio.Output();
        const std::regex line("viewport: \\S*SequenceViewport (-?\\d+),(-?\\d+) (\\d+)x(\\d+)");
        std::optional<Rectangle> found;
        for (auto it = std::sregex_iterator(output.begin(), output.end(), line); it != std::sregex_iterator(); ++it)
            found = Rectangle(std::stoi((*it)[1]), std::stoi((*it)[2]), std::stoi((*it)[3]), std::stoi((*it)[4]));
        return found;
    }
    // The left edge of the tool panel's controls over the viewport, which
    // cover the bars behind them.
    int ToolsLeft(const Rectangle& viewport)
    {
        const std::string output = studio.Output();
        const std::regex line("control: \\S+ .* (-?\\d+),(-?\\d+) (\\d+)x(\\d+)");
        int left = viewport.x + viewport.width;
        for (auto it = std::sregex_iterator(output.begin(), output.end(), line); it != std::sregex_iterator(); ++it) {
            const Point at(std::stoi((*it)[1]), std::stoi((*it)[2]));
            if (viewport.Contains(at))
                left = std::min(left, at.x);
        }
        return left;
    }

};

TEST_F(WindowEnvelopeEditorsSequence, BarsStandAtTheirValuesAndADragMovesOneAsOneStepThatUndoes)
{
    std::unique_ptr<Project> original = LoadProject(song);
    ASSERT_NE(original, nullptr);
    const Color envelopeColor = PanSequence(*original)->ParameterController()->ParameterColor();

    ASSERT_NO_FATAL_FAILURE(StartScene());
    const std::optional<Rectangle> viewport = Viewport();
    ASSERT_TRUE(viewport.has_value()) << studio.Output();
    std::map<int, Point> frames = FrameHandles();
    const Screenshot shot = Shot("window-sequence-editor.png");

    // Each bar's top edge is drawn in the envelope's colour at the logged
    // row, with the bar's fill below it and the background above; the
    // steps rise from left to right. Bars behind the tool panel are hidden.
    const int toolsLeft = ToolsLeft(*viewport) - 20;
    ASSERT_GT(frames[5].x, viewport->x);
    ASSERT_LT(frames[8].x, toolsLeft) << "most bars are in view";
    for (int i = 0; i < Steps; i++) {
        SCOPED_TRACE(i);
        const Point top = frames[i];
        if (top.x >= toolsLeft)
            break;
        bool edge = false;
        for (int dy = -1; dy <= 1; dy++)
            edge = edge || Near(PixelAt(shot, top + Point(0, dy)), envelopeColor, 24);
        EXPECT_TRUE(edge) << "no top edge at " << top.x << "," << top.y;
        if (i > 0) {
            EXPECT_LT(top.y, frames[i - 1].y);
            EXPECT_GT(Brightness(PixelAt(shot, top + Point(0, 4))), Brightness(PixelAt(shot, top - Point(0, 4))))
                << "the bar's fill is lighter than the background above it";
        }
    }

    // The program's own save before any edit: what the undo must give back.
    ASSERT_NO_FATAL_FAILURE(Save(data / "opened.osp"));
    std::unique_ptr<Project> opened = LoadProject(data / "opened.osp");
    ASSERT_NE(opened, nullptr);
    const int32_t openedHash = ProjectHash(*opened);

    // Drag the top of step 5 up by 50 pixels.
    const Point from = frames[5] + Point(0, 10), to = frames[5] - Point(0, 50);
    studio.DragFromTo(from.x, from.y, to.x, to.y);
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(studio.Occurrences("undo: ended Envelope"), 1u) << studio.Output();
    EXPECT_EQ(FrameHandles()[5], to) << "the bar's top follows the pointer";
    const Screenshot dragged = Shot("window-sequence-editor-dragged.png");
    EXPECT_TRUE(Near(PixelAt(dragged, to), envelopeColor, 24));

    ASSERT_NO_FATAL_FAILURE(Save(data / "dragged.osp"));
    std::unique_ptr<Project> saved = LoadProject(data / "dragged.osp");
    ASSERT_NE(saved, nullptr);
    const SequenceEnvelope& before = *PanSequence(*original);
    const SequenceEnvelope& after = *PanSequence(*saved);
    // The value of the pointer's row: -1 at the bottom of the range, 1 at its top.
    const float span = float(viewport->height - 2 * TopDownMargin);
    const float expected = -1.0f + 2.0f * (1.0f - float(to.y - viewport->y - TopDownMargin) / span);
    EXPECT_NEAR(after.Values()[5], expected, 2.0f / span);
    for (int i = 0; i < Steps; i++) {
        if (i == 5)
            continue;
        EXPECT_FLOAT_EQ(after.Values()[size_t(i)], before.Values()[size_t(i)]) << "step " << i;
    }

    studio.Keys("ctrl+z");
    EXPECT_EQ(studio.Occurrences("undo: undone Envelope"), 1u) << studio.Output();
    ASSERT_NO_FATAL_FAILURE(Save(data / "undone.osp"));
    std::unique_ptr<Project> undone = LoadProject(data / "undone.osp");
    ASSERT_NE(undone, nullptr);
    EXPECT_EQ(ProjectHash(*undone), openedHash);
    EXPECT_NE(ProjectHash(*saved), openedHash);
    studio.Close();
}

} // namespace
} // namespace ostra::testing
