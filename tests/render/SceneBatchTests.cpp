// The busy scene of the renderer's benchmark fits a handful of batches: the
// whole frame takes at most 16 draw calls.
#include <gtest/gtest.h>

#include "render/RecordingBackend.h"
#include "tests/render/BusyScene.h"
#include "tests/render/RecordingFrame.h"

namespace ostra {
namespace {

TEST(SceneBatches, TheBusySceneTakesAtMostSixteenDrawCalls)
{
    const DpiScaling dpi;
    RecordingBackend graphics(dpi, true);
    Fonts fonts(graphics);
    testing::BeginFrame(graphics, 1280, 720);
    testing::RecordBusyScene(graphics, fonts);
    const CommandList& list = graphics.DefaultCommandList();
    // Indices bound the polygon batches: 2,500 each of plain quads (6),
    // smooth radius-4 fills (138) and split gradients (12), and 700 thick
    // lines (6) make 394,200 indices, five batches of 98,304.
    EXPECT_EQ(list.GetPolygonDrawData().size(), 5u);
    EXPECT_EQ(list.GetLineDrawData().size(), 1u);
    EXPECT_EQ(list.GetSmoothLineDrawData().size(), 1u);
    EXPECT_EQ(list.QueuedTexts().size(), size_t(testing::kSceneTextRuns));
    graphics.EndDrawFrame();
    // 24,000 glyphs from one glyph texture: two records of one call each.
    EXPECT_NE(graphics.Transcript().find("poly 5 line 1 smooth 1 texts 2"), std::string::npos)
        << graphics.Transcript();
    EXPECT_LE(graphics.DrawCalls(), 16) << graphics.Transcript();
}

} // namespace
} // namespace ostra
