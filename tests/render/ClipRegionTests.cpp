/*
 * Checks how the renderer turns nested clip region pushes and pops into per-region data. Each test
 * records a frame, partly reading the live depth value and current rectangle, and after
 * EndDrawFrame reads back the regions, their 16-float texture rows, the prepass quads or the
 * dither geometry. A region is known by its push order: its index counts from 0, and its depth
 * value is that index plus one, with 0 meaning that no region is open. Layer effects may be set
 * after the pushes, as long as the frame has not ended.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/log/Log.h"
#include "render/CommandList.h"
#include "render/RecordingBackend.h"
#include "tests/render/RecordingFrame.h"

namespace ostra {
namespace {

using testing::BeginFrame;

constexpr float d(int b) { return float(b) / 255.0f; }

std::vector<float> Row(const RecordingBackend& graphics, int index)
{
    // A region's data is 16 consecutive floats, stored in push order, so region 2 starts at float
    // 32.
    const auto rows = graphics.ClipRegionTextureRows();
    return std::vector<float>(rows.begin() + 16 * index, rows.begin() + 16 * (index + 1));
}

class CountingLog : public ILogOutput {
public:
    void LogMessage(const std::string& text) override { messages.push_back(text); }
    void ReportProgress(float) override {}
    bool AbortOperation() const override { return false; }
    std::vector<std::string> messages;
};

class ClipRegions : public ::testing::Test {
protected:
    // Declared before graphics, which is constructed from it; members are initialised in
    // declaration order.
    DpiScaling dpi;
    RecordingBackend graphics{dpi};
};

TEST_F(ClipRegions, TextureRowsOfANestedFrame)
{
    BeginFrame(graphics, 200, 100);
    const Color outline(200, 100, 50);
    // The trailing numbers are the region indices that the checks below use.
    graphics.PushClipRegion(10, 20, 50, 40, 1.0f, 8, RoundedClipRegionOption::Outline, outline); // 0
    graphics.PushClipRegion(12, 22, 20, 10, 0.5f, 4, RoundedClipRegionOption::AntiAliasInner, outline,
                            RoundedRectangleSides::TopOnly); // 1
    graphics.PushClipRegion(14, 24, 5, 5, 1.0f, 0, RoundedClipRegionOption::AntiAliasOuter, Color(),
                            RoundedRectangleSides::AllSides, 2); // 2: dithered by its parent
    EXPECT_EQ(graphics.DepthValue(), 3);
    EXPECT_TRUE(graphics.HasDitheredParentClipRegion());
    graphics.PopClipRegion();
    EXPECT_EQ(graphics.DepthValue(), 2);
    graphics.PopClipRegion();
    // Region 0 is current again, and it has no parent at all, so the dithered region 1 no longer
    // counts.
    EXPECT_FALSE(graphics.HasDitheredParentClipRegion());
    graphics.Transform().PushTranslation(0.5f, -0.5f); // x 30.5 and y 29.5 round away from zero
    graphics.PushClipRegion(30, 30, 10.5f, 9.5f, 1.0f, 0, RoundedClipRegionOption::None, Color(),
                            RoundedRectangleSides::AllSides, 1); // 3: clear of the rounded corners
    // Position and size are rounded separately. Rounding the right edge instead, 30.5 + 10.5 = 41,
    // would give a width of 10, but the width 10.5 becomes 11 by itself.
    EXPECT_EQ(graphics.CurrentClipRegion(), Rectangle(31, 30, 11, 10));
    graphics.PopClipRegion();
    graphics.Transform().PopTransform();
    graphics.PopClipRegion();
    EXPECT_EQ(graphics.DepthValue(), 0);
    graphics.PushClipRegion(150, -10, 100, 30); // 4
    graphics.PopClipRegion();
    // Set after the regions were closed, yet the rows below contain the values: layer effects are
    // worked out when the frame ends.
    graphics.SetLayerShadow(1, 0.25f);
    graphics.SetLayerBlur(3, 0.5f);
    graphics.EndDrawFrame();

    const auto regions = graphics.ClipRegions();
    ASSERT_EQ(regions.size(), 5u);
    // popIndex is the index of the last region pushed inside this one, or its own index when it
    // has no children. Region 0 holds 1 to 3.
    EXPECT_EQ(regions[0].popIndex, 3);
    EXPECT_EQ(regions[1].popIndex, 2);
    EXPECT_EQ(regions[2].layer, 2);
    EXPECT_EQ(regions[1].layer, 0); // inherited from the parent
    EXPECT_FALSE(regions[3].needsClipping);
    EXPECT_EQ(regions[3].rect, Rectangle(31, 30, 11, 10)); // inside its parent: unchanged
    EXPECT_EQ(regions[4].rect, Rectangle(150, -10, 100, 30));

    // The first four floats are left, bottom, right and top, with y measured from the bottom of
    // the 100-pixel frame. Region 1 covers y 22 to 32, which gives 68 and 78. The last float is
    // popIndex + 2 as a depth, one past the subtree: 3 + 2 = 5 for region 0.
    const std::vector<std::vector<float>> expected = {
        // Outline: one pixel more each way; radii 2 larger; subtree 1..4.
        {10, 100 - 61, 61, 80, 10, 10, -1, 15, 0.25f, 0.5f, 0, 0, 0, d(5), 0, d(5)},
        // Dithered, top corners only; anti-aliased inside its own depth range.
        {12, 100 - 32, 32, 78, 4, 4.5f, 0, 8.5f, 0.25f, 0.5f, 0, 0, d(2), d(4), 0, d(4)},
        // The parent's dither alpha; layer 2 sees layer 3's blur only.
        {14, 100 - 29, 19, 76, 0, -0.5f, 1, 15.5f, 0, 0.5f, 0, 0, 0, d(3), 0, d(4)},
        {31, 100 - 40, 42, 70, 0, -0.5f, 0, 15, 0, 0.5f, 0, 0, 0, 0, 0, d(5)},
        {150, 100 - 20, 250, 110, 0, -0.5f, -1, 15, 0.25f, 0.5f, 0, 0, 0, 0, 0, d(6)},
    };
    for (int i = 0; i < 5; i++) {
        SCOPED_TRACE(i);
        const std::vector<float> row = Row(graphics, i);
        for (int j = 0; j < 16; j++)
            EXPECT_FLOAT_EQ(row[j], expected[i][j]) << "component " << j;
    }
    // The upload must carry exactly these rows, with no padding or leftover rows after them.
    EXPECT_EQ(graphics.LastFloatUpload(), std::vector<float>(graphics.ClipRegionTextureRows().begin(),
                                                             graphics.ClipRegionTextureRows().end()));
}

TEST_F(ClipRegions, PrepassQuadsRunLastToFirstWithTheirBytes)
{
    BeginFrame(graphics, 200, 100);
    graphics.PushClipRegion(0, 0, 100, 80, 1.0f, 10); // 0: rounded
    graphics.PushClipRegion(20, 20, 30, 30);          // 1: clear of the corners
    graphics.PopClipRegion();
    // Lies inside region 0 but overlaps its 10-pixel corner, so unlike region 1 it needs the
    // per-pixel test and lands in the clipping batch.
    graphics.PushClipRegion(1, 1, 20, 20); // 2: in the top-left corner square
    graphics.PopClipRegion();
    graphics.PopClipRegion();
    graphics.PushClipRegion(120, 10, 30, 30, 0.75f); // 3: dithered
    graphics.PopClipRegion();
    graphics.PushClipRegion(160, 10, 30, 30); // 4: plain
    graphics.PopClipRegion();
    graphics.EndDrawFrame();

    const auto& plain = graphics.Prepass(false);
    // Each quad runs top-left, top-right, bottom-right, bottom-left. Region 4 comes before region
    // 1, and depth and clip index are repeated for each of the four vertices.
    EXPECT_EQ(plain.vertices, (std::vector<float>{160, 10, 190, 10, 190, 40, 160, 40, 20, 20, 50, 20, 50, 50, 20, 50}));
    EXPECT_EQ(plain.depths, (std::vector<uint8_t>{5, 5, 5, 5, 2, 2, 2, 2}));
    EXPECT_EQ(plain.clipIndices, (std::vector<uint8_t>{4, 4, 4, 4, 1, 1, 1, 1}));
    const auto& clipping = graphics.Prepass(true);
    EXPECT_EQ(clipping.depths, (std::vector<uint8_t>{4, 4, 4, 4, 3, 3, 3, 3, 1, 1, 1, 1}));
    EXPECT_EQ(clipping.clipIndices, (std::vector<uint8_t>{3, 3, 3, 3, 2, 2, 2, 2, 0, 0, 0, 0}));
    // The region cut by the corner keeps its own rectangle for the per-pixel test.
    EXPECT_EQ(std::vector<float>(clipping.vertices.begin() + 8, clipping.vertices.begin() + 16),
              (std::vector<float>{1, 1, 21, 1, 21, 21, 1, 21}));
}

TEST_F(ClipRegions, PlainChildIsIntersectedWithItsAncestors)
{
    BeginFrame(graphics);
    graphics.PushClipRegion(0, 0, 100, 50);
    graphics.PushClipRegion(10, 10, 200, 20);
    graphics.PushClipRegion(-5, 15, 50, 100, 1.0f, 0, RoundedClipRegionOption::Outline);
    // The outline makes the child one pixel larger, x -5 to 46 and y 15 to 116. Cutting it to the
    // parent's x 10 to 100 and y 10 to 30 leaves 10 to 46 and 15 to 30, so 36 by 15.
    EXPECT_EQ(graphics.CurrentClipRegion(), Rectangle(10, 15, 36, 15));
    graphics.PopClipRegion();
    graphics.PopClipRegion();
    graphics.PopClipRegion();
    graphics.PushClipRegion(-2.5f, -2.5f, 10, 10, 1.0f, 0, RoundedClipRegionOption::Outline);
    // -2.5 goes to -3, not -2, and the width is 10 plus the outline pixel.
    EXPECT_EQ(graphics.CurrentClipRegion(), Rectangle(-3, -3, 11, 11)); // halves away from zero
    graphics.PopClipRegion();
    graphics.EndDrawFrame();
    EXPECT_EQ(graphics.ClipRegions()[3].layer, 0);
}

TEST_F(ClipRegions, ShadowAndBlurComeFromHigherLayersOnly)
{
    BeginFrame(graphics);
    // One region per layer, pushed in layer order, so index i below is both the region and its
    // layer.
    for (int layer = 0; layer < 4; layer++) {
        graphics.PushClipRegion(0, 0, 10, 10, 1.0f, 0, RoundedClipRegionOption::None, Color(),
                                RoundedRectangleSides::AllSides, layer);
        graphics.PopClipRegion();
    }
    graphics.SetLayerShadow(1, 0.2f);
    graphics.SetLayerShadow(2, 0.1f);
    graphics.SetLayerShadow(3, 0.4f);
    graphics.SetLayerBlur(2, 0.6f);
    graphics.SetLayerAlpha(3, 0.3f);
    graphics.EndDrawFrame();
    const auto regions = graphics.ClipRegions();
    // The strongest value above a layer wins, and the values are not added: layer 0 sees 0.2, 0.1
    // and 0.4 and gets 0.4. A layer never sees its own value, so layer 3 gets nothing.
    const float shadows[] = {0.4f, 0.4f, 0.4f, 0.0f};
    const float blurs[] = {0.6f, 0.6f, 0.0f, 0.0f};
    const float alphas[] = {0.3f, 0.3f, 0.3f, 1.0f};
    for (int i = 0; i < 4; i++) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(regions[i].shadow, shadows[i]);
        EXPECT_FLOAT_EQ(regions[i].blur, blurs[i]);
        EXPECT_FLOAT_EQ(regions[i].ditherAlpha, alphas[i]);
        // The regions were pushed with alpha 1, so the layer's alpha alone is enough to make them
        // need clipping.
        EXPECT_EQ(regions[i].needsClipping, alphas[i] < 1.0f);
    }
    EXPECT_TRUE(graphics.AnyDitheredClipRegions());
}

TEST_F(ClipRegions, SidesAndDitherAlphaMakeTheCornerMask)
{
    // The sides form the whole part and the dither alpha the fraction. Full alpha is stored as no
    // fraction, because adding 1 would turn 15 into 16.
    EXPECT_EQ(GraphicsBase::SidesToMask(RoundedRectangleSides::AllSides, 1.0f), 15.0f);
    EXPECT_EQ(GraphicsBase::SidesToMask(RoundedRectangleSides::TopOnly, 1.0f), 8.0f);
    EXPECT_EQ(GraphicsBase::SidesToMask(RoundedRectangleSides::BottomOnly, 1.0f), 4.0f);
    EXPECT_EQ(GraphicsBase::SidesToMask(RoundedRectangleSides::LeftOnly, 1.0f), 1.0f);
    EXPECT_EQ(GraphicsBase::SidesToMask(RoundedRectangleSides::RightOnly, 0.25f), 2.25f);
    // Alpha 0 becomes 0.01; a fraction of zero would read as fully opaque.
    EXPECT_FLOAT_EQ(GraphicsBase::SidesToMask(RoundedRectangleSides::AllSides, 0.0f), 15.01f);
    EXPECT_EQ(GraphicsBase::ByteToDepth(0), -1.0f);
    EXPECT_EQ(GraphicsBase::ByteToDepth(255), 1.0f);
}

TEST_F(ClipRegions, TheLastDepthValueReachesPast255And256RowsHoldTheFrame)
{
    BeginFrame(graphics);
    // All pushes stay nested until the second loop, so every region's subtree ends at the last
    // index, 254.
    for (int i = 0; i < GraphicsBase::kMaxClipRegions; i++)
        graphics.PushClipRegion(float(i % 50), 0, 10, 10, 1.0f, i % 3 == 0 ? 2 : 0);
    EXPECT_EQ(graphics.DepthValue(), 255);
    for (int i = 0; i < GraphicsBase::kMaxClipRegions; i++)
        graphics.PopClipRegion();
    graphics.EndDrawFrame();
    // 254 + 2 = 256 does not fit in a byte, so the end of the range has to be kept as a float
    // above 1.
    EXPECT_FLOAT_EQ(Row(graphics, 254)[15], 256.0f / 255.0f);
    EXPECT_FLOAT_EQ(Row(graphics, 0)[15], 256.0f / 255.0f);
    // Each region puts four vertices into exactly one of the two batches, including those that do
    // not overlap region 0, such as i = 20 at x 20.
    EXPECT_EQ(graphics.Prepass(false).depths.size() + graphics.Prepass(true).depths.size(), 4u * 255u);
}

TEST_F(ClipRegions, PushesBeyond255OpenNothingAndStayBalancedWithOneWarningPerFrame)
{
    CountingLog log;
    Log::SetLogOutput(&log, LogSeverity::Warning);
    // The second frame shows that the region count and the one-time warning start afresh with each
    // frame.
    for (int frame = 0; frame < 2; frame++) {
        SCOPED_TRACE(frame);
        log.messages.clear();
        BeginFrame(graphics);
        // Popping does not give an index back, so these 250 closed regions still use up 250 of the
        // 255.
        for (int i = 0; i < 250; i++) {
            graphics.PushClipRegion(0, 0, 100, 100);
            graphics.PopClipRegion();
        }
        graphics.PushClipRegion(0, 0, 100, 100, 1.0f, 4); // 251st
        for (int i = 0; i < 10; i++)
            graphics.PushClipRegion(float(i), 0, 50, 50); // the first four are real
        EXPECT_EQ(graphics.DepthValue(), 255);
        // The parent ends at x 52, yet this region keeps its full width to 53, as a region cut by
        // a rounded corner does; the 251st region is rounded.
        EXPECT_EQ(graphics.CurrentClipRegion(), Rectangle(3, 0, 50, 50)); // the innermost real one
        for (int i = 0; i < 6; i++)
            graphics.PopClipRegion();
        // Pushes past the limit are still counted, so their pops must be matched first. Otherwise
        // the six pops would close real regions too early.
        EXPECT_EQ(graphics.DepthValue(), 255); // only overflowing pushes popped so far
        for (int i = 0; i < 4; i++)
            graphics.PopClipRegion();
        EXPECT_EQ(graphics.DepthValue(), 251);
        graphics.PopClipRegion();
        // With the 251st region closed nothing is open. The 250 earlier ones were already popped,
        // so the depth drops straight from 251 to 0.
        EXPECT_EQ(graphics.DepthValue(), 0);
        EXPECT_THROW(graphics.PopClipRegion(), std::logic_error);
        graphics.EndDrawFrame();
        EXPECT_EQ(graphics.ClipRegions().size(), 255u);
        // 255 rows of 4 texels with 4 floats each, the 16 floats per region that Row reads.
        EXPECT_NE(graphics.Transcript().find("UpdateTextureFloats 1 at 0,0 4x255\n"), std::string::npos);
        ASSERT_EQ(log.messages.size(), 1u);
        EXPECT_NE(log.messages[0].find("More than 255 clip regions"), std::string::npos);
    }
    Log::ClearLogOutput();
}

TEST_F(ClipRegions, DitherGeometryResolvesOnlyTheOutermostDitheredRegion)
{
    BeginFrame(graphics);
    graphics.PushClipRegion(0, 0, 100, 100);
    graphics.PushClipRegion(10, 10, 50, 50, 0.5f);
    // Lies inside the dithered region 1, whose quad already covers it, so it must not add a quad
    // of its own.
    graphics.PushClipRegion(20, 20, 10, 10);
    graphics.PopClipRegion();
    graphics.PopClipRegion();
    graphics.PopClipRegion();
    graphics.PushClipRegion(120, 0, 20, 20, 0.5f);
    graphics.PopClipRegion();
    graphics.EndDrawFrame();
    int numVertices = 0;
    ASSERT_TRUE(graphics.BuildCompositeDitherGeometry(200, 100, false, 1, numVertices));
    EXPECT_EQ(numVertices, 8);
    const auto vertices = graphics.ScratchVertices();
    // Each rectangle is one pixel larger on every side and is not cut to the frame: the region at
    // y 0 starts at -1. Unlike the prepass, the order is first to last.
    EXPECT_EQ(std::vector<float>(vertices.begin(), vertices.begin() + 16),
              (std::vector<float>{9, 9, 61, 9, 61, 61, 9, 61, 119, -1, 141, -1, 141, 21, 119, 21}));
    EXPECT_EQ(graphics.ScratchClipIndices()[0], 1);
    EXPECT_EQ(graphics.ScratchClipIndices()[4], 3);
    EXPECT_FALSE(graphics.BuildCompositeDitherGeometry(200, 100, true, 1, numVertices));
    EXPECT_EQ(numVertices, 0);
}

} // namespace
} // namespace ostra
