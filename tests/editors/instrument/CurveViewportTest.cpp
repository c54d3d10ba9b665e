// The curve viewport on a real curve envelope: picking, snapping, each drag
// through its states as one undo step, painting, markers and the time grid.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "editors/instrument/envelopes/EnvelopePaintShape.h"
#include "model/envelopes/CurveEnvelopePreset.h"
#include "model/envelopes/EnvelopeUnits.h"
#include "platform/ZoomSnapping.h"
#include "support/InputHelpers.h"
#include "editors/instrument/CurveEditorFixture.h"

namespace ostra::testing {
namespace {

// These tests call the viewport's picking, snapping and drag methods on a real envelope and
// compare the resulting curve, undo steps and hashes. Positions are viewport pixels: at zoom 1 the
// width of 750 covers times 0 to 1, and Row turns a value into a pixel row. Most edits go through
// Drag, which takes a viewport method, a start point and the moves that follow, and afterwards the
// player write lock must be free. SetCurve prepares the vertices as time, value and power, and
// does not count as an undo step.
class CurveViewportTest : public CurveEditorTest {
protected:
    void SetUp() override
    {
        CurveEditorTest::SetUp();
        // Row and the expected clamps are written for values from 0 to 1, so another range would
        // make the rows below meaningless.
        ASSERT_FLOAT_EQ(envelope->MinValue(), 0.0f);
        ASSERT_FLOAT_EQ(envelope->MaxValue(), 1.0f);
    }
    int Pick(PointF p, bool& isPow) const { return viewport().GetVertexOrPowVertexAtPosition(p, true, isPow); }
    // The row of a value at zoom 1 in the 382-pixel viewport.
    static int Row(float value) { return int(std::nearbyint(350.0f * (1.0f - value) + 16.0f)); }
    // Compares times and values but not powers. The ASSERT on the size leaves only this helper, so
    // a caller carries on after a mismatch.
    void ExpectVertices(const std::vector<PointF>& expected) const
    {
        const std::vector<PointF> got = Vertices();
        ASSERT_EQ(got.size(), expected.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, expected[i].x, 1e-6f) << "vertex " << i;
            EXPECT_NEAR(got[i].y, expected[i].y, 1e-6f) << "vertex " << i;
        }
    }
};

TEST_F(CurveViewportTest, ZoomRangesAndBestFitFollowTheModeAndForm)
{
    CurveViewport& v = viewport();
    EXPECT_FLOAT_EQ(v.ClampZoomX(0.1f), 0.5f);
    EXPECT_FLOAT_EQ(v.ClampZoomX(100.0f), 4.0f);
    EXPECT_FLOAT_EQ(v.ClampZoomY(0.1f), 1.0f);
    EXPECT_FLOAT_EQ(v.ClampZoomY(100.0f), 8.0f);
    // The fit aims at three quarters of the width and is then rounded down to a zoom factor, so it
    // can end below 0.75 but not above it.
    EXPECT_FLOAT_EQ(v.GetBestFitZoomX(), FloorZoomToFactor(0.75f));
    EXPECT_LE(v.GetBestFitZoomX(), 0.75f);

    // The other form fits at exactly 1, and BestFitZoom has to apply that same value to the
    // editor.
    Make(true);
    EXPECT_FLOAT_EQ(viewport().GetBestFitZoomX(), 1.0f);
    editor->BestFitZoom();
    EXPECT_FLOAT_EQ(editor->ZoomX(), 1.0f);

    Make(false);
    AdsrEnvelope* adsr = UseAdsr();
    ASSERT_TRUE(viewport().IsAdsr());
    EXPECT_FLOAT_EQ(viewport().ClampZoomX(0.001f), 0.0625f);
    EXPECT_FLOAT_EQ(viewport().GetEnvelopeDuration(), adsr->GetCurve().Vertices().back().x);
    // An ADSR's length is the time of its last vertex, so the fit divides by it: a duration of 3
    // would give 0.25 before rounding down. This is why its lower zoom limit is far below the 0.5
    // of a plain curve.
    EXPECT_FLOAT_EQ(viewport().GetBestFitZoomX(), FloorZoomToFactor(0.75f / viewport().GetEnvelopeDuration()));
}

TEST_F(CurveViewportTest, PickingTiesGoToTheHigherIndexAndAHandleMustBeStrictlyNearer)
{
    // Vertices 1 and 2 at columns 300 and 315 on one level; segment 3 is short
    // and steep, its handle 18 pixels from vertex 3; segment 4 is flat.
    SetCurve({{0.0f, 0.0f, 0}, {0.4f, 0.5f, 0}, {0.42f, 0.5f, 0}, {0.5f, 0.55f, 0}, {0.52f, 0.45f, 0},
              {1.0f, 0.45f, 0}});
    const Point v1 = PixelOfVertex(1), v2 = PixelOfVertex(2), v3 = PixelOfVertex(3);
    const Point handle = editor->EnvelopeToPixel(envelope->GetCurve().GetPowVertexPosition(3));
    // The midpoint lies equally far, about 9 pixels, from vertex 3 and from its handle, which
    // makes it the tie between a vertex and a handle.
    const PointF between(float(v3.x + handle.x) / 2.0f, float(v3.y + handle.y) / 2.0f);
    struct Case {
        const char* what;
        PointF at;
        int index;
        bool pow;
    };
    // Halfway between columns 300 and 315 both vertices are 7.5 pixels away and index 2 wins. At
    // the midpoint the vertex beats the handle; half a pixel right and one down, towards the
    // handle, is enough to turn that round. Column 570 is the middle of the flat segment from 390
    // to 750, where a handle would sit if it had one.
    const Case cases[] = {
        {"halfway between two vertices", PointF(float(v1.x + v2.x) / 2.0f, float(v1.y)), 2, false},
        {"on vertex 1", PointF(float(v1.x), float(v1.y)), 1, false},
        {"a handle as near as a vertex", between, 3, false},
        {"a handle a little nearer", PointF(between.x + 0.5f, between.y + 1.0f), 3, true},
        {"a flat segment has no handle", PointF(570.0f, float(Row(0.45f))), -1, false},
        {"nothing within the radius", PointF(float(v1.x), float(v1.y) + 40.0f), -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting from true shows that the call writes false itself, also when it finds nothing.
        bool isPow = true;
        EXPECT_EQ(Pick(c.at, isPow), c.index);
        EXPECT_EQ(isPow, c.pow);
    }
    bool isPow = true;
    // Vertex 3, 18 pixels away, is outside the pick radius, so with handles excluded nothing
    // remains to be found here.
    EXPECT_EQ(viewport().GetVertexOrPowVertexAtPosition(PointF(float(handle.x), float(handle.y)), false, isPow), -1)
        << "handles are left out when not asked for";
}

// The reference: every vertex, then every handle, from the last to the first.
// The handles' envelope positions come from the curve's own lookup.
int FullScan(const CurveEnvelopeEditor& editor, const Curve& curve, const std::vector<PointF>& handles, PointF p,
             int radius, bool& isPow)
{
    isPow = false;
    int best = -1;
    // Starting at the radius with a strict comparison means that a point exactly on the radius is
    // not picked.
    float bestDistance = float(radius);
    const auto distance = [&](Point q) { return std::hypot(p.x - float(q.x), p.y - float(q.y)); };
    const auto& v = curve.Vertices();
    // Going down from the last index, a vertex at the same distance cannot replace one already
    // found, so ties stay with the higher index.
    for (int i = int(v.size()) - 1; i >= 0; --i)
        if (const float d = distance(editor.EnvelopeToPixel(v[size_t(i)])); d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    // Handles come after all the vertices and compare against the same best distance, so one must
    // be strictly nearer than the best vertex to win.
    for (int i = int(v.size()) - 2; i >= 0; --i) {
        // A segment that spans less than 0.001 in time or in value has no handle and must not be
        // offered.
        if (std::fabs(v[size_t(i) + 1].x - v[size_t(i)].x) < 0.001f ||
            std::fabs(v[size_t(i) + 1].y - v[size_t(i)].y) < 0.001f)
            continue;
        if (const float d = distance(editor.EnvelopeToPixel(handles[size_t(i)])); d < bestDistance) {
            bestDistance = d;
            best = i;
            isPow = true;
        }
    }
    return best;
}

TEST_F(CurveViewportTest, PickingInTheTimeWindowGivesTheFullScansAnswer)
{
    // A fixed seed keeps the curve the same from run to run, so a reported mismatch can be
    // reproduced.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f), power(-4.0f, 4.0f);
    std::vector<float> times(1500);
    for (float& t : times)
        t = unit(random);
    // Vertices must be in time order, and the window search depends on it, so the random times are
    // sorted before values and powers are attached.
    std::sort(times.begin(), times.end());
    std::vector<Vertex> vertices{{0.0f, 0.5f, 0.0f}};
    for (float t : times)
        vertices.push_back({t, unit(random), power(random)});
    vertices.push_back({1.0f, 0.5f, 0.0f});
    SetCurve(vertices);
    // Handle positions are in envelope units and do not depend on zoom or scroll, so one lookup
    // per segment serves every point of both passes.
    std::vector<PointF> handles;
    for (size_t i = 0; i + 1 < vertices.size(); ++i)
        handles.push_back(envelope->GetCurve().GetPowVertexPosition(int32_t(i)));
    int compared = 0, found = 0;
    for (float zoom : {1.0f, 4.0f}) {
        editor->SetZoomX(zoom);
        // At zoom 4 the curve is 3000 pixels wide, so a scroll of 900 shows times 0.3 to 0.55,
        // with vertices cut off on both sides.
        editor->SetScrollX(zoom > 1.0f ? 900 : 0);
        // Steps of 4 and 9 pixels give 188 columns by 43 rows, 8084 points at each zoom.
        for (int y = 0; y < viewport().Height(); y += 9)
            for (int x = 0; x < viewport().Width(); x += 4) {
                const PointF p(float(x) + 0.25f, float(y));
                bool isPow = false, expectedPow = false;
                const int expected = FullScan(*editor, envelope->GetCurve(), handles, p,
                                              viewport().VertexPickRadius(), expectedPow);
                // ASSERT stops at the first difference; otherwise one wrong rule could report
                // thousands of points.
                ASSERT_EQ(Pick(p, isPow), expected) << "at " << x << "," << y << " zoom " << zoom;
                ASSERT_EQ(isPow, expectedPow) << "at " << x << "," << y << " zoom " << zoom;
                ++compared;
                found += expected >= 0;
            }
    }
    // Two searches that both find nothing also agree, so more than a tenth of the points must hit
    // something.
    EXPECT_GT(found, compared / 10) << "the curve is dense enough to test the window";
}

TEST_F(CurveViewportTest, AnAdsrWithoutHoldCannotPickTheHoldEnd)
{
    AdsrEnvelope* adsr = UseAdsr();
    // Without hold the attack end and the hold end share a position, where the usual tie rule
    // would give index 2. Index 1 is expected instead, as the attack end must stay reachable.
    adsr->SetHoldTime(0.0f);
    const Point attackEnd = editor->EnvelopeToPixel(adsr->GetCurve().Vertices()[1]);
    bool isPow = true;
    EXPECT_EQ(viewport().GetVertexOrPowVertexAtPosition(PointF(float(attackEnd.x), float(attackEnd.y)), true, isPow), 1);
    // Once hold has a length, vertex 2 stands apart and can be picked at its own position.
    adsr->SetHoldTime(0.2f);
    const Point holdEnd = editor->EnvelopeToPixel(adsr->GetCurve().Vertices()[2]);
    EXPECT_EQ(viewport().GetVertexOrPowVertexAtPosition(PointF(float(holdEnd.x), float(holdEnd.y)), true, isPow), 2);
}

TEST_F(CurveViewportTest, SnappingTiesGoToTheLowerLineAndTheNearestVertexColumnIsTheLowestIndex)
{
    envelope->SetGridX(4);
    viewport().SetEnableSnapX(true);
    struct Case {
        float time;
        float snapped;
    };
    // Lines at columns 0, 188, 375; 0.125 is column 94, 94 from both.
    const Case cases[] = {{0.125f, 0.0f}, {0.13f, 0.25f}, {0.3f, 0.25f}, {0.5f, 0.5f}};
    for (const Case& c : cases) {
        bool snapped = false;
        EXPECT_FLOAT_EQ(viewport().SnapX(c.time, snapped), c.snapped) << c.time;
        EXPECT_TRUE(snapped);
    }
    // With snapping off the time comes back unchanged, and the flag must be cleared from the true
    // it starts with.
    viewport().SetEnableSnapX(false);
    bool snapped = true;
    EXPECT_FLOAT_EQ(viewport().SnapX(0.3f, snapped), 0.3f);
    EXPECT_FALSE(snapped);

    // Vertices 1 and 2 share column 300; vertex 3 is at 330.
    SetCurve({{0, 0, 0}, {0.4f, 0.2f, 0}, {0.4001f, 0.8f, 0}, {0.44f, 0.5f, 0}, {1, 0, 0}});
    // At column 301 vertices 1 and 2 are both one pixel away, and the lower index wins, the
    // opposite of the rule for picking.
    EXPECT_EQ(viewport().FindVertexToSnapX(301), 1);
    EXPECT_EQ(viewport().FindVertexToSnapX(315), 1) << "equally near: the lowest index";
    // Column 320 is 20 from the pair at 300 and 10 from vertex 3.
    EXPECT_EQ(viewport().FindVertexToSnapX(320), 3);
    // This search has no limit either: a column far past the end still gives the last vertex.
    EXPECT_EQ(viewport().FindVertexToSnapX(5000), 4);
}

TEST_F(CurveViewportTest, CreatingFollowsThePointerAsOneUndoStep)
{
    SetCurve({{0, 0, 0}, {1, 0, 0}});
    const int32_t before = EnvelopeHash();
    const int steps = undo.StepCount();
    // The press makes the vertex and each move carries it on, so only the last position counts:
    // column 375 is time 0.5 and Row(0.2) is 296. These rows are whole numbers, which lets the
    // values be checked to 1e-6.
    Drag(&CurveViewport::CreateVertex, Point(100, Row(0.5f)),
         {Point(150, Row(0.6f)), Point(200, Row(0.7f)), Point(375, Row(0.2f))});
    ExpectVertices({{0, 0}, {0.5f, 0.2f}, {1, 0}});
    EXPECT_TRUE(envelope->IsCustomPreset());
    // Creation and all three moves must add one step together, so a single undo brings back the
    // curve from before the press.
    EXPECT_EQ(undo.StepCount(), steps + 1);
    EXPECT_FALSE(project.IsPlayerWriteLockHeld());
    const int32_t after = EnvelopeHash();
    undo.Undo();
    EXPECT_EQ(EnvelopeHash(), before);
    undo.Redo();
    // Equal hashes show that undo and redo restore the whole serialized envelope, not just its
    // vertices.
    EXPECT_EQ(EnvelopeHash(), after);
}

TEST_F(CurveViewportTest, CreationOutsideTheOpenRangeOrOntoAVertexMakesNothing)
{
    SetCurve({{0, 0, 0}, {0.5f, 0.5f, 0}, {1, 0, 0}});
    struct Case {
        const char* what;
        Point at;
    };
    // Column 760 is time 1.013, just past the end. A refused creation returns -1 and leaves the
    // vertices alone, so the cases can share one curve.
    const Case cases[] = {{"at time 0", Point(0, Row(0.5f))},
                          {"past the end", Point(760, Row(0.5f))},
                          {"onto vertex 1", Point(375, Row(0.5f))}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(viewport().CreateVertexInternal(c.at), -1);
        EXPECT_EQ(Vertices().size(), 3u);
    }
    // The value is clamped to the parameter's range.
    EXPECT_EQ(viewport().CreateVertexInternal(Point(150, -500)), 1);
    EXPECT_FLOAT_EQ(Vertices()[1].y, 1.0f);
}

TEST_F(CurveViewportTest, AMovedVertexStaysBetweenItsNeighboursAndTheEndsKeepTheirTimes)
{
    SetCurve({{0, 0, 0}, {0.3f, 0.5f, 0}, {0.6f, 0.5f, 0}, {1, 0, 0}});
    const int32_t before = EnvelopeHash();
    // Vertex 2 stands at column 450, so both moves go past it. The moved vertex stops at the same
    // time, 0.6, and may share it. Row(2.0) is -334, above the viewport, and gives the top value.
    Drag(&CurveViewport::DragVertex, PixelOfVertex(1), {Point(600, Row(0.8f)), Point(700, Row(2.0f))});
    EXPECT_FLOAT_EQ(Vertices()[1].x, 0.6f) << "no further than the next vertex";
    EXPECT_FLOAT_EQ(Vertices()[1].y, 1.0f) << "within the value range";
    // The pointer goes to time 0.267, but an end vertex takes only the value from it.
    Drag(&CurveViewport::DragVertex, PixelOfVertex(0), {Point(200, Row(0.2f))});
    EXPECT_FLOAT_EQ(Vertices()[0].x, 0.0f) << "the first vertex stays at time 0";
    EXPECT_NEAR(Vertices()[0].y, 0.2f, 1e-6f);
    EXPECT_EQ(undo.StepCount(), 2);
    EXPECT_FALSE(project.IsPlayerWriteLockHeld());
    // There were two drags, hence two steps, and both must be undone to reach the first hash.
    undo.Undo();
    undo.Undo();
    EXPECT_EQ(EnvelopeHash(), before);
}

TEST_F(CurveViewportTest, BendingAddsThePointerTravelScaledByTheSegmentsShareOfTheRange)
{
    struct Case {
        float zoomY;
        int dy;
        float power;
    };
    // Segment 1 rises by 0.6 of a range of 1: 120 pixels per unit at zoom 1.
    const Case cases[] = {{1.0f, 36, 1.3f}, {1.0f, -60, 0.5f}, {2.0f, 36, 1.15f}, {1.0f, 10000, 5.0f},
                          {1.0f, -10000, -5.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "zoom " << c.zoomY << " dy " << c.dy);
        // The curve is set anew for each case, because a bend adds to the power the segment
        // already has.
        SetCurve({{0, 0, 0}, {0.2f, 0.2f, 1.0f}, {0.6f, 0.8f, 0}, {1, 0, 0}});
        editor->SetZoomY(c.zoomY);
        const Point handle = editor->EnvelopeToPixel(envelope->GetCurve().GetPowVertexPosition(1));
        // The 50 pixels sideways are there to show that horizontal travel does not bend the
        // segment.
        Drag(&CurveViewport::DragPowVertex, handle, {Point(handle.x + 50, handle.y + c.dy)});
        EXPECT_NEAR(envelope->GetCurve().Powers()[1], c.power, 1e-5f);
        EXPECT_TRUE(envelope->IsCustomPreset());
    }
}

TEST_F(CurveViewportTest, EachPaintShapeFillsOneSectionBetweenItsEnds)
{
    const float h = 0.5f;
    const int y = Row(h);
    const int section1 = 280; // time 0.373, inside [0.25, 0.5)
    struct Case {
        int shape;
        std::vector<PointF> vertices;
    };
    // Two vertices at one time make a vertical jump. The section's borders keep a vertex at the
    // old level 0 on the outside, so the curve beyond them is unchanged, even where the shape also
    // starts or ends at 0 and the two coincide.
    const std::vector<Case> cases = {
        {EnvelopePaintShape::Step, {{0, 0}, {0.25f, 0}, {0.25f, h}, {0.5f, h}, {0.5f, 0}, {1, 0}}},
        {EnvelopePaintShape::Half, {{0, 0}, {0.25f, 0}, {0.25f, h}, {0.375f, h}, {0.375f, 0}, {0.5f, 0}, {0.5f, 0},
                                    {1, 0}}},
        {EnvelopePaintShape::SawUp, {{0, 0}, {0.25f, 0}, {0.25f, 0}, {0.5f, h}, {0.5f, 0}, {1, 0}}},
        {EnvelopePaintShape::SawDown, {{0, 0}, {0.25f, 0}, {0.25f, h}, {0.5f, 0}, {0.5f, 0}, {1, 0}}},
        {EnvelopePaintShape::Triangle, {{0, 0}, {0.25f, 0}, {0.25f, 0}, {0.375f, h}, {0.5f, 0}, {0.5f, 0}, {1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "shape " << c.shape);
        SetCurve({{0, 0, 0}, {1, 0, 0}});
        envelope->SetGridX(4);
        viewport().SetPaintMode(true);
        viewport().SetPaintShape(c.shape);
        // With no moves the drag is a press and a release, which paints only the section under the
        // pointer.
        Drag(&CurveViewport::Paint, Point(section1, y), {});
        ExpectVertices(c.vertices);
    }
}

TEST_F(CurveViewportTest, TheEndSectionsReplaceTheEndVerticesAndAFastStrokeFillsEverySectionItSkips)
{
    envelope->SetGridX(4);
    viewport().SetPaintMode(true);
    viewport().SetPaintShape(EnvelopePaintShape::Step);
    SetCurve({{0, 0, 0}, {1, 0, 0}});
    // Column 10 is in section 0. Its left border is the start of the curve, so the first vertex
    // takes the painted level itself and no jump is added at time 0.
    Drag(&CurveViewport::Paint, Point(10, Row(0.5f)), {});
    ExpectVertices({{0, 0.5f}, {0.25f, 0.5f}, {0.25f, 0}, {1, 0}});
    SetCurve({{0, 0, 0}, {1, 0, 0}});
    // Column 700 is time 0.933, in section 3, and the last vertex is replaced in the same way.
    Drag(&CurveViewport::Paint, Point(700, Row(0.5f)), {});
    ExpectVertices({{0, 0}, {0.75f, 0}, {0.75f, 0.5f}, {1, 0.5f}});

    // From section 0 at 0.2 to section 3 at 1 in one move: the sections
    // between get the levels between.
    SetCurve({{0, 0, 0}, {1, 0, 0}});
    const int steps = undo.StepCount();
    // The level is read back from the pixel row, so the expected values include any rounding the
    // pointer position brings.
    const float from = editor->PixelYToEnvelope(Row(0.2f), true), to = 1.0f;
    Drag(&CurveViewport::Paint, Point(10, Row(0.2f)), {Point(700, Row(to))});
    EXPECT_EQ(undo.StepCount(), steps + 1);
    const Curve& curve = envelope->GetCurve();
    for (int section = 0; section < 4; ++section) {
        SCOPED_TRACE(section);
        // The levels rise evenly by section: about 0.2, 0.467, 0.733 and 1. Each is sampled at the
        // section's middle, away from the jumps at its borders.
        const float level = from + (to - from) * float(section) / 3.0f;
        EXPECT_NEAR(curve.GetValueAtTime(float(section) / 4.0f + 0.125f), level, 1e-5f);
    }
    EXPECT_NEAR(curve.Vertices().front().y, from, 1e-6f);
    EXPECT_NEAR(curve.Vertices().back().y, 1.0f, 1e-5f);
    // The stroke replaced the first vertex, and a lookup at time 0 must still give index 0.
    EXPECT_EQ(curve.FindVertexAtTime(0.0f, 0.0001f), 0);
    EXPECT_FALSE(project.IsPlayerWriteLockHeld());
}

TEST_F(CurveViewportTest, MarkersSnapToTheNearerOfGridLineAndVertexAndPushEachOther)
{
    // A viewport 1024 wide makes columns exact binary fractions of the time.
    editor->Move(0, 0, 50 + 1024, 400);
    editor->SetZoomX(1.0f);
    editor->SetScrollX(0);
    ASSERT_EQ(viewport().Width(), 1024);
    // Marker drags use positions that include the scale's width, so it is added to every viewport
    // column.
    const int scale = editor->ScaleSizeX();
    SetCurve({{0, 0, 0}, {0.3125f, 0.5f, 0}, {1, 0, 0}});
    envelope->SetGridX(4);
    envelope->SetLoopAndRelease(0.1f, 0.9f);
    viewport().SetEnableSnapX(true);
    struct Case {
        const char* what;
        int column;
        float release;
    };
    // Grid line 0.25 at column 256, the vertex at 320.
    const Case cases[] = {{"a tie goes to the grid line", 288, 0.25f},
                          {"the vertex is nearer", 300, 0.3125f},
                          {"the grid line is nearer", 270, 0.25f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The captured marker decides which one the drag moves: 1 is the release and 0 is the
        // loop.
        viewport().SetCaptureLoopRelease(1);
        Drag(&CurveViewport::MoveLoopRelease, Point(scale + 600, 5), {Point(scale + c.column, 5)});
        EXPECT_FLOAT_EQ(envelope->Release(), c.release);
        EXPECT_FLOAT_EQ(envelope->Loop(), 0.1f);
    }
    viewport().SetEnableSnapX(false);
    // The loop may not lie after the release. Moving the release from column 768 to 256 crosses
    // the loop at 0.5, so both end at 0.25.
    envelope->SetLoopAndRelease(0.5f, 0.75f);
    viewport().SetCaptureLoopRelease(1);
    Drag(&CurveViewport::MoveLoopRelease, Point(scale + 768, 5), {Point(scale + 256, 5)});
    EXPECT_FLOAT_EQ(envelope->Release(), 0.25f);
    EXPECT_FLOAT_EQ(envelope->Loop(), 0.25f) << "the release pulls the loop down";
    viewport().SetCaptureLoopRelease(0);
    // Column 5000 is far past the end, so the loop is held at 1 and takes the release there with
    // it.
    Drag(&CurveViewport::MoveLoopRelease, Point(scale + 256, 5), {Point(scale + 900, 5), Point(scale + 5000, 5)});
    EXPECT_FLOAT_EQ(envelope->Loop(), 1.0f);
    EXPECT_FLOAT_EQ(envelope->Release(), 1.0f) << "the loop pushes the release up";
    EXPECT_FALSE(project.IsPlayerWriteLockHeld());
}

TEST_F(CurveViewportTest, DoubleClicksDeleteInnerVerticesAndResetHandles)
{
    envelope->SetFromPreset(CurveEnvelopePreset::Sine, 0.0f, 1.0f);
    SetCurve({{0, 0, 0}, {0.3f, 0.8f, 2.0f}, {0.6f, 0.2f, 1.5f}, {1, 0, 0}});
    // Replacing the vertices leaves the preset in place, which the check after the reset below
    // depends on.
    ASSERT_FALSE(envelope->IsCustomPreset());
    viewport().ResetSinglePow(2);
    EXPECT_FLOAT_EQ(envelope->GetCurve().Powers()[2], 0.0f);
    EXPECT_FALSE(envelope->IsCustomPreset()) << "a reset keeps the preset";
    EXPECT_EQ(undo.StepCount(), 1);

    const Point origin = viewport().WindowPosition();
    // Two full clicks at the same place go through the window, so these cases also cover the
    // viewport's own choice between a vertex and a handle.
    const auto doubleClick = [&](Point local) {
        Click(window, origin + local);
        Click(window, origin + local);
    };
    doubleClick(editor->EnvelopeToPixel(envelope->GetCurve().GetPowVertexPosition(1)));
    EXPECT_FLOAT_EQ(envelope->GetCurve().Powers()[1], 0.0f);
    // End vertices are refused, and the inner vertex 2 is deleted last so that the indices before
    // it remain valid.
    doubleClick(PixelOfVertex(0));
    doubleClick(PixelOfVertex(3));
    EXPECT_EQ(Vertices().size(), 4u) << "the end vertices stay";
    doubleClick(PixelOfVertex(2));
    ExpectVertices({{0, 0}, {0.3f, 0.8f}, {1, 0}});
    EXPECT_FALSE(project.IsPlayerWriteLockHeld());
}

TEST_F(CurveViewportTest, ARightClickOnAVertexOffersItsValueAndOnAHandleOrEmptySpaceNothing)
{
    SetCurve({{0, 0, 0}, {0.3f, 0.8f, 0}, {0.6f, 0.2f, 0}, {1, 0, 0}});
    const Point origin = viewport().WindowPosition();
    Click(window, origin + PixelOfVertex(1), 1);
    ASSERT_EQ(window.app.menusShown.size(), 1u);
    // The fake window stores the number of options of each menu shown, so the entry 1 means a menu
    // with one option.
    EXPECT_EQ(window.app.menusShown[0], 1u) << "one option: enter the value";
    Click(window, origin + editor->EnvelopeToPixel(envelope->GetCurve().GetPowVertexPosition(1)), 1);
    // Row 30 at column 200 is well above the curve there, so neither a vertex nor a handle is
    // within reach.
    Click(window, origin + Point(200, 30), 1);
    EXPECT_EQ(window.app.menusShown.size(), 1u);
    EXPECT_EQ(undo.StepCount(), 0) << "right clicks change nothing";
}

TEST_F(CurveViewportTest, GridLabelsNameEachStepInTheEnvelopesUnits)
{
    struct Case {
        int units;
        int grid;
        int step;
        const char* label;
    };
    // A step is its share of the duration: step 1 of 2 over 0.5 seconds is 250ms, and step 6 of 8
    // over one quarter note is reduced to 3/4.
    envelope->SetTimeDuration(0.5f);
    envelope->SetTempoDuration(Rational(1, 1));
    const Case cases[] = {
        {EnvelopeUnits::Seconds, 2, 1, "250ms"},          {EnvelopeUnits::Seconds, 2, 2, "500ms"},
        {EnvelopeUnits::Seconds, 4, 4, "500ms"},          {EnvelopeUnits::QuarterNote, 4, 1, "1/4\xE2\x99\xA9"},
        {EnvelopeUnits::QuarterNote, 4, 4, "1\xE2\x99\xA9"}, {EnvelopeUnits::QuarterNote, 8, 6, "3/4\xE2\x99\xA9"},
        {EnvelopeUnits::Phase, 2, 1, "1/2\xCF\x80"},
    };
    for (const Case& c : cases) {
        envelope->SetUnits(c.units);
        envelope->SetGridX(c.grid);
        EXPECT_EQ(viewport().GridLabel(c.step), c.label);
    }
    envelope->SetUnits(EnvelopeUnits::Seconds);
    envelope->SetTimeDuration(2.0f);
    envelope->SetGridX(2);
    // From a full second the label changes from ms to s: half of 2 seconds reads 1s.
    EXPECT_EQ(viewport().GridLabel(1), "1s");
}

TEST_F(CurveViewportTest, OnlyTheVisibleSegmentsAndOneNeighbourEachSideAreFlattened)
{
    std::vector<Vertex> vertices;
    for (int i = 0; i <= 100; ++i)
        vertices.push_back({float(i) / 100.0f, float(i % 2), 1.0f});
    SetCurve(vertices);
    editor->SetZoomX(4.0f);
    editor->SetScrollX(1500);
    // The drawn range and the flattened points are read after a frame, as drawing is what this
    // test looks at.
    window.RenderFrame();
    const float t0 = editor->PixelXToEnvelope(0), t1 = editor->PixelXToEnvelope(viewport().Width());
    const int first = viewport().FirstDrawnSegment(), end = viewport().EndDrawnSegment();
    // The window starts at 1500 / 3000 = 0.5 and ends at 0.75, which is vertices 50 to 75. One
    // neighbour on each side gives a first segment of 49 and an end of 76, where the end is
    // exclusive.
    EXPECT_EQ(first, int(std::floor(t0 * 100.0f)) - 1);
    EXPECT_EQ(end, int(std::ceil(t1 * 100.0f)) + 1);
    const auto points = viewport().FlattenedCurve();
    ASSERT_GE(points.size(), 4u);
    EXPECT_FLOAT_EQ(points.front(), Vertices()[size_t(first)].x);
    // Points are stored as x and y in turn, so the last time is the second entry from the end. It
    // belongs to the vertex that closes the last drawn segment.
    EXPECT_FLOAT_EQ(points[points.size() - 2], Vertices()[size_t(end)].x);
    // Each segment may use up to FloatsPerVertex floats, and the closing point adds its own two.
    EXPECT_LE(points.size(), size_t(end - first) * CurveViewport::FloatsPerVertex + 2);
}

TEST_F(CurveViewportTest, ADenseCurveKeepsEachPixelColumnsSpanInAtMostFourPoints)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<Vertex> vertices;
    // 6000 vertices over 750 columns are about eight to a column, twice what four points can hold,
    // so the curve has to be reduced.
    const int count = 6000;
    for (int i = 0; i < count; ++i)
        vertices.push_back({float(i) / float(count - 1), unit(random), 1.0f});
    SetCurve(vertices);
    window.RenderFrame();
    const float pixelsPerTime = editor->ZoomX() * float(viewport().Width());
    const auto column = [&](float time) { return int(std::floor(time * pixelsPerTime)); };
    struct Span {
        int points = 0;
        // The starting bounds lie outside the 0 to 1 value range, so the first point of a column
        // replaces both.
        float low = 2.0f, high = -1.0f;
    };
    std::map<int, Span> drawn, expected;
    const auto points = viewport().FlattenedCurve();
    for (size_t i = 0; i < points.size(); i += 2) {
        Span& span = drawn[column(points[i])];
        span.points++;
        span.low = std::min(span.low, points[i + 1]);
        span.high = std::max(span.high, points[i + 1]);
    }
    // The expected spans come from the unreduced vertices, grouped by the same column rule as the
    // drawn points.
    for (const PointF& v : Vertices()) {
        Span& span = expected[column(v.x)];
        span.low = std::min(span.low, v.y);
        span.high = std::max(span.high, v.y);
    }
    EXPECT_LT(points.size() / 2, size_t(count)) << "fewer points than vertices";
    // Each column that holds a vertex must also be drawn. If a drawn column were missing from
    // expected, the lookup below would add an empty span, and its bounds of 2 and -1 would fail.
    ASSERT_EQ(drawn.size(), expected.size());
    for (const auto& [x, span] : drawn) {
        SCOPED_TRACE(x);
        EXPECT_LE(span.points, 4);
        EXPECT_FLOAT_EQ(span.low, expected[x].low);
        EXPECT_FLOAT_EQ(span.high, expected[x].high);
    }
    EXPECT_FLOAT_EQ(points[points.size() - 1], Vertices().back().y) << "the curve still ends at its last vertex";
}

} // namespace
} // namespace ostra::testing
