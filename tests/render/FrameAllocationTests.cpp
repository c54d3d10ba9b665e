/*
 * Draws the same heavy frame three times and requires the third to allocate nothing. Buffers may
 * grow during the first two, and the probe watches only the last.
 */
#include <gtest/gtest.h>

#include "render/CommandList.h"
#include "render/RecordingBackend.h"
#include "support/AllocationProbe.h"
#include "tests/render/RecordingFrame.h"

namespace ostra {
namespace {

using testing::AddQuad;

// Regions nested four deep, rounded and dithered ones among them, shadow and
// blur, and more quads than one batch holds.
void DrawBusyFrame(RecordingBackend& graphics)
{
    graphics.BeginDrawFrame(Rectangle(0, 0, 640, 480), true, Color::Black);
    for (int i = 0; i < 40; i++) {
        for (int depth = 0; depth < 4; depth++)
            graphics.PushClipRegion(float(i * 10 + depth), float(depth * 5), 100, 100, i % 7 == 0 ? 0.5f : 1.0f,
                                    i % 3 == 0 ? 6 : 0, RoundedClipRegionOption::Outline, Color::White,
                                    RoundedRectangleSides::AllSides, depth % 2);
        for (int layer = 0; layer < 3; layer++) {
            CommandList& list = graphics.GetCommandList(GraphicsLayer(layer));
            // Each of the three layers receives 40 times 500, or 20,000 quads.
            for (int q = 0; q < 500; q++)
                AddQuad(list, float(q), float(q), 5, 5);
        }
        // Closes as many regions as were opened, so every round starts at nesting depth zero.
        for (int depth = 0; depth < 4; depth++)
            graphics.PopClipRegion();
    }
    graphics.SetLayerShadow(1, 0.5f);
    graphics.SetLayerBlur(1, 0.25f);
    graphics.SetLayerAlpha(2, 0.5f);
    AddQuad(graphics.OverlayCommandList(), 0, 0, 10, 10);
    graphics.EndDrawFrame();
}

TEST(FrameAllocation, AWarmFrameAllocatesNothing)
{
    DpiScaling dpi;
    RecordingBackend graphics(dpi);
    DrawBusyFrame(graphics);
    DrawBusyFrame(graphics);
    size_t largest = 0;
    {
        // The probe lives only in this block and is read before it ends, which keeps allocations
        // by the checks below out of the result.
        ostra::testing::AllocationProbe probe;
        DrawBusyFrame(graphics);
        largest = probe.Largest();
    }
    EXPECT_EQ(largest, 0u);
    // 40 rounds of four regions make 160, proof that the measured frame really recorded its
    // content.
    EXPECT_EQ(graphics.ClipRegions().size(), 160u);
    EXPECT_GT(graphics.DrawCalls(), 6);
}

} // namespace
} // namespace ostra
