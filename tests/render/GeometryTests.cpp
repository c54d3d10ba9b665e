/*
 * Fixes the arithmetic and edge rules of the integer and floating-point points and rectangles. The
 * cases centre on borders: touching edges, zero sizes, division by zero, overflow and NaN.
 * Rectangle::Difference gets a table of its own, where each result is compared piece by piece and
 * then checked against the area from Intersection.
 */
#include <climits>
#include <cmath>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "render/types/Point.h"
#include "render/types/PointF.h"
#include "render/types/Rectangle.h"
#include "render/types/RectangleF.h"

namespace ostra {
namespace {

TEST(Point, Arithmetic)
{
    const Point p(7, -9);
    EXPECT_EQ(p + Point(1, 2), Point(8, -7));
    EXPECT_EQ(p - 2, Point(5, -11));
    EXPECT_EQ(p * 3, Point(21, -27));
    EXPECT_EQ(p / 2, Point(3, -4)); // truncates toward zero
    // The type of the divisor decides: an integer keeps a Point and cuts the fraction, a float
    // gives a PointF that keeps it.
    EXPECT_EQ(p / 2.0f, PointF(3.5f, -4.5f));
    EXPECT_EQ(p.Abs(), Point(7, 9));
    // The larger component by signed value; by magnitude it would be 9.
    EXPECT_EQ(p.Max(), 7);
    EXPECT_EQ(Point::ComponentMin(p, Point(0, 0)), Point(0, -9));
    EXPECT_EQ(Point::ComponentMax(p, Point(0, 0)), Point(7, 0));
    EXPECT_FLOAT_EQ(Point(3, 4).Length(), 5.0f);
    EXPECT_FLOAT_EQ(Point(1, 1).DistanceTo(Point(4, 5)), 5.0f);
    EXPECT_EQ(p.ToString(), "(7,-9)");
    EXPECT_EQ(p.ToPointF(), PointF(7.0f, -9.0f));
}

TEST(Point, FailuresAreReportedNotUndefined)
{
    EXPECT_THROW(Point(1, 1) / 0, std::domain_error);
    // The smallest 32-bit integer has no positive counterpart, so negating it would overflow. Like
    // integer division by zero, that would be undefined behaviour in C++.
    EXPECT_THROW(Point(INT32_MIN, 0).Abs(), std::overflow_error);
}

TEST(PointF, Operations)
{
    const PointF a(1.5f, -2.0f);
    EXPECT_EQ(a * PointF(2, 3), PointF(3.0f, -6.0f));
    EXPECT_EQ(a - 1.0f, PointF(0.5f, -3.0f));
    EXPECT_EQ(a / 0.5f, PointF(3.0f, -4.0f));
    EXPECT_FLOAT_EQ(a.SquaredLength(), 6.25f);
    // Unlike Max on Point above, this goes by magnitude: -2 beats 1.5.
    EXPECT_FLOAT_EQ(a.AbsMas(), 2.0f);
    // The four numbers are read row by row: x = 0 * 1 + -1 * 0 = 0 and y = 1 * 1 + 0 * 0 = 1. Read
    // by columns, the result would be (0,-1).
    EXPECT_EQ(PointF(1, 0).Rotate({0, -1, 1, 0}), PointF(0, 1));
    EXPECT_EQ(PointF::Lerp(PointF(0, 0), PointF(10, 20), 0.25f), PointF(2.5f, 5.0f));
    EXPECT_EQ(PointF::Lerp(PointF(0, 0), PointF(10, 20), PointF(0.5f, 0.0f)), PointF(5.0f, 0.0f));
    // The offsets tried are 0.00005 and 0.0002, so the tolerance lies between them.
    EXPECT_TRUE(a.IsNearlyEqual(PointF(1.50005f, -2.00005f)));
    EXPECT_FALSE(a.IsNearlyEqual(PointF(1.5002f, -2.0f)));
    EXPECT_EQ(PointF::Clamp(PointF(-5, 50), PointF(0, 0), PointF(10, 10)), PointF(0, 10));
    // The lower bound exceeds the upper one on x, which is refused instead of picking either.
    EXPECT_THROW(PointF::Clamp(a, PointF(1, 0), PointF(0, 0)), std::invalid_argument);
    EXPECT_FALSE(PointF(std::nanf(""), 0).Equals(PointF(std::nanf(""), 0)));
    EXPECT_EQ(a.ToString(), "(1.5,-2)");
    EXPECT_EQ(PointF(0.1f, 3).ToString(), "(0.1,3)");
}

TEST(Rectangle, EdgesContainmentAndIntersection)
{
    const Rectangle r(0, 0, 10, 10);
    EXPECT_TRUE(r.Contains(9, 9));
    // The right and bottom edges lie outside for points, and a rectangle does not contain itself.
    EXPECT_FALSE(r.Contains(Point(10, 10)));
    EXPECT_FALSE(r.Contains(r));
    EXPECT_TRUE(r.Contains(Rectangle(1, 1, 5, 5)));
    // Intersects is looser than Contains: a shared edge is enough and gives an intersection of
    // width 0. That result keeps its position and does not count as empty, so a caller looking for
    // real overlap must check the size.
    EXPECT_TRUE(r.Intersects(Rectangle(10, 0, 5, 5)));
    EXPECT_FALSE(r.Intersects(Rectangle(11, 0, 5, 5)));
    EXPECT_EQ(Rectangle::Intersection(r, Rectangle(10, 0, 5, 5)), Rectangle(10, 0, 0, 5));
    EXPECT_FALSE(Rectangle::Intersection(r, Rectangle(10, 0, 5, 5)).IsEmpty());
    EXPECT_TRUE(Rectangle::Intersection(r, Rectangle(11, 0, 5, 5)).IsEmpty());
    // A rectangle without size still contributes its position: the union runs from x 5 to 22 and
    // from y 1 to 5.
    EXPECT_EQ(Rectangle::Union(Rectangle(5, 5, 0, 0), Rectangle(20, 1, 2, 2)), Rectangle(5, 1, 17, 4));
    EXPECT_FALSE(Rectangle(5, 5, 0, 0).IsEmpty());
    EXPECT_TRUE(Rectangle(0, 0, 0, 0).IsEmpty());
}

TEST(Rectangle, DerivedRectangles)
{
    Rectangle r(1, 2, 10, 20);
    EXPECT_EQ(r.Center(), Point(6, 12));
    EXPECT_EQ(Rectangle(-3, 0, 2, 0).Center(), Point(-2, 0));
    EXPECT_EQ(r.Area(), 200);
    EXPECT_EQ(r.Offsetted(1, 1), Rectangle(2, 3, 10, 20));
    EXPECT_EQ(r + Point(-1, -2), Rectangle(0, 0, 10, 20));
    EXPECT_EQ(r.Resized(5, -5), Rectangle(1, 2, 15, 15));
    // Half the change moves the corner, with fractions cut toward zero: -3 / 2 is -1, so x goes
    // from 1 to 2, while 4 / 2 moves y from 2 to 0.
    EXPECT_EQ(r.ResizedFromCenter(-3, 4), Rectangle(2, 0, 7, 24));
    EXPECT_TRUE(r.ResizedFromCenter(-20, 0).IsEmpty());
    // The amounts apply to left, top, right and bottom: the width becomes 10 + 1 + 3 = 14 and the
    // height 20 + 2 + 4 = 26.
    r.Expand(1, 2, 3, 4);
    EXPECT_EQ(r, Rectangle(0, 0, 14, 26));
    r.Offset(5, 6);
    EXPECT_EQ(r.Min(), Point(5, 6));
    EXPECT_EQ(r.Max(), Point(19, 32));
    r.SetSize(Point(1, 2));
    EXPECT_EQ(r.Size(), Point(1, 2));
    EXPECT_EQ(Rectangle(0, 0, 10, 10).ToString(), "(0,0)x(10,10)");
}

TEST(Rectangle, Difference)
{
    struct Case {
        const char* what;
        Rectangle a, b;
        std::vector<Rectangle> expected;
    };
    // Pieces come in a fixed order: left and right strips over the full height, then top and
    // bottom strips over the width between them. For the hole the areas are 20 + 40 + 8 + 16 = 84,
    // which is 100 less the 16 cut out.
    const Case cases[] = {
        {"hole in the middle", {0, 0, 10, 10}, {2, 2, 4, 4}, {{0, 0, 2, 10}, {6, 0, 4, 10}, {2, 0, 4, 2}, {2, 6, 4, 4}}},
        {"same rectangle", {0, 0, 10, 10}, {0, 0, 10, 10}, {}},
        {"empty a", {0, 0, 0, 10}, {2, 2, 4, 4}, {}},
        {"disjoint", {0, 0, 10, 10}, {20, 20, 4, 4}, {{0, 0, 10, 10}}},
        {"touching", {0, 0, 10, 10}, {10, 0, 4, 4}, {{0, 0, 10, 10}}},
        {"covered on the left", {0, 0, 10, 10}, {-5, -5, 10, 20}, {{5, 0, 5, 10}}},
        {"covers a", {2, 2, 2, 2}, {0, 0, 10, 10}, {}},
        {"bottom band", {0, 0, 10, 10}, {-1, -1, 12, 5}, {{0, 4, 10, 6}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        Rectangle out[4];
        const int count = Rectangle::Difference(test.a, test.b, out);
        EXPECT_EQ(std::vector<Rectangle>(out, out + count), test.expected);
        int area = 0;
        for (int i = 0; i < count; i++)
            area += out[i].Area();
        // Pieces that overlap or leave a gap would change this sum.
        EXPECT_EQ(area, test.a.Area() - Rectangle::Intersection(test.a, test.b).Area());
    }
}

TEST(Rectangle, DifferenceRefusesToWritePastItsOutput)
{
    // The hole needs four pieces, one more than fits. In the next call the rectangles are apart,
    // so the whole first one is a piece and an empty span cannot take it.
    Rectangle out[3];
    EXPECT_THROW(Rectangle::Difference({0, 0, 10, 10}, {2, 2, 4, 4}, out), std::out_of_range);
    EXPECT_THROW(Rectangle::Difference({0, 0, 10, 10}, {20, 2, 4, 4}, std::span<Rectangle>()), std::out_of_range);
}

TEST(RectangleF, Operations)
{
    const RectangleF r(0, 0, 10, 10);
    EXPECT_TRUE(r.Contains(PointF(9.5f, 0)));
    EXPECT_FALSE(r.Contains(PointF(10, 5)));
    EXPECT_FALSE(r.Contains(r));
    EXPECT_TRUE(r.Intersects(RectangleF(10, 10, 1, 1)));
    EXPECT_EQ(RectangleF::Intersection(r, RectangleF(5, 5, 10, 10)), RectangleF(5, 5, 5, 5));
    EXPECT_TRUE(RectangleF::Intersection(r, RectangleF(11, 5, 1, 1)).IsEmpty());
    // Comparisons with NaN are false, so the result has to end up empty instead of carrying NaN
    // on.
    EXPECT_TRUE(RectangleF::Intersection(r, RectangleF(std::nanf(""), 0, 1, 1)).IsEmpty());
    EXPECT_EQ(RectangleF::Union(r, RectangleF(-1, 2, 1, 20)), RectangleF(-1, 0, 11, 22));
    RectangleF grow(5, 5, 1, 1);
    // Covers 5 to 6 on both axes. Adding (2,9) moves the left edge to 2 and the bottom to 9, each
    // without shifting the opposite edge.
    grow.ExpandToContain(PointF(2, 9));
    EXPECT_EQ(grow, RectangleF(2, 5, 4, 4));
    grow.ExpandToContain(PointF(10, 1));
    EXPECT_EQ(grow, RectangleF(2, 1, 8, 8));
    // The hash ignores the size, so equal hashes do not mean equal rectangles.
    EXPECT_EQ(RectangleF(1, 2, 3, 4).GetHashCode(), RectangleF(1, 2, 5, 6).GetHashCode());
    // The second pair is the far corner, whereas the integer Rectangle prints its size there.
    EXPECT_EQ(RectangleF(0.5f, 0, 1, 1).ToString(), "(0.5,0)-(1.5,1)");
}

} // namespace
} // namespace ostra
