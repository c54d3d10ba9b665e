// The curve envelope editor in the real studio, through the gallery's editor
// scene on a project written by editor_probe: a square voice whose volume
// envelope is a curve up to 1 at 0.1 s and down to 0.5 at 0.3 s. The
// screenshot shows the vertex at the attack end and the curve rising to it;
// an xdotool drag of that vertex is one undo step, moves it where the
// pointer went, is saved by Ctrl+S, and Ctrl+Z gives the saved curve back.
// The screenshots stay in the build tree for a look.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include "editors/instrument/EditorSceneWindowTest.h"
#include "render/Theme.h"
#include "render/types/Color.h"
#include "render/types/Point.h"
#include "render/types/Rectangle.h"
#include "startup/ChildProcess.h"
#include "startup/ScreenshotColors.h"
#include "startup/StudioWindowSession.h"
#include "startup/X11Screenshot.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace ostra::testing {
namespace {

int Distance(Color a, Color b) { return std::abs(a.R() - b.R()) + std::abs(a.G() - b.G()) + std::abs(a.B() - b.B()); }

// Pixels in a square around p that differ clearly from the background.
int DrawnPixelsAround(const Screenshot& shot, Point p, int half)
{
    int count = 0;
    for (int y = p.y - half; y <= p.y + half; y++)
        for (int x = p.x - half; x <= p.x + half; x++)
            count += Distance(PixelAt(shot, Point(x, y)), Theme::DarkGreyColor2) > 60 ? 1 : 0;
    return count;
}

class WindowCurveEnvelopeEditor : public EditorSceneWindowTest {
protected:
    WindowCurveEnvelopeEditor() : EditorSceneWindowTest("curve") {}

    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "needs a display (run under xvfb-run)";
        EditorSceneWindowTest::SetUp();
    }

    nlohmann::json CurveOf(const fs::path& file)
    {
        const auto [text, status] = Probe({"dump", file.string()});
        EXPECT_EQ(status, 0) << text;
        const nlohmann::json dump = nlohmann::json::parse(text);
        for (const auto& envelope : dump["envelopes"])
            if (envelope["kind"] == "Curve")
                return envelope;
        ADD_FAILURE() << "no curve envelope in " << file;
        return {};
    }

    void StartScene()
    {
        ASSERT_NO_FATAL_FAILURE(StartGalleryScene());
        ASSERT_TRUE(WaitForLog("handle: vertex 1 ")) << studio.Output();
    }
    // The last logged position of a handle, in window pixels.
    std::optional<Point> Handle(const std::string& what, int index)
    {
        const std::map<int, Point> handles = Handles(what);
        const auto found = handles.find(index);
        return found == handles.end() ? std::nullopt : std::optional<Point>(found->second);
    }
    struct View {
        Rectangle area;
        float zoomX = 1.0f, zoomY = 1.0f;
    };
    std::optional<View> Viewport()
    {
        const std::string output = studio.Output();
        const std::regex line("viewport: CurveViewport (-?\\d+),(-?\\d+) (\\d+)x(\\d+) zoom ([0-9.]+) ([0-9.]+)");
        std::optional<View> found;
        for (auto it = std::sregex_iterator(output.begin(), output.end(), line); it != std::sregex_iterator(); ++it)
            found = View{Rectangle(std::stoi((*it)[1]), std::stoi((*it)[2]), std::stoi((*it)[3]), std::stoi((*it)[4])),
                         std::stof((*it)[5]), std::stof((*it)[6])};
        return found;
    }
    Screenshot CurveShot(const std::string& name) { return Shot("WindowCurveEnvelopeEditor-" + name + ".png"); }
};

TEST_F(WindowCurveEnvelopeEditor, TheAttackEndIsDrawnAndADragOfItIsOneStepThatUndoRestores)
{
    const nlohmann::json written = CurveOf(song);
    ASSERT_NO_FATAL_FAILURE(StartScene());
    const std::optional<View> view = Viewport();
    const std::optional<Point> attackEnd = Handle("vertex", 1), start = Handle("vertex", 0);
    ASSERT_TRUE(view && attackEnd && start) << studio.Output();
    std::this_thread::sleep_for(500ms);

    Screenshot shot = CurveShot("before");
    EXPECT_GT(DrawnPixelsAround(shot, *attackEnd, 4), 20) << "the vertex at the attack end";
    // The line rises from the first vertex to it; the fill lies below it.
    const Point midway((start->x + attackEnd->x) / 2, (start->y + attackEnd->y) / 2);
    EXPECT_GT(DrawnPixelsAround(shot, midway, 2), 5) << "the curve between the first two vertices";
    const Point aboveLine(midway.x - 10, midway.y - 30);
    EXPECT_EQ(DrawnPixelsAround(shot, aboveLine, 2), 0) << "background above the rising line";

    // Drag the attack end right and down.
    const int dx = 60, dy = 40;
    studio.XDoTool("mousemove" + studio.OnWindow() + std::to_string(attackEnd->x) + " " +
                   std::to_string(attackEnd->y) + " mousedown 1");
    for (int step = 1; step <= 4; step++)
        studio.MoveTo(attackEnd->x + dx * step / 4, attackEnd->y + dy * step / 4);
    studio.XDoTool("mouseup 1");
    ASSERT_TRUE(WaitForLog("undo: ended")) << studio.Output();
    EXPECT_EQ(studio.Occurrences("undo: ended"), 1u) << "one drag, one step\n" << studio.Output();
    std::this_thread::sleep_for(500ms);
    const std::optional<Point> moved = Handle("vertex", 1);
    ASSERT_TRUE(moved);
    EXPECT_NEAR(moved->x, attackEnd->x + dx, 1);
    EXPECT_NEAR(moved->y, attackEnd->y + dy, 1);
    shot = CurveShot("dragged");
    EXPECT_GT(DrawnPixelsAround(shot, *moved, 4), 20) << "the vertex where the pointer left it";

    const fs::path saved = data / "dragged.osp";
    ASSERT_NO_FATAL_FAILURE(Save(saved));
    const nlohmann::json after = CurveOf(saved);
    const float t0 = written["curve"]["vertices"][1][0], v0 = written["curve"]["vertices"][1][1];
    const float t1 = after["curve"]["vertices"][1][0], v1 = after["curve"]["vertices"][1][1];
    // Zoom X maps the curve's 0..1 onto zoom × width pixels; the values'
    // range onto the height less two 16-pixel margins.
    const float pixelsPerTime = view->zoomX * float(view->area.width);
    const float pixelsPerValue = (float(view->area.height) - 32.0f) * view->zoomY;
    EXPECT_NEAR(t1 - t0, float(dx) / pixelsPerTime, 1.0f / pixelsPerTime);
    EXPECT_NEAR(v0 - v1, float(dy) / pixelsPerValue, 1.0f / pixelsPerValue);
    EXPECT_EQ(after["curve"]["vertices"].size(), written["curve"]["vertices"].size());

    studio.Keys("ctrl+z");
    ASSERT_TRUE(WaitForLog("undo: undone")) << studio.Output();
    const fs::path undone = data / "undone.osp";
    ASSERT_NO_FATAL_FAILURE(Save(undone));
    EXPECT_EQ(CurveOf(undone)["curve"], written["curve"]);
    ASSERT_NO_FATAL_FAILURE(studio.Close());
}

} // namespace
} // namespace ostra::testing
