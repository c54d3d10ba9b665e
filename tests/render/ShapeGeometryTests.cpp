// The geometry the line, fill and rounded-shape operations record, on the
// recording back end: vertex and index counts, positions, colours and the
// per-vertex bytes.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "render/CommandList.h"
#include "render/GraphicsBase.h"
#include "render/RecordingBackend.h"
#include "render/shapes/ShapeCaches.h"
#include "tests/render/RecordingFrame.h"

namespace ostra {
namespace {

using testing::BeginFrame;

// Opens a frame for each test and closes it afterwards, so the batches start empty. The accessors
// return the first batch of each kind and throw if none was recorded. In the batches vtxIdx counts
// floats, two per vertex, which is why many checks halve it.
class Shapes : public ::testing::Test {
protected:
    Shapes() : graphics(dpi, true) { BeginFrame(graphics, 400, 300); }
    ~Shapes() override { graphics.EndDrawFrame(); }

    CommandList& List() { return graphics.DefaultCommandList(); }
    const PolyBatch& Poly() { return List().GetPolygonDrawData().at(0); }
    const LineBatch& Lines() { return List().GetLineDrawData().at(0); }
    const LineSmoothBatch& Smooth() { return List().GetSmoothLineDrawData().at(0); }
    static PointF At(std::span<const float> v, int i) { return PointF(v[size_t(2 * i)], v[size_t(2 * i + 1)]); }

    DpiScaling dpi;
    RecordingBackend graphics;
};

TEST_F(Shapes, DashCodesCarryTheAxisAndThePhaseOfTheFirstVertex)
{
    List().DrawLine(5, 3, 40, 3, Color::White, 1, false, true);
    List().DrawLine(2, 6, 2, 30, Color::White, 1, false, true);
    // The same line as the first but without the dash flag, so its code of 0 comes from the flag
    // and not from the position. Three lines of two vertices make the 12 floats.
    List().DrawLine(5, 3, 40, 3, Color::White);
    const LineBatch& b = Lines();
    ASSERT_EQ(b.vtxIdx, 12);
    EXPECT_EQ(b.dshArray[0], 6);
    EXPECT_EQ(b.dshArray[1], 6);
    EXPECT_EQ(b.dshArray[2], 9);
    EXPECT_EQ(b.dshArray[3], 9);
    EXPECT_EQ(b.dshArray[4], 0);
}

TEST_F(Shapes, ThickLineIsAQuadCentredOnPixelCentres)
{
    List().DrawLine(0, 0, 10, 0, Color::White, 3);
    const PolyBatch& b = Poly();
    ASSERT_EQ(b.vtxIdx, 8);
    // Both ends shift by 0.49 and the sides lie half the width away: 0.49 + 1.5 = 1.99 and 0.49 -
    // 1.5 = -1.01. A plain line thicker than one pixel therefore lands in the polygon batch.
    const PointF expected[] = {{0.49f, 1.99f}, {10.49f, 1.99f}, {10.49f, -1.01f}, {0.49f, -1.01f}};
    for (int i = 0; i < 4; i++) {
        EXPECT_NEAR(At(b.vtxArray, i).x, expected[i].x, 1e-5f) << i;
        EXPECT_NEAR(At(b.vtxArray, i).y, expected[i].y, 1e-5f) << i;
    }
    const uint16_t indices[] = {0, 1, 2, 0, 2, 3};
    EXPECT_TRUE(std::equal(std::begin(indices), std::end(indices), b.idxArray.begin()));
}

TEST_F(Shapes, SmoothOnePixelLineBecomesTwoPixelsWide)
{
    List().DrawLine(0, 0, 10, 0, Color::White, 1, true);
    const LineSmoothBatch& b = Smooth();
    ASSERT_EQ(b.vtxIdx, 8);
    // The sign tells the two long sides apart, so the value passes through zero on the centre line
    // when interpolated.
    const int8_t distances[] = {-2, -2, 2, 2};
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(b.dstArray[size_t(i)], distances[i]);
        EXPECT_EQ(b.widArray[size_t(i)], 2);
    }
    EXPECT_FLOAT_EQ(At(b.vtxArray, 0).x, 0.5f);
    // Ends sit on the pixel centre at 0.5 and the side is half the widened width away: 0.5 + 1 =
    // 1.5.
    EXPECT_FLOAT_EQ(At(b.vtxArray, 0).y, 1.5f);
}

TEST_F(Shapes, ZeroLengthThickAndSmoothSegmentsWriteNothing)
{
    // A segment without length has no direction, so there is no sideways offset to build a quad
    // from. Nothing may be queued, not even an empty batch.
    List().DrawLine(4, 4, 4, 4, Color::White, 3);
    List().DrawLine(4, 4, 4, 4, Color::White, 2, true);
    EXPECT_FALSE(List().HasAnything());
}

TEST_F(Shapes, OnePixelRectangleCoversItsLastPixels)
{
    List().DrawRectangle(0, 0, 10, 5, Color::White);
    const LineBatch& b = Lines();
    ASSERT_EQ(b.vtxIdx, 16);
    EXPECT_EQ(At(b.vtxArray, 0), PointF(0, 0));
    // The top edge runs to 10 + 1 and the next one down to 5 + 1, because a one-pixel line does
    // not cover the pixel at its end.
    EXPECT_EQ(At(b.vtxArray, 1), PointF(11, 0));
    EXPECT_EQ(At(b.vtxArray, 3), PointF(10, 6));
}

TEST_F(Shapes, GeometryClosesBackToItsFirstPoint)
{
    const float triangle[] = {0, 0, 10, 0, 5, 8};
    // Closed, three points give three segments, 3 * 4 = 12 floats; left open they give two, which
    // brings the total to 20.
    List().DrawGeometry(triangle, Color::White, 1, false, true);
    EXPECT_EQ(Lines().vtxIdx, 12);
    List().DrawGeometry(triangle, Color::White, 1, false, false);
    EXPECT_EQ(Lines().vtxIdx, 20);
    // A single float is not a whole point, so it is rejected with an exception before anything can
    // be read past the end.
    const float single[] = {1};
    EXPECT_THROW(List().DrawLine(std::span<const float>(single), Color::White), std::out_of_range);
}

TEST_F(Shapes, SmoothPolylineQuadsJoinsAndTips)
{
    struct Case {
        const char* name;
        std::vector<float> points;
        bool highQuality, tipStart, tipEnd;
        int vertices, indices;
    };
    // A segment is a quad of 4 vertices and 6 indices, and a straight run adds no join. A simple
    // join adds one triangle on existing vertices, 12 + 3 = 15. A sharp one adds 2 vertices and
    // two triangles, 10 and 18. A gentle turn takes the simple join even in high quality. Each tip
    // adds 6 vertices and 12 indices, so two tips give 4 + 12 = 16 and 6 + 24 = 30.
    const Case cases[] = {
        {"two points", {0, 0, 10, 0}, true, false, false, 4, 6},
        {"collinear", {0, 0, 10, 0, 20, 0}, true, false, false, 8, 12},
        {"right angle, sharp", {0, 0, 10, 0, 10, 10}, true, false, false, 10, 18},
        {"right angle, simple", {0, 0, 10, 0, 10, 10}, false, false, false, 8, 15},
        {"gentle turn, simple", {0, 0, 10, 0, 20, 3}, true, false, false, 8, 15},
        {"hairpin, sharp", {0, 0, 10, 0, 0, 1}, true, false, false, 10, 18},
        {"both tips", {0, 0, 10, 0}, true, true, true, 16, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting a new frame empties the batches, so the totals belong to one case.
        graphics.EndDrawFrame();
        BeginFrame(graphics);
        List().DrawNiceSmoothLine(c.points, Color::White, 2, c.highQuality, c.tipStart, c.tipEnd);
        EXPECT_EQ(Smooth().vtxIdx / 2, c.vertices);
        EXPECT_EQ(Smooth().idxIdx, c.indices);
        for (int i = 0; i < Smooth().idxIdx; i++)
            EXPECT_LT(Smooth().idxArray[size_t(i)], c.vertices);
    }
}

TEST_F(Shapes, SmoothPolylineOfOddWidthShiftsByAlmostHalfAPixel)
{
    const float points[] = {0, 0, 10, 0};
    List().DrawNiceSmoothLine(points, Color::White, 3);
    EXPECT_FLOAT_EQ(At(Smooth().vtxArray, 0).x, 0.49f);
    // The shift of 0.49 and half the width of 3 add up to 1.99. The shift must leave nothing
    // behind on the transform stack, or later shapes would move as well.
    EXPECT_FLOAT_EQ(At(Smooth().vtxArray, 0).y, 0.49f + 1.5f);
    EXPECT_TRUE(graphics.Transform().IsEmpty());
    // The first two points coincide. Normalising that empty segment would divide by zero, and the
    // resulting NaN would spread to the join.
    const float repeated[] = {3, 3, 3, 3, 9, 3};
    List().DrawNiceSmoothLine(repeated, Color::White, 2);
    for (int i = 0; i < Smooth().vtxIdx; i++)
        EXPECT_FALSE(std::isnan(Smooth().vtxArray[size_t(i)]));
}

TEST_F(Shapes, GradientSplitsIntoARampAndASolidRest)
{
    const Color c0(0, 0, 0), c1(200, 100, 50);
    // The ramp covers x 0 to 40 and a second quad fills 40 to 100 in the end colour, so 2 * 8 = 16
    // floats are written. Vertex 5 belongs to that second quad and is already c1.
    List().FillRectangleGradient(0, 0, 100, 10, c0, c1, false, 40);
    ASSERT_EQ(Poly().vtxIdx, 16);
    EXPECT_EQ(At(Poly().vtxArray, 1), PointF(40, 0));
    EXPECT_EQ(Poly().colArray[0], c0);
    EXPECT_EQ(Poly().colArray[1], c1);
    EXPECT_EQ(Poly().colArray[5], c1);
    // The gradient is as long as the rectangle, so no solid rest remains and a single quad brings
    // the total to 24.
    List().FillRectangleGradient(0, 20, 100, 30, c0, c1, false, 100);
    EXPECT_EQ(Poly().vtxIdx, 24);
}

TEST_F(Shapes, PolygonGradientChannelsAreTruncatedAndWrap)
{
    // y 0, 10 and 20 of a gradient 10 high: t 0, 1 and 2.
    const float points[] = {0, 0, 10, 10, 0, 20};
    List().FillGeometryGradient(points, Color(0, 0, 0, 0), Color(101, 200, 255, 255), 10);
    const PolyBatch& b = Poly();
    ASSERT_EQ(b.vtxIdx, 6);
    EXPECT_EQ(b.colArray[0], Color(101, 200, 255, 255)); // point 1
    // Beyond the gradient's height t is not clamped: at t = 2 the channels are 202, 400 and 510,
    // and the last two keep their low 8 bits, 144 and 254. Alpha wraps in the same way.
    EXPECT_EQ(b.colArray[1], Color(202, 400 & 255, 510 & 255, 510 & 255)); // point 2 wraps
    EXPECT_EQ(b.colArray[2], Color(0, 0, 0, 0));
    EXPECT_EQ(b.idxIdx, 3);
}

TEST_F(Shapes, SmoothConvexCornerFringeLiesHalfAPixelEitherSideOfTheEdges)
{
    const float square[] = {10, 10, 30, 10, 30, 30, 10, 30};
    // Each corner becomes an opaque inner and a transparent outer vertex, 8 in all. The inside
    // takes 4 - 2 = 2 triangles and each of the four edges a fringe quad of 6 indices, giving 30.
    List().FillGeometry(square, Color::White, true);
    const PolyBatch& b = Poly();
    ASSERT_EQ(b.vtxIdx / 2, 8);
    EXPECT_EQ(b.idxIdx, 3 * 2 + 6 * 4);
    const PointF inner = At(b.vtxArray, 0), outer = At(b.vtxArray, 1);
    EXPECT_NEAR(inner.x, 10.5f, 1e-3f);
    EXPECT_NEAR(inner.y, 10.5f, 1e-3f);
    EXPECT_NEAR(outer.x, 9.5f, 1e-3f);
    EXPECT_NEAR(outer.y, 9.5f, 1e-3f);
    EXPECT_EQ(b.colArray[0].A(), 255);
    EXPECT_EQ(b.colArray[1].A(), 0);
    const float triangle[] = {0, 0, 10, 0, 5, 8};
    List().FillGeometry(triangle, Color::White, true);
    // The triangle goes into the same batch, so its 6 vertices and 3 + 3 * 6 = 21 indices are
    // added to the square's.
    EXPECT_EQ(b.vtxIdx / 2, 8 + 6);
    EXPECT_EQ(b.idxIdx, 30 + 21);
}

TEST_F(Shapes, AreaBelowACurveSkipsColumnsOfOneX)
{
    // The points at x 10 form a vertical step with no area. That leaves the columns 0 to 10 and 10
    // to 20, at 4 vertices and 6 indices each.
    const float curve[] = {0, 5, 10, 2, 10, 4, 20, 6};
    List().FillAreaBelowCurve(curve, 20, Color::White);
    EXPECT_EQ(Poly().vtxIdx / 2, 8);
    EXPECT_EQ(Poly().idxIdx, 12);
}

TEST(RoundedShapes, SubdivisionsGrowWithTheRadiusWithinThreeToTwelve)
{
    // Radii 0 and 4 sit on the lower bound and 33 and 40 on the upper one. These counts size the
    // cached shapes, so a change here moves the vertex counts expected below.
    const std::pair<int, int> cases[] = {{0, 3}, {4, 3}, {9, 4}, {18, 7}, {33, 12}, {40, 12}};
    for (auto [radius, n] : cases)
        EXPECT_EQ(GraphicsBase::GetSubdivisionsForRadius(radius), n) << radius;
}

TEST_F(Shapes, RoundedFillsAndCirclesTakeTheirCachedCounts)
{
    struct Case {
        const char* name;
        std::function<void(CommandList&)> draw;
        int vertices, indices;
    };
    // Radius 9 gives n = 4 steps per corner. A plain corner is a centre and n + 1 arc points, so
    // four make 24 vertices and 4 * 4 * 3 = 48 indices, and the body takes the other 30. A smooth
    // corner needs 9n indices, a triangle and a fringe quad per step. A plain circle is a centre
    // and 16 rim points; smoothing adds a second ring of 16 and 16 * 6 indices.
    const Case cases[] = {
        {"plain all sides r9", [](CommandList& l) { l.FillRoundedRectangle(0, 0, 50, 30, 9, Color::White); }, 24, 78},
        {"plain top only r9",
         [](CommandList& l) { l.FillRoundedRectangle(0, 0, 50, 30, 9, Color::White, RoundedRectangleSides::TopOnly); },
         14, 42},
        {"smooth all sides r9",
         [](CommandList& l) {
             l.FillRoundedRectangle(0, 0, 50, 30, 9, Color::White, RoundedRectangleSides::AllSides, true);
         },
         8 * 4 + 20, 36 * 4 + 30},
        {"smooth left only r9",
         [](CommandList& l) {
             l.FillRoundedRectangle(0, 0, 50, 30, 9, Color::White, RoundedRectangleSides::LeftOnly, true);
         },
         4 * 4 + 12, 18 * 4 + 18},
        {"plain circle r9", [](CommandList& l) { l.FillCircle(20, 20, 9, Color::White, false); }, 17, 48},
        {"smooth circle r9", [](CommandList& l) { l.FillCircle(20, 20, 9, Color::White, true); }, 33, 144},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        graphics.EndDrawFrame();
        BeginFrame(graphics);
        c.draw(List());
        EXPECT_EQ(Poly().vtxIdx / 2, c.vertices);
        EXPECT_EQ(Poly().idxIdx, c.indices);
    }
}

TEST_F(Shapes, CircleOutlineTakesItsSubdivisionsFromTheDiameter)
{
    List().DrawCircle(20, 20, 9, 1, Color::White);
    // The diameter of 18 gives 7 steps per quarter, so 28 around the circle, where the radius of 9
    // would give 16. Each step has 2 vertices and 6 indices, and the last one joins back to the
    // first.
    EXPECT_EQ(Smooth().vtxIdx / 2, 2 * 28);
    EXPECT_EQ(Smooth().idxIdx, 6 * 28);
}

TEST_F(Shapes, RoundedFillPlacesItsCornersAndScalesAlpha)
{
    // The third and fourth numbers are the right and bottom edges, not a size: corner 3 has its
    // centre at (60 - 4, 50 - 4) = (56, 46).
    List().FillRoundedRectangle(10, 20, 60, 50, 4, Color(255, 0, 0, 128), RoundedRectangleSides::AllSides, true);
    const PolyBatch& b = Poly();
    // Corner 0's centre sits radius in from the top-left; its inner arc
    // starts half a pixel inside the left edge.
    const RoundedRectVertices& shape = ShapeCaches::FilledRoundedRectangle(3, RoundedRectangleSides::AllSides, true);
    EXPECT_EQ(At(b.vtxArray, 0), PointF(14, 24));
    EXPECT_NEAR(At(b.vtxArray, 1).x, 10.5f, 1e-4f);
    EXPECT_NEAR(At(b.vtxArray, 1).y, 24.0f, 1e-4f);
    for (int i = 0; i < b.vtxIdx / 2; i++)
        EXPECT_EQ(b.colArray[size_t(i)].A(), shape.Alphas[size_t(i)] == 255 ? 128 : 0) << i;
    // Corner 3 at the bottom-right.
    const int c3 = 3 * shape.VerticesPerCorner;
    EXPECT_EQ(At(b.vtxArray, c3), PointF(56, 46));
}

TEST_F(Shapes, LeftOnlyRoundsTheLeftCorners)
{
    List().FillRoundedRectangle(0, 0, 40, 20, 6, Color::White, RoundedRectangleSides::LeftOnly);
    const PolyBatch& b = Poly();
    const RoundedRectVertices& shape = ShapeCaches::FilledRoundedRectangle(3, RoundedRectangleSides::LeftOnly, false);
    const PointF centre0 = At(b.vtxArray, 0), centre1 = At(b.vtxArray, shape.VerticesPerCorner);
    EXPECT_EQ(centre0.x, 6.0f);
    EXPECT_EQ(centre1.x, 6.0f);
    EXPECT_NE(centre0.y, centre1.y);
    // The square corners land on the right-hand corners themselves.
    const int square = 2 * shape.VerticesPerCorner;
    const PointF s0 = At(b.vtxArray, square), s1 = At(b.vtxArray, square + 1);
    EXPECT_EQ(s0.x, 40.0f);
    EXPECT_EQ(s1.x, 40.0f);
    EXPECT_EQ(std::min(s0.y, s1.y), 0.0f);
    EXPECT_EQ(std::max(s0.y, s1.y), 20.0f);
}

TEST_F(Shapes, InvisibleRoundedShapesDrawNothing)
{
    // An alpha of 0 ends both calls before a batch is created.
    List().FillRoundedRectangle(0, 0, 40, 20, 6, Color(255, 255, 255, 0));
    List().DrawRoundedRectangle(0, 0, 40, 20, 6, 1, Color(255, 255, 255, 0));
    EXPECT_FALSE(List().HasAnything());
}

TEST_F(Shapes, RoundedOutlineHasAntiAliasedArcsAndStraightEdges)
{
    List().DrawRoundedRectangle(0, 0, 40, 20, 9, 1, Color::White);
    // Each corner is an arc strip of n + 1 = 5 pairs, so 4 * 5 * 2 = 40 vertices, with n quads of
    // 6 indices each, 96 in all. The arcs are widened to 2 pixels like other smooth one-pixel
    // lines.
    EXPECT_EQ(Smooth().vtxIdx / 2, 8 * 4 + 8);
    EXPECT_EQ(Smooth().idxIdx, 24 * 4);
    EXPECT_EQ(Smooth().widArray[0], 2);
    EXPECT_EQ(Lines().vtxIdx / 2, 8); // four 1-pixel edges
    // The straight edge leaves out the corners, so the left one runs from y 9 to 20 - 9 = 11.
    EXPECT_EQ(At(Lines().vtxArray, 0), PointF(0, 9));
    EXPECT_EQ(At(Lines().vtxArray, 1), PointF(0, 11));
}

TEST_F(Shapes, AntiAliasedCornersFadeOutwardsOrInwards)
{
    List().AntiAliasRoundedRectangleCorners(0, 0, 40, 20, 6, RoundedCornerColors(Color(10, 20, 30)));
    const PolyBatch& b = Poly();
    EXPECT_EQ(b.colArray[0], Color(10, 20, 30, 255));
    // With n = 3 a ring has 4 points, so vertices 0 to 3 are the opaque inner ring and 4 begins
    // the transparent outer one.
    EXPECT_EQ(b.colArray[4], Color(10, 20, 30, 0)); // first outer-ring point (n = 3)
    List().AntiAliasRoundedRectangleCorners(0, 0, 40, 20, 6, RoundedCornerColors(Color(10, 20, 30)),
                                            RoundedRectangleSides::AllSides, true);
    // The first call wrote 4 corners of 8 vertices, so the second begins at 32. Its inner ring is
    // now the transparent one, which makes the corner fade inwards.
    EXPECT_EQ(b.colArray[32].A(), 0);
}

} // namespace
} // namespace ostra
