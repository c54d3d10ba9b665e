// What the curve viewport draws, on the recording renderer: the handles in
// the envelope's colour with the hovered one in white on top, the time grid
// with its labels in the ruler, and the paint tool's section highlight.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editors/instrument/CurveEditorFixture.h"
#include "model/envelopes/EnvelopeUnits.h"
#include "render/Theme.h"
#include "support/InputHelpers.h"

namespace ostra::testing {
namespace {

// Each test sets a pointer position or tool on the viewport, renders a frame, then searches the
// primitives and texts the recording renderer collected. SetUp builds a four-vertex curve with a
// grid of 4 over one quarter note, so steps fall at 0.25, 0.5, 0.75 and 1. Vertex and handle
// images are told apart by their width alone, through Images, and InWindow shifts viewport
// positions to the window coordinates that both the pointer and the primitives use. Hover state
// has to be set before RenderFrame, as the colours are read from that frame.
class CurveViewportDrawingTest : public CurveEditorTest {
protected:
    void SetUp() override
    {
        // The two widths must stay different, since Images(11) and Images(9) have nothing else to
        // separate vertices from handles.
        window.Graphics().AddAtlasImage("Vertex", 11, 11);
        window.Graphics().AddAtlasImage("PowVertex", 9, 9);
        CurveEditorTest::SetUp();
        // Segment 1 runs level at 1.0 from 0.25 to 0.5, which makes it the one segment of three
        // that cannot be bent.
        SetCurve({{0, 0, 1.0f}, {0.25f, 1.0f, 0}, {0.5f, 1.0f, -1.0f}, {1, 0, 0}});
        envelope->SetGridX(4);
        envelope->SetUnits(EnvelopeUnits::QuarterNote);
        envelope->SetTempoDuration(Rational(1, 1));
    }
    std::vector<DrawnPrimitive> Images(int width)
    {
        std::vector<DrawnPrimitive> found;
        // Matches keep the order in which they were recorded, so the last entry is the one painted
        // on top.
        for (const DrawnPrimitive& p : window.Graphics().Of(PrimitiveKind::DrawTextureAtlas))
            if (int(p.rect.width) == width)
                found.push_back(p);
        return found;
    }
    static bool CentredOn(const DrawnPrimitive& p, Point at)
    {
        // An 11-pixel image has its centre half a pixel off any whole position, so up to one pixel
        // is allowed on each axis.
        return std::abs(p.rect.x + p.rect.width / 2 - float(at.x)) <= 1.0f &&
               std::abs(p.rect.y + p.rect.height / 2 - float(at.y)) <= 1.0f;
    }
    Point InWindow(Point local) const { return viewport().WindowPosition() + local; }
};

TEST_F(CurveViewportDrawingTest, EveryVertexAndBendableSegmentHasAHandleAndTheHoveredOneIsWhiteOnTop)
{
    window.RenderFrame();
    const Color color = editor->EnvelopeColor();
    std::vector<DrawnPrimitive> vertices = Images(11), handles = Images(9);
    ASSERT_EQ(vertices.size(), 4u);
    ASSERT_EQ(handles.size(), 2u) << "the level segment 1 has no handle";
    for (const DrawnPrimitive& p : vertices)
        EXPECT_EQ(p.color, color);
    EXPECT_TRUE(CentredOn(vertices[1], InWindow(PixelOfVertex(1))));

    // Moving the pointer only changes the hover state; the frame rendered after it is what shows
    // the new colour and order.
    MoveTo(window, InWindow(PixelOfVertex(2)));
    ASSERT_EQ(viewport().HoverVertexIndex(), 2);
    window.RenderFrame();
    vertices = Images(11);
    ASSERT_EQ(vertices.size(), 4u);
    EXPECT_EQ(vertices.back().color, Theme::WhiteColor) << "the hovered vertex comes last";
    EXPECT_TRUE(CentredOn(vertices.back(), InWindow(PixelOfVertex(2))));
    // Counting the three others shows that the hover recolours one vertex and leaves the rest in
    // the envelope's colour.
    EXPECT_EQ(std::count_if(vertices.begin(), vertices.end(), [&](const auto& p) { return p.color == color; }), 3);

    // Left of the tool panel, which covers the viewport's top right.
    const Point handle = editor->EnvelopeToPixel(envelope->GetCurve().GetPowVertexPosition(0));
    MoveTo(window, InWindow(handle));
    ASSERT_TRUE(viewport().HoverVertexIsPow());
    window.RenderFrame();
    handles = Images(9);
    ASSERT_EQ(handles.size(), 2u);
    EXPECT_EQ(handles.back().color, Theme::WhiteColor);
    EXPECT_TRUE(CentredOn(handles.back(), InWindow(handle)));
}

TEST_F(CurveViewportDrawingTest, TheGridHasALinePerStepAndTheRulerNamesThem)
{
    window.RenderFrame();
    const Rectangle area = viewport().WindowRectangle();
    int gridLines = 0;
    // Height, colour and width together single out the grid's verticals from other lines. Each
    // survivor adds 1 for every step column i/4 it lies within a pixel of, so a missing line or
    // one drawn twice moves the total off 4. The line at time 0 is not looked for.
    for (const DrawnPrimitive& p : window.Graphics().Of(PrimitiveKind::DrawLine))
        if (p.rect.height >= float(area.height - 1) && p.color == Theme::BlackColor && p.rect.width <= 2.0f)
            for (int i = 1; i <= 4; ++i)
                gridLines += std::abs(p.rect.x - float(area.x + editor->EnvelopeToPixelX(float(i) / 4.0f))) <= 1.0f;
    EXPECT_EQ(gridLines, 4);
    const std::vector<std::string> texts = window.Graphics().Texts();
    // The bytes E2 99 A9 are the quarter-note sign in UTF-8. Fractions are reduced, so step 2 of 4
    // reads 1/2, and the last step is a plain 1.
    for (const char* label : {"1/4\xE2\x99\xA9", "1/2\xE2\x99\xA9", "3/4\xE2\x99\xA9", "1\xE2\x99\xA9"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), label), texts.end()) << label;
}

TEST_F(CurveViewportDrawingTest, ThePaintToolHighlightsTheSectionUnderThePointer)
{
    viewport().SetPaintMode(true);
    // With four sections, time 0.6 gives 0.6 * 4 = 2.4, hence section 2, which spans 0.5 to 0.75.
    MoveTo(window, InWindow(Point(editor->EnvelopeToPixelX(0.6f), 100)));
    ASSERT_EQ(viewport().PaintHoverSectionX(), 2);
    window.RenderFrame();
    const Rectangle area = viewport().WindowRectangle();
    // The half-transparent grey is the only mark by which the highlight is found among the filled
    // rectangles.
    const Color highlight = Theme::DarkGreyColor4.Transparent(0x80);
    int found = 0;
    for (const DrawnPrimitive& p : window.Graphics().Of(PrimitiveKind::FillRectangle))
        if (p.color == highlight) {
            ++found;
            EXPECT_NEAR(p.rect.x, float(area.x + editor->EnvelopeToPixelX(0.5f)), 1.0f);
            EXPECT_NEAR(p.rect.x + p.rect.width, float(area.x + editor->EnvelopeToPixelX(0.75f)), 1.0f);
        }
    EXPECT_EQ(found, 1);
    // Leaving paint mode must also forget the hovered section, even though the pointer has not
    // moved.
    viewport().SetPaintMode(false);
    EXPECT_EQ(viewport().PaintHoverSectionX(), -1);
}

} // namespace
} // namespace ostra::testing
