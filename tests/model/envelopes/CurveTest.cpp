/*
 * Tests a curve of vertices joined by segments, each bent by a power, from evaluation and editing
 * to the flat native layout, subdivision into points, and storage. Expected shapes are recomputed
 * here with exp2 and pow, so the curve is measured against the formula and not against itself.
 * MakeCurve builds curves in memory; CurveRecord writes file bytes by hand, which Load feeds
 * through the curve's own Serialize to try damaged input. A short test of DynamicsCurve, a line
 * between two ordered points, sits among them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include "model/base/CorruptedDataError.h"
#include "model/envelopes/Curve.h"
#include "model/envelopes/DynamicsCurve.h"
#include "model/project/ProjectLoadBuffer.h"
#include "model/project/ProjectSaveBuffer.h"

namespace ostra {
namespace {

// Vertices go in first with power 0, because a power has a place only once its segment exists. The
// given powers then overwrite the zeros by segment index; segments without one stay straight.
std::unique_ptr<Curve> MakeCurve(std::initializer_list<PointF> vertices, std::initializer_list<float> powers,
                                 bool smoothStep = false)
{
    auto curve = std::make_unique<Curve>();
    curve->SetSmoothStep(smoothStep);
    for (PointF vertex : vertices)
        curve->AddVertex(vertex, 0.0f);
    int i = 0;
    for (float power : powers)
        curve->SetPower(i++, power);
    return curve;
}

// The time is absolute, not relative to the segment: from (0,0) to (2,4), time 0.5 is a quarter of
// the way and gives 1.
struct ShapeCase {
    PointF start, end;
    float power;
    bool smoothStep;
    float time;
    float expected;
};

void PrintTo(const ShapeCase& c, std::ostream* os)
{
    *os << "from " << c.start.x << "," << c.start.y << " to " << c.end.x << "," << c.end.y << " power " << c.power
        << (c.smoothStep ? " smooth step" : "") << " at " << c.time;
}

class CurveShapeTest : public testing::TestWithParam<ShapeCase> {};

TEST_P(CurveShapeTest, ValueAtTime)
{
    const ShapeCase& c = GetParam();
    const auto curve = MakeCurve({c.start, c.end}, {c.power}, c.smoothStep);
    EXPECT_FLOAT_EQ(curve->GetValueAtTime(c.time), c.expected);
}

// Power 1 means exponent 2^1 = 2, so halfway up the value is 0.5^2 = 0.25; power 2 means exponent
// 4 and 0.5^4 = 0.0625. Smooth step at 0.25 gives 0.0625 * (3 - 0.5) = 0.15625.
INSTANTIATE_TEST_SUITE_P(
    Cases, CurveShapeTest,
    testing::Values(
        // Positive powers sag below the straight line, rising or falling.
        ShapeCase{{0, 0}, {1, 1}, 1.0f, false, 0.5f, 0.25f}, ShapeCase{{0, 1}, {1, 0}, 1.0f, false, 0.5f, 0.25f},
        // Negative powers bulge above it.
        ShapeCase{{0, 0}, {1, 1}, -1.0f, false, 0.5f, 0.75f}, ShapeCase{{0, 1}, {1, 0}, -1.0f, false, 0.5f, 0.75f},
        ShapeCase{{0, 0}, {1, 1}, 2.0f, false, 0.5f, 0.0625f},
        ShapeCase{{0, 0}, {2, 4}, 0.0f, false, 0.5f, 1.0f}, // straight
        ShapeCase{{0, 0}, {1, 1}, 0.0f, true, 0.25f, 0.15625f}, // smooth-step is not flat
        ShapeCase{{0, 0}, {1, 1}, 1.0f, false, 1.0f, 1.0f}, ShapeCase{{0, 0}, {1, 1}, 1.0f, false, 0.0f, 0.0f}));

// The shaped position is 1 - (1 - t)^e or t^e with e = 2^|power|, bit for
// bit, on straight segments (e = 1, as every ADSR segment) as on bent ones.
TEST(CurveTest, SegmentShapeIsThePowerOfItsPosition)
{
    for (float power : {0.0f, 0.5f, -0.5f, 2.0f})
        for (bool falling : {false, true})
            for (bool smoothStep : {false, true}) {
                const auto curve = MakeCurve({{0, falling ? 1.0f : 0.0f}, {1, falling ? 0.0f : 1.0f}}, {power}, smoothStep);
                const float exponent = std::exp2(std::fabs(power));
                // The values next to 0 and 1 probe rounding close to the ends of the segment.
                for (float t : {0.0f, 1e-7f, 0.1f, 0.3333333f, 0.5f, 0.7f, 0.9999999f, 1.0f}) {
                    const float s = smoothStep ? t * t * (3.0f - 2.0f * t) : t;
                    // The direction takes part in the choice so that a power bends to the same
                    // side in y whether the segment rises or falls. Falling with power 2 at 0.5,
                    // the exponent is 4 and the progress 1 - 0.0625 = 0.9375, which puts y at
                    // 0.0625, just as when rising.
                    const float expected =
                        (power < 0) != falling ? 1.0f - std::pow(1.0f - s, exponent) : std::pow(s, exponent);
                    // The result is the progress from the start vertex to the end vertex, not y: a
                    // falling segment also runs from 0 to 1. The comparison is exact, so a change
                    // in the order of the arithmetic can fail it.
                    EXPECT_EQ(curve->GetValueAtTimeInSegment(0, t), expected)
                        << "power " << power << " falling " << falling << " smooth " << smoothStep << " t " << t;
                }
            }
}

// The envelopes of a voice are updated one after the other, often at the
// same point of their segments: shapes that share the position or the
// exponent, asked in turn and each twice, keep their own values.
TEST(CurveTest, SegmentShapesAskedInTurnAtTheSamePositionKeepTheirOwnValues)
{
    struct Shape {
        float power;
        bool falling;
    };
    // The first two shapes share power and exponent but not direction, -0.5 has the same exponent
    // again, and the fifth repeats the first after others came between.
    const Shape shapes[] = {{0.5f, false}, {0.5f, true}, {2.0f, false}, {-0.5f, false}, {0.5f, false}, {0.0f, false}};
    std::vector<std::unique_ptr<Curve>> curves;
    for (const Shape& shape : shapes)
        curves.push_back(MakeCurve({{0, shape.falling ? 1.0f : 0.0f}, {1, shape.falling ? 0.0f : 1.0f}}, {shape.power}));
    // The repeated 0.3 and the two passes ask for the same position many times in a row, so a
    // value carried over from another shape would show.
    for (float t : {0.3f, 0.3f, 0.7f, 0.0f, 1.0f, 0.5f})
        for (int pass = 0; pass < 2; ++pass)
            for (size_t k = 0; k < curves.size(); ++k) {
                const float exponent = std::exp2(std::fabs(shapes[k].power));
                const float expected = (shapes[k].power < 0) != shapes[k].falling
                                           ? 1.0f - std::pow(1.0f - t, exponent)
                                           : std::pow(t, exponent);
                EXPECT_EQ(curves[k]->GetValueAtTimeInSegment(0, t), expected) << "shape " << k << " t " << t;
            }
}

TEST(CurveTest, OutsideTheCurveAndSingleVertex)
{
    // The curve covers times 1 to 2. Before and after it the value is 0, not that of the nearest
    // vertex, while the end time itself still belongs to it.
    const auto curve = MakeCurve({{1, 0.5f}, {2, 0.8f}}, {0});
    EXPECT_EQ(curve->GetValueAtTime(0.5f), 0.0f);
    EXPECT_EQ(curve->GetValueAtTime(2.5f), 0.0f);
    EXPECT_FLOAT_EQ(curve->GetValueAtTime(2.0f), 0.8f);

    const auto single = MakeCurve({{1, 0.5f}}, {});
    EXPECT_TRUE(single->Powers().empty());
    // One vertex makes no segment, so even its own time finds none and the value is 0.
    EXPECT_EQ(single->GetSegmentAtTime(1.0f), -1);
    EXPECT_EQ(single->GetValueAtTime(1.0f), 0.0f);
}

TEST(CurveTest, VerticalJumpIsFlatAndUsesTheMinimumDuration)
{
    const auto curve = MakeCurve({{0, 0}, {1, 0}, {1, 1}, {2, 1}}, {0, 3, 0});
    // Segment 1 goes from (1,0) to (1,1) and lasts no time, so it is flat in spite of its power of
    // 3.
    EXPECT_TRUE(curve->IsSegmentFlat(1, false));
    EXPECT_EQ(curve->GetSegmentAtTime(1.0f), 0); // the first segment that holds the time
    EXPECT_FLOAT_EQ(curve->GetValueAtTime(1.5f), 1.0f);
    EXPECT_EQ(curve->GetSegmentAtTime(1.5f), 2);
}

TEST(CurveTest, AddAndDeleteKeepOnePowerPerSegment)
{
    Curve curve;
    // The first vertex starts a curve without segments, so its power of 1 is dropped.
    curve.AddVertex({0, 0}, 1.0f);
    EXPECT_TRUE(curve.Powers().empty());
    // An appended vertex gives its power to the segment that ends at it.
    curve.AddVertex({2, 1}, 2.0f);
    EXPECT_EQ(curve.Powers(), std::vector<float>({2.0f}));
    curve.AddVertex({1, 0.5f}, 3.0f, 1); // shapes the segment starting at it
    EXPECT_EQ(curve.Vertices()[1], (PointF{1, 0.5f}));
    EXPECT_EQ(curve.Powers(), std::vector<float>({2.0f, 3.0f}));
    // Deleting the middle vertex removes the power of the segment that started there; the 2 stays
    // and now spans times 0 to 2.
    curve.DeleteVertex(1);
    EXPECT_EQ(curve.Powers(), std::vector<float>({2.0f}));
    // The last vertex starts no segment, so here the power of the segment before it goes.
    curve.DeleteVertex(1);
    EXPECT_TRUE(curve.Powers().empty());
    // One vertex is left, so index 3 lies beyond the place where a vertex could be inserted.
    EXPECT_THROW(curve.AddVertex({5, 5}, 0.0f, 3), std::out_of_range);
}

TEST(CurveTest, FindVertexAndClamp)
{
    auto curve = MakeCurve({{0, -0.5f}, {1, 0.5f}, {2, 1.5f}}, {0, 0});
    EXPECT_EQ(curve->FindVertexAtTime(1.05f, 0.1f), 1);
    EXPECT_EQ(curve->FindVertexAtTime(1.5f, 0.1f), -1);
    // Here the value counts as well as the time: 1.45 is within 0.1 of 1.5, but 1.0 is not.
    EXPECT_EQ(curve->FindVertex({2, 1.45f}, 0.1f), 2);
    EXPECT_EQ(curve->FindVertex({2, 1.0f}, 0.1f), -1);

    // The result tells whether a vertex had to be moved, so a second call with the same range
    // returns false.
    EXPECT_TRUE(curve->ClampToRange(0.0f, 1.0f));
    EXPECT_EQ(curve->Vertices()[0].y, 0.0f);
    EXPECT_EQ(curve->Vertices()[1].y, 0.5f);
    EXPECT_EQ(curve->Vertices()[2].y, 1.0f);
    EXPECT_FALSE(curve->ClampToRange(0.0f, 1.0f));
}

TEST(CurveTest, SetVertexNotifiesHandlersThatMayAdjustThePoint)
{
    auto curve = MakeCurve({{0, 0}, {1, 1}}, {0});
    int calls = 0;
    // The handler receives the point by reference before it is stored, so its y of 0.5 replaces
    // the requested 2.
    curve->VertexChanging.Subscribe([&](int32_t index, PointF& point) {
        ++calls;
        EXPECT_EQ(index, 1);
        point.y = 0.5f;
    });
    curve->SetVertex(1, {2, 2});
    EXPECT_EQ(curve->Vertices()[1], (PointF{2, 0.5f}));
    // Passing false skips the handlers: the point is stored as given and the count stays at 1.
    curve->SetVertex(1, {3, 3}, false);
    EXPECT_EQ(curve->Vertices()[1], (PointF{3, 3}));
    EXPECT_EQ(calls, 1);

    const auto copy = curve->Clone();
    copy->SetVertex(1, {4, 4});
    EXPECT_EQ(calls, 1); // handlers are not copied
    EXPECT_TRUE(copy->IsIdenticalTo(*MakeCurve({{0, 0}, {4, 4}}, {0}), 0.001f));
    EXPECT_FALSE(copy->IsIdenticalTo(*MakeCurve({{0, 0}, {4, 4}}, {0.1f}), 0.001f));
}

TEST(CurveTest, NativeLayout)
{
    const auto curve = MakeCurve({{0, 0}, {0.5f, 1}, {0.5f, 0.25f}, {2, 0.25f}}, {1, -2, 0});
    // One float for the count and four per vertex. The filler of -99 would expose a slot that was
    // not written.
    std::vector<float> out(1 + 4 * 4, -99.0f);
    // The result counts the vertex floats alone, 4 * 4 = 16, without the leading count.
    ASSERT_EQ(curve->BuildNativeCurve(out), 16);
    // A vertex is followed by the exponent and the inverse duration of the segment it starts, a
    // negative duration marking a flat one. The last segment lasts 2 - 0.5 = 1.5, hence -1 / 1.5;
    // the vertical one has no duration to divide by and gets 1e8. The last vertex starts no
    // segment and has zeros.
    const std::vector<float> expected = {
        4,
        0, 0, 2, 2,                   // rising, power 1: 2^1, 1 / 0.5
        0.5f, 1, 4, -1e8f,            // falling with a negative power: exponent positive; vertical: flat
        0.5f, 0.25f, 1, -1.0f / 1.5f, // power 0 without smooth-step is flat
        2, 0.25f, 0, 0};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_FLOAT_EQ(out[i], expected[i]) << i;
}

TEST(CurveTest, NativeLayoutCutByTheOutputKeepsTheRealLastVertex)
{
    const auto curve = MakeCurve({{0, 0}, {1, 1}, {2, 0}, {3, 1}}, {0, 0, 0}, true);
    // Nine floats hold the count and two of the four vertices.
    std::vector<float> out(9);
    ASSERT_EQ(curve->BuildNativeCurve(out), 8);
    EXPECT_EQ(out[0], -2.0f); // smooth-step negates the count
    // The second slot holds the real end (3,1) instead of the next vertex (1,1), so a shortened
    // curve still finishes at the right place.
    EXPECT_EQ(out[5], 3.0f);
    EXPECT_EQ(out[6], 1.0f);

    const auto single = MakeCurve({{0.5f, 0.7f}}, {});
    std::vector<float> small(5);
    ASSERT_EQ(single->BuildNativeCurve(small), 4);
    EXPECT_EQ(small, std::vector<float>({1, 0.5f, 0.7f, 0, 0}));

    // A count and one vertex need 1 + 4 = 5 floats, so four are refused.
    std::vector<float> tooShort(4);
    EXPECT_THROW(single->BuildNativeCurve(tooShort), std::out_of_range);
    EXPECT_THROW(Curve().BuildNativeCurve(small), std::out_of_range);
}

TEST(CurveTest, SubdivisionSampleArraysAscendFromZeroToOne)
{
    for (const auto& row : Curve::SubdivisionSamples)
        for (const auto& samples : row) {
            EXPECT_EQ(samples.front(), 0.0f);
            EXPECT_EQ(samples.back(), 1.0f);
            for (size_t j = 1; j < samples.size(); ++j)
                EXPECT_LT(samples[j - 1], samples[j]);
        }
    const auto& plain = Curve::SubdivisionSamples[0];
    EXPECT_EQ(plain[5][1], 1.0f / 23.0f);
    EXPECT_EQ(plain[4], plain[6]);
    // The spacing is uneven here: it doubles from 1/32 to 2/32 steps, jumping from 14/32 to 16/32.
    EXPECT_EQ(plain[6][14], 14.0f / 32.0f);
    EXPECT_EQ(plain[6][15], 16.0f / 32.0f);
    // The outer sets crowd opposite ends: in plain[10] the first step already covers half the
    // range, while plain[0] spends 22 steps on its first half.
    EXPECT_EQ(plain[10][1], 0.5f);
    EXPECT_EQ(plain[0][22], 0.5f);
}

TEST(CurveTest, SubdivisionFollowsTheShapedCurve)
{
    for (float power : {1.0f, -2.5f, 4.0f})
        for (bool falling : {false, true}) {
            const auto curve =
                MakeCurve({{1, falling ? 3.0f : 1.0f}, {3, falling ? 1.0f : 3.0f}}, {power});
            // Room for 24 points stored as x, y pairs.
            std::vector<float> out(2 * 24);
            // The last two arguments scale and then shift y, which is why the check below compares
            // with value * 2 + 1.
            ASSERT_EQ(curve->SubdivideSegment(0, out, 2.0f, 1.0f), 48);
            EXPECT_EQ(out[0], 1.0f);
            // Index 46 is the x of the last point, 2 * 23.
            EXPECT_FLOAT_EQ(out[46], 3.0f);
            for (size_t p = 0; p < 24; ++p) {
                if (p > 0) {
                    EXPECT_GT(out[2 * p], out[2 * p - 2]) << power << falling;
                }
                EXPECT_NEAR(out[2 * p + 1], curve->GetValueAtTime(out[2 * p]) * 2.0f + 1.0f, 1e-4f)
                    << power << " " << falling << " point " << p;
            }
        }
}

TEST(CurveTest, SubdivisionOfLaterFlatAndEmptySegments)
{
    // Segment 1 starts and ends at (1,1), and segment 2 has power 0 and is therefore straight.
    const auto curve = MakeCurve({{0, 0}, {1, 1}, {1, 1}, {2, 0.5f}}, {1, 2, 0});
    std::vector<float> out(2 * 24);
    EXPECT_EQ(curve->SubdivideSegment(1, out), 0);  // zero-length segment
    EXPECT_EQ(curve->SubdivideSegment(2, out), 2);  // flat: the end vertex only
    EXPECT_EQ(out[0], 2.0f);
    // Ten floats hold five points, too few for the 24 of a bent segment.
    EXPECT_THROW(curve->SubdivideSegment(0, std::span<float>(out).first(10)), std::out_of_range);
}

TEST(DynamicsCurveTest, EvaluatesClampedLineAndKeepsOrder)
{
    DynamicsCurve curve(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.25f), 0.25f);
    EXPECT_EQ(curve.Evaluate(-1.0f), 0.0f);
    EXPECT_EQ(curve.Evaluate(2.0f), 1.0f);
    // Point 0 may not pass point 1, so its x of 2 is held at 1 while y is taken as given.
    curve.SetPoint0({2, 0.5f});
    EXPECT_EQ(curve.Point0(), (PointF{1, 0.5f}));
    // The order holds from the other side too: x stops at the 1 of point 0, and y is free to
    // exceed 1.
    curve.SetPoint(1, {0, 3});
    EXPECT_EQ(curve.Point1(), (PointF{1, 3}));
}

// Writes a curve record by hand, as a damaged or foreign file would hold it.
std::vector<uint8_t> CurveRecord(const std::vector<PointF>& vertices, const std::vector<float>& powers,
                                 bool smoothStep = false)
{
    // The record is a flag byte, a 4-byte vertex count, the vertices, a 4-byte power count and the
    // powers. Copying the vertices whole relies on PointF being two packed floats.
    std::vector<uint8_t> bytes;
    auto put = [&](const void* data, size_t size) {
        const auto* p = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), p, p + size);
    };
    bytes.push_back(smoothStep ? 1 : 0);
    const int32_t vertexCount = int32_t(vertices.size());
    put(&vertexCount, 4);
    put(vertices.data(), vertices.size() * sizeof(PointF));
    const int32_t powerCount = int32_t(powers.size());
    put(&powerCount, 4);
    put(powers.data(), powers.size() * sizeof(float));
    return bytes;
}

void Load(const std::vector<uint8_t>& bytes, Curve& curve)
{
    ProjectLoadBuffer load(nullptr, bytes, ProjectBuffer::CurrentVersion, ProjectBufferFlags::None);
    curve.Serialize(load);
}

TEST(CurveTest, SaveAndLoadRoundTrip)
{
    const auto original = MakeCurve({{0, 0}, {0.5f, 1}, {2, 0.25f}}, {1.5f, -3}, true);
    ProjectSaveBuffer save(nullptr, ProjectBufferFlags::None);
    original->Serialize(save);
    // Matching the hand-written record shows that the damage tests work on the layout that is
    // really saved.
    EXPECT_EQ(save.GetBuffer(), CurveRecord(original->Vertices(), original->Powers(), true));
    Curve loaded;
    Load(save.GetBuffer(), loaded);
    EXPECT_TRUE(loaded.SmoothStep());
    EXPECT_TRUE(loaded.IsIdenticalTo(*original, 0.0f));
}

// Each segment keeps the shape of its own power through every kind of edit,
// a failed load included.
TEST(CurveTest, SegmentShapesFollowTheirPowersThroughEdits)
{
    // Power and direction are read from the curve as it stands, so the check follows whatever the
    // edit left. Smooth step is left out because the curves here do not use it.
    const auto expected = [](const Curve& curve, int32_t i, float t) {
        const float power = curve.Powers()[size_t(i)];
        const float exponent = std::exp2(std::fabs(power));
        const bool falling = curve.Vertices()[size_t(i) + 1].y < curve.Vertices()[size_t(i)].y;
        return (power < 0) != falling ? 1.0f - std::pow(1.0f - t, exponent) : std::pow(t, exponent);
    };
    const auto copyThroughFile = [](Curve& curve) {
        ProjectSaveBuffer save(nullptr, ProjectBufferFlags::None);
        curve.Serialize(save);
        // Emptied in between, so that what is checked afterwards has to come from the file.
        curve.Clear();
        Load(save.GetBuffer(), curve);
    };
    // The edits build on each other in this order on one curve: it grows from three vertices to
    // five, drops to four, and is replaced by the three of the failed load.
    const std::pair<const char*, std::function<void(Curve&)>> edits[] = {
        {"made", [](Curve&) {}},
        {"vertex inserted", [](Curve& c) { c.AddVertex({0.5f, 0.8f}, 3.0f, 1); }},
        {"vertex appended", [](Curve& c) { c.AddVertex({3.0f, 1.0f}, -1.5f); }},
        {"power set", [](Curve& c) { c.SetPower(0, -0.5f); }},
        {"vertex deleted", [](Curve& c) { c.DeleteVertex(1); }},
        {"saved and loaded", copyThroughFile},
        // Three powers announced, two stored: the load fails after the
        // powers were already replaced.
        {"failed load", [](Curve& c) {
             auto bytes = CurveRecord({{0, 0}, {1, 1}, {2, 0.5f}}, {2, -1});
             // Skips the flag, the count and three 8-byte vertices to reach the low byte of the
             // power count at index 29, turning 2 into 3.
             bytes[1 + 4 + 3 * 8] = 3;
             EXPECT_ANY_THROW(Load(bytes, c));
             // The third power was announced but has no stored value, and stays 0.
             EXPECT_EQ(c.Powers(), std::vector<float>({2, -1, 0}));
         }},
    };
    auto curve = MakeCurve({{0, 0}, {1, 1}, {2, 0.5f}}, {1.0f, -2.0f});
    for (const auto& [name, edit] : edits) {
        SCOPED_TRACE(name);
        edit(*curve);
        // The copy is checked beside the original, since it must carry the shapes along with the
        // powers.
        const auto clone = curve->Clone();
        for (const Curve* shaped : {curve.get(), clone.get()})
            for (int32_t i = 0; i + 1 < int32_t(shaped->Vertices().size()); ++i)
                for (float t : {0.0f, 0.3f, 1.0f})
                    EXPECT_FLOAT_EQ(shaped->GetValueAtTimeInSegment(i, t), expected(*shaped, i, t)) << i << " " << t;
    }
}

struct DamagedCase {
    std::vector<float> stored;
    std::vector<float> repaired;
};

void PrintTo(const DamagedCase& c, std::ostream* os)
{
    *os << "stored";
    for (float power : c.stored)
        *os << " " << power;
}

class CurveDamagedPowersTest : public testing::TestWithParam<DamagedCase> {};

TEST_P(CurveDamagedPowersTest, AreRepairedSoEverySegmentHasAUsablePower)
{
    // Three vertices make two segments, so a repaired list must have exactly two powers.
    const std::vector<PointF> vertices = {{0, 0}, {1, 1}, {2, 0}};
    Curve curve;
    Load(CurveRecord(vertices, GetParam().stored), curve);
    EXPECT_EQ(curve.Powers(), GetParam().repaired);
    // Every consumer of the powers works on the repaired curve.
    std::vector<float> out(2 * 24);
    EXPECT_NO_THROW(curve.SubdivideSegment(1, out));
    // One float for the count and four for each of three vertices.
    std::vector<float> native(13);
    EXPECT_EQ(curve.BuildNativeCurve(native), 12);
    EXPECT_TRUE(std::isfinite(curve.GetValueAtTime(1.5f)));
}

// Missing powers become 0 and surplus ones are cut off. Values beyond 5 in either direction are
// limited, so 9 becomes 5 and -7 becomes -5, but NaN and infinity become 0 instead of a limit.
INSTANTIATE_TEST_SUITE_P(
    Cases, CurveDamagedPowersTest,
    testing::Values(DamagedCase{{}, {0, 0}}, DamagedCase{{1}, {1, 0}}, DamagedCase{{1, 2, 3, 4}, {1, 2}},
                    DamagedCase{{9, -7}, {5, -5}},
                    DamagedCase{{std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()},
                                {0, 0}}));

TEST(CurveTest, PowerCountLargerThanTheFileFailsAsCorrupted)
{
    auto bytes = CurveRecord({{0, 0}, {1, 1}}, {1});
    // The offset skips the flag, the vertex count and two 8-byte vertices. A count that the bytes
    // cannot satisfy is an error, unlike a list that is merely short and gets filled up.
    bytes[1 + 4 + 16] = 0xFF; // power count 255 with one power stored
    Curve curve;
    EXPECT_THROW(Load(bytes, curve), CorruptedDataError);
}

} // namespace
} // namespace ostra
