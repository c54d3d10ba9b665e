// The preview of a running move: over a 4/4 bar, then a narrower 3/4 one,
// the blocks keep the pointer's place within the bar instead of jumping,
// on the grid and, for the selected bars, on the ruler.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ViewportFixture.h"
#include "model/song/TimeSignature.h"
#include "render/Theme.h"

namespace ostra::testing {
namespace {

class DragPreviewTest : public ViewportTest {
protected:
    void SetUp() override
    {
        ViewportTest::SetUp();
        song->SetBarCustomTimeSignature(3, TimeSignature(3, 4)); // 36 pixels, the others 48
        seq->UpdateZoomStuff();
        Frame();
    }
    // Fills of a colour on the grid: (x, width) from the viewport's left.
    std::vector<std::pair<float, float>> Fills(Color color)
    {
        std::vector<std::pair<float, float>> found;
        const float left = float(View().WindowPosition().x);
        for (const DrawnPrimitive& p : Primitives())
            if (p.kind == PrimitiveKind::FillRectangle && p.color == color)
                found.emplace_back(p.rect.x - left, p.rect.width);
        std::sort(found.begin(), found.end());
        return found;
    }
};

TEST_F(DragPreviewTest, BlocksSlideWithThePointerKeepingTheGrabPointAcrossUnequalBars)
{
    const int32_t row = RowOf(LeadTrack());
    const Color preview = lead->GetColor().Transparent(0x40);
    seq->AddPatternInstanceToSelection(MakeInstanceKey(LeadTrack().Id(), 0)); // bars 0-1
    seq->AddPatternInstanceToSelection(MakeInstanceKey(LeadTrack().Id(), 1)); // bar 4
    scene.window.now += 1.0;
    Press(Window(), At(row, 0, 0.5f)); // grabbed at half its first bar
    Frame();
    EXPECT_TRUE(Fills(preview).empty());

    struct Step {
        const char* name;
        Point pointer;
        std::vector<std::pair<float, float>> fills;
    };
    // Pointer bar 3 (3/4, from 144): the first block's start stays as far
    // left of the pointer as the grab point lay in its bar, at the pointer
    // bar's width; bar 7 lies 36 + 3 x 48 on.
    const std::vector<Step> steps = {
        {"3/4, middle", At(row, 3, 0.5f), {{144.0f, 36.0f + 48.0f}, {324.0f, 48.0f}}},
        {"3/4, three quarters", At(row, 3, 0.75f), {{153.0f, 84.0f}, {333.0f, 48.0f}}},
        {"4/4 after it, middle", At(row, 5, 0.5f), {{228.0f, 96.0f}, {420.0f, 48.0f}}},
        {"4/4 before it", At(row, 1, 0.25f), {{36.0f, 96.0f}, {216.0f, 48.0f}}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        MoveTo(Window(), s.pointer);
        Frame();
        EXPECT_EQ(Fills(preview), s.fills);
    }

    // Outside the song's bars nothing is previewed; the drop changes nothing.
    MoveTo(Window(), AtPixel(row, 15, 60));
    Frame();
    EXPECT_TRUE(Fills(preview).empty());
    Release(Window());
    EXPECT_EQ(Steps(), 0);
}

TEST_F(DragPreviewTest, TheRulerShadesTheSelectedBarsWhereTheyWouldLand)
{
    seq->SetSelectionRect(0, 2, true); // bars 0 and 1, and the instances starting there
    seq->ClearSelectionRect();
    ASSERT_TRUE(seq->IsBarSettingsSelected(1));
    const int32_t row = RowOf(LeadTrack());
    scene.window.now += 1.0;
    Press(Window(), At(row, 0, 0.5f));
    MoveTo(Window(), At(row, 3, 0.75f));
    RecordingGraphics& g = scene.window.Graphics();
    g.BeginFrame(Window().size.x, Window().size.y);
    View().RenderDragPatterns(g, true);
    g.EndFrame();
    std::vector<std::pair<float, float>> shades;
    for (const DrawnPrimitive& p : g.primitives) {
        EXPECT_EQ(p.color, Theme::LightGreyColor1.Transparent(0x10));
        EXPECT_EQ(p.rect.height, float(seq->RulerHeight()));
        shades.emplace_back(p.rect.x, p.rect.width);
    }
    // Bars 0 and 1 land on 3 (36 wide) and 4, shifted a quarter of bar 3.
    EXPECT_EQ(shades, (std::vector<std::pair<float, float>>{{153.0f, 36.0f}, {189.0f, 48.0f}}));
    Release(Window());
}

} // namespace
} // namespace ostra::testing
