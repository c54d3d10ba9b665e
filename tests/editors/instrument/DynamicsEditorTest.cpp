// The dynamics graph on its own: mapping, snapping, picking and the drag as
// its owner sees it through the handlers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "editors/instrument/envelopes/DynamicsEditor.h"
#include "render/Theme.h"
#include "support/FakeWindow.h"
#include "support/InputHelpers.h"
#include "support/TestRoot.h"

namespace ostra::testing {
namespace {

// 116 × 96 with the margin of 8 leaves a graph of 100 × 80 pixels.
constexpr int kWidth = 116;
constexpr int kHeight = 96;

// One editor's value ranges with the number of grid steps in each. Make passes them straight to
// the constructor, x before y.
struct Axes {
    float minX, maxX;
    int subdivX;
    float minY, maxY;
    int subdivY;
};

// The grid steps are (120 - 12) / 9 = 12 along x and 2 / 8 = 0.25 along y. The centre of the
// graph, x = 66, therefore lies between two grid values (60 and 72), while y = 0 is on the grid.
constexpr Axes KeyRate{12.0f, 120.0f, 9, -1.0f, 1.0f, 8};

// Plays the owner of the editor. The points live here and not in the control: GetValue reads them
// and ValueChanged writes them back, so whatever a drag reports is what the editor reads next. The
// log keeps start, values and end in one sequence, which lets a test check their order.
class DynamicsEditorTest : public ::testing::Test {
protected:
    // Builds a new editor over two points; a later call replaces the editor, its handlers and the
    // points. It leaves values and log as they are, so tests that read those call it once.
    void Make(const Axes& a, PointF p0, PointF p1)
    {
        points = {p0, p1};
        editor = std::make_unique<DynamicsEditor>(window.Ctx(), "Key Rate", 2, a.minX, a.maxX, a.subdivX, a.minY,
                                                  a.maxY, a.subdivY);
        // The offset from the window's origin makes control and window coordinates differ, so
        // input has to go through ControlToWindow to land where it is meant.
        editor->Move(40, 30, kWidth, kHeight);
        root.AddControl(editor.get());
        editor->GetValue = [this](const DynamicsEditor&, int i) { return points[size_t(i)]; };
        // The point is stored before it is logged, and without any clamping or snapping here:
        // limits seen in the results come from the editor.
        editor->ValueChanged = [this](DynamicsEditor&, int i, PointF p) {
            points[size_t(i)] = p;
            values.push_back(p);
            log.push_back("value " + std::to_string(i) + " " + p.ToString());
        };
        editor->TransactionStart = [this](DynamicsEditor&) { log.push_back("start"); };
        editor->TransactionEnd = [this](DynamicsEditor&) { log.push_back("end"); };
    }
    // Goes from value to control pixel to window pixel, reading the current point, so after a drag
    // it gives the new place and not the one from Make.
    Point WindowPixelOf(int index) const { return editor->ControlToWindow(editor->PointToPixel(points[size_t(index)])); }
    // Draws a frame first, so the texts reflect the state at the time of the call. The list holds
    // the texts of the whole window, so callers search it for the one they mean.
    std::vector<std::string> CaptionTexts()
    {
        window.RenderFrame();
        return window.Graphics().Texts();
    }

    FakeWindow window;
    TestRoot root{window};
    // Declared after window and root, so it is destroyed before both of them.
    std::unique_ptr<DynamicsEditor> editor;
    std::vector<PointF> points;
    std::vector<PointF> values;
    std::vector<std::string> log;
};

TEST_F(DynamicsEditorTest, PointsMapToTheGraphWithTheMaximumAtTheTop)
{
    Make(KeyRate, {12.0f, -1.0f}, {120.0f, 1.0f});
    // The minimum of y belongs at the bottom: 8 of margin plus 80 of graph gives row 88.
    EXPECT_EQ(editor->PointToPixel({12.0f, -1.0f}), Point(8, 88));
    EXPECT_EQ(editor->PointToPixel({120.0f, 1.0f}), Point(108, 8));
    // 66 is 54 / 108 = half of the x range, so 8 + 50 = 58; 0 is half of the y range, so 8 + 40 =
    // 48.
    EXPECT_EQ(editor->PointToPixel({66.0f, 0.0f}), Point(58, 48));
    // Back from pixels, and beyond the graph clamped only when asked.
    EXPECT_EQ(editor->PixelToPoint({58, 48}, true), PointF(66.0f, 0.0f));
    EXPECT_EQ(editor->PixelToPoint({-92, 168}, true), PointF(12.0f, -1.0f));
    // Pixel -92 is one graph width left of the edge at 8, hence 12 - 108 = -96; row 168 is one
    // graph height below 88, hence -1 - 2 = -3.
    EXPECT_EQ(editor->PixelToPoint({-92, 168}, false), PointF(-96.0f, -3.0f));
}

// Every pixel from well left of the graph to well right of it snaps, once
// clamped, to a grid value; together they reach every grid value.
TEST_F(DynamicsEditorTest, DraggedValuesSnapToTheSubdivisionsAcrossTheWholeRange)
{
    struct Case {
        const char* name;
        Axes axes;
        bool alongX;
        // The lowest grid value and the distance between neighbours on the tested axis. The count
        // is one more than the subdivisions, because both ends are grid values.
        float first, step;
        int count;
    };
    const Case cases[] = {
        {"key 12..120 in 9", KeyRate, true, 12.0f, 12.0f, 10},
        {"rate -1..1 in 8", KeyRate, false, -1.0f, 0.25f, 9},
        {"fraction 0..1 in 10", {0.0f, 1.0f, 10, 0.0f, 1.0f, 10}, true, 0.0f, 0.1f, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make(c.axes, {c.axes.minX, c.axes.minY}, {c.axes.maxX, c.axes.maxY});
        // Collects grid indices rather than floats, so rounding noise can't make one grid value
        // count twice.
        std::set<int> reached;
        // The graph spans pixels 8 to 108 across and 8 to 88 down, so this sweep overshoots both
        // ends on either axis.
        for (int px = -60; px < 180; px++) {
            const Point pixel = c.alongX ? Point(px, 48) : Point(58, px);
            const PointF snapped = editor->SnapValue(editor->PixelToPoint(pixel, true));
            const float v = c.alongX ? snapped.x : snapped.y;
            const float steps = (v - c.first) / c.step;
            // A step of 0.1 has no exact float form, so the index is compared with its nearest
            // whole number within a tolerance.
            ASSERT_NEAR(steps, std::round(steps), 1e-4f) << "pixel " << px << " gave " << v;
            ASSERT_GE(std::round(steps), 0.0f);
            ASSERT_LT(std::round(steps), float(c.count));
            reached.insert(int(std::round(steps)));
        }
        // With each index already known to lie in 0 to count - 1, a full set size proves that no
        // grid value was skipped.
        EXPECT_EQ(int(reached.size()), c.count);
    }
}

TEST_F(DynamicsEditorTest, PickingTakesTheFirstPointStrictlyInsideTheRadius)
{
    // Both points sit on pixel (58, 48), so the distances below are measured from there and index
    // 0 has to win over index 1.
    Make(KeyRate, {66.0f, 0.0f}, {66.0f, 0.0f});
    EXPECT_EQ(editor->FindVertexAtPosition({58, 48}), 0) << "overlapping points pick the first";
    EXPECT_EQ(editor->FindVertexAtPosition({69, 48}), 0) << "11 px away";
    EXPECT_EQ(editor->FindVertexAtPosition({70, 48}), -1) << "12 px away is outside";
    EXPECT_EQ(editor->FindVertexAtPosition({58, 30}), -1);
}

TEST_F(DynamicsEditorTest, DragWrapsItsSnappedValuesBetweenStartAndEnd)
{
    // The dragged point starts in the top right corner at (108, 8), and the far move ends beyond
    // the bottom right one.
    Make(KeyRate, {12.0f, -1.0f}, {120.0f, 1.0f});
    Press(window, WindowPixelOf(1));
    EXPECT_EQ(editor->CaptureVertexIndex(), 1);
    MoveTo(window, editor->ControlToWindow({58 + 3, 48 + 2}));
    // Far beyond the graph: clamped to the corner of the ranges.
    MoveTo(window, editor->ControlToWindow({500, 500}));
    Release(window);
    EXPECT_EQ(log.front(), "start");
    EXPECT_EQ(log.back(), "end");
    // One start at the front and one end at the back together mean that each value was reported
    // inside a single transaction.
    EXPECT_EQ(std::count(log.begin(), log.end(), "start"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "end"), 1);
    // (61, 50) is 53 % across and 47.5 % up: grid steps 4.77 of 9 and 3.8 of 8.
    // The lerp of the range gives 72 to within a float step, not exactly.
    const std::vector<PointF> expected{{120.0f, 1.0f}, {72.0f, 0.0f}, {120.0f, -1.0f}, {120.0f, -1.0f}};
    // Has to stop the test on a mismatch, since the loop indexes expected by the size of values.
    ASSERT_EQ(values.size(), expected.size()) << ::testing::PrintToString(log);
    for (size_t i = 0; i < values.size(); i++) {
        EXPECT_NEAR(values[i].x, expected[i].x, 1e-4f) << i;
        EXPECT_NEAR(values[i].y, expected[i].y, 1e-6f) << i;
    }
    EXPECT_EQ(points[1], PointF(120.0f, -1.0f));
    EXPECT_EQ(points[0], PointF(12.0f, -1.0f)) << "the other point is untouched";
    EXPECT_EQ(editor->CaptureVertexIndex(), -1);
}

TEST_F(DynamicsEditorTest, PressAwayFromThePointsStartsNoDrag)
{
    Make(KeyRate, {12.0f, -1.0f}, {120.0f, 1.0f});
    // The centre is 50 pixels across and 40 down from either point, about 64 away and far outside
    // the pick radius of 12.
    Press(window, editor->ControlToWindow({58, 48}));
    MoveTo(window, editor->ControlToWindow({70, 60}));
    Release(window);
    EXPECT_TRUE(log.empty());
}

TEST_F(DynamicsEditorTest, CaptionShowsTheFormattedValueOnlyWhileDraggingWithAFormatter)
{
    Make(KeyRate, {12.0f, -1.0f}, {120.0f, 1.0f});
    auto contains = [](const std::vector<std::string>& texts, const std::string& t) {
        return std::find(texts.begin(), texts.end(), t) != texts.end();
    };
    // The button stays down while the frame is drawn; the caption is examined in the middle of a
    // drag.
    Press(window, WindowPixelOf(0));
    EXPECT_TRUE(contains(CaptionTexts(), "Key Rate")) << "no formatter: the label stays";
    Release(window);

    // Set on the existing editor between two drags, so it has to take effect without rebuilding
    // the control.
    editor->FormatValue = [](DynamicsEditor&, PointF p) { return "at " + p.ToString(); };
    Press(window, WindowPixelOf(0));
    // Taken once while the button is down, so both checks below look at the same frame.
    const std::vector<std::string> dragging = CaptionTexts();
    EXPECT_TRUE(contains(dragging, "at " + points[0].ToString()));
    EXPECT_FALSE(contains(dragging, "Key Rate"));
    Release(window);
    EXPECT_TRUE(contains(CaptionTexts(), "Key Rate"));
}

TEST_F(DynamicsEditorTest, HoveredPointIsDrawnWhiteTheOtherTinted)
{
    window.Graphics().AddAtlasImage("NoteParamVertex", 16, 16);
    Make(KeyRate, {24.0f, -0.5f}, {108.0f, 0.5f});
    // A move without a press: hovering alone has to pick the point, with no capture involved.
    MoveTo(window, WindowPixelOf(1));
    EXPECT_EQ(editor->HoverVertexIndex(), 1);
    window.RenderFrame();
    const auto images = window.Graphics().Of(PrimitiveKind::DrawTextureAtlas);
    ASSERT_EQ(images.size(), 2u);
    // The images come in drawing order, so entry 0 belongs to the first point and entry 1 to the
    // hovered one.
    EXPECT_EQ(images[0].color, Theme::LightGreyColor1);
    EXPECT_EQ(images[1].color, Theme::WhiteColor);
}

} // namespace
} // namespace ostra::testing
