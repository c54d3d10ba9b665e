// Layout, zoom, drawing and view state of the wave-table editors.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "WaveTableFixture.h"
#include "controls/ToolPanel.h"
#include "platform/ZoomSnapping.h"
#include "render/DpiScaling.h"
#include "render/Theme.h"
#include "support/RecordingGraphics.h"
#include "support/ViewStateBytes.h"
#include "tests/support/ZoomCases.h"

namespace ostra::testing {
namespace {

// Fixture for the tests below. Each test sets the model and view by hand, then reads geometry from
// View() or picks bars out of one rendered frame with Draw and Bars.
class WaveTableViewTest : public WaveTableEditorTest {
protected:
    std::vector<DrawnPrimitive> Draw() { return scene.window.RenderControlFrame(View()); }
    // The frame bars: rectangles outlined in the instrument's colour or in white.
    std::vector<DrawnPrimitive> Bars(const std::vector<DrawnPrimitive>& drawn, Color outline, int layer) const
    {
        // Kind, colour and layer must match exactly. The tests below look for unselected bars in
        // the instrument's colour on layer 1 and for selected ones in white on layer 2.
        std::vector<DrawnPrimitive> bars;
        for (const DrawnPrimitive& p : drawn)
            if (p.kind == PrimitiveKind::DrawRectangle && p.color == outline && p.layer == layer)
                bars.push_back(p);
        return bars;
    }
    // SaveView and LoadView go through the same set editor, so a test has to change the view
    // between the two calls to prove that loading restored anything.
    std::vector<uint8_t> SaveView() { return SaveViewState(project, *setEditor, ProjectBufferFlags::None); }
    void LoadView(const std::vector<uint8_t>& bytes, bool fullState)
    {
        LoadViewState(project, *setEditor, bytes, fullState, ProjectBufferFlags::None);
    }
};

TEST_F(WaveTableViewTest, LayoutFollowsTheWaveCount)
{
    const DpiScaling& dpi = editor->Dpi();
    // The scale strip grows with the font factor, while the timeline height below uses the window
    // factor. nearbyint takes halves to the even number in the default rounding mode, so 22.5
    // becomes 22.
    const int32_t s = int32_t(std::nearbyint(30 * dpi.Font()));
    struct Case {
        int32_t waves, timeline;
    } cases[] = {{1, 18}, {4, 36}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.waves);
        set->SetWaveCount(0, c.waves);
        // The wave count is set on the model directly, so the set editor is told by hand before
        // its layout is read.
        setEditor->WaveCountChanged(0);
        const int32_t t = int32_t(std::nearbyint(c.timeline * dpi.Window()));
        EXPECT_EQ(editor->GetTimeline().Height(), t);
        EXPECT_EQ(editor->GetScale().GetRectangle().x, 0);
        EXPECT_EQ(editor->GetScale().Width(), s);
        // The view takes what is left: it starts where the scale ends and below the timeline.
        EXPECT_EQ(View().GetRectangle().x, s);
        EXPECT_EQ(View().GetRectangle().y, t);
        EXPECT_EQ(View().Width(), editor->Width() - s);
    }
    EXPECT_EQ(setEditor->Tools()->Width(), int32_t(std::nearbyint(260 * dpi.Window())));
    // With the second editor hidden, the first one is as wide as the whole set editor.
    EXPECT_FALSE(setEditor->Editor(1).Visible());
    EXPECT_EQ(editor->Width(), setEditor->Width());
}

TEST_F(WaveTableViewTest, ZoomBoundsAndTheBestFit)
{
    // At zoom 1 the 32 frames span a quarter of the width.
    editor->SetZoomX(1.0f);
    editor->SetScrollX(0);
    EXPECT_NEAR(View().WaveTableFrameToPixelX(32.0f), View().Width() / 4.0, 1.0);
    editor->BestFitZoom();
    // The frames fill 0.25 of the width at zoom 1, and 0.75 is the share wanted, so the ideal zoom
    // is 3. It is then rounded down to a zoom step.
    EXPECT_FLOAT_EQ(editor->ZoomX(), FloorZoomToFactor(0.75f / 0.25f));
    EXPECT_FLOAT_EQ(editor->ZoomY(), 1.0f);
    const int32_t h = View().Height();
    // X and Y have separate limits: a request of 0.01 ends at 0.125 on X and 1 on Y, while 64 is
    // kept on X but stops at 4 on Y.
    const ZoomCase zooms[] = {{0.01f, 0.125f, 1.0f}, {2.0f, 2.0f, 2.0f}, {64.0f, 64.0f, 4.0f}};
    for (const ZoomCase& z : zooms) {
        // The virtual size is the content width less one pixel plus a quarter view of slack. With
        // a view of 1000 pixels and zoom 2 that is 499 + 250 = 749.
        ExpectZoomKept(*editor, z, h);
        EXPECT_EQ(editor->VirtualSizeX(),
                  int32_t(0.25 * z.x * View().Width() - 1) + int32_t(std::ceil(View().Width() * 0.25)));
    }
}

TEST_F(WaveTableViewTest, ZoomStopsWhereTheVirtualWidthWouldOverflow)
{
    // 256 frames times 128 waves make 32768 frames.
    set->SetWaveSize(256);
    set->SetWaveCount(0, 128);
    setEditor->WaveCountChanged(0);
    editor->SetZoomX(1.0e12f);
    EXPECT_GT(editor->VirtualSizeX(), 0);
    // A frame is 1/128 of the view wide at zoom 1, so 32768 frames span 256 view widths. The sum
    // is done in double because it may pass the int32_t range.
    const double width = double(editor->ZoomX()) * 256 * View().Width();
    EXPECT_LE(width, double(std::numeric_limits<int32_t>::max()));
    // The cap is the last zoom step that fits: the next one would not.
    const float next = CeilZoomToFactor(editor->ZoomX() * 1.0001f);
    // The factor 1.0001 above lifts the zoom just off its own step so that rounding up reaches the
    // next one. The limit is loosened by one percent.
    EXPECT_GT(double(next) * 256 * View().Width(), double(std::numeric_limits<int32_t>::max()) * 0.99);
    // Scrolled to the far end, the columns still name frames at the end.
    editor->SetScrollX(std::numeric_limits<int32_t>::max());
    // Even the leftmost column must name frame 32767 or later, so the scroll and the frame lookup
    // keep their precision at this zoom.
    EXPECT_GT(View().FrameAtPixelX(0), 256 * 128 - 2);
}

TEST_F(WaveTableViewTest, BarsShowSelectionAndNarrowFramesShareAColumn)
{
    editor->SetZoomX(1.0f);
    editor->SetScrollX(0);
    Select({4, 5});
    const Color color = instrument->GetColor();
    std::vector<DrawnPrimitive> drawn = Draw();
    // The 32 frames split into 30 unselected and 2 selected bars, so a selected frame is not drawn
    // in the instrument's colour as well.
    EXPECT_EQ(Bars(drawn, color, 1).size(), 30u);
    EXPECT_EQ(Bars(drawn, Theme::WhiteColor, 2).size(), 2u);

    // Dozens of frames on one column at the lowest zoom: one bar per column,
    // as tall as its highest value, selected when any frame of it is.
    setEditor->Resize(200, setEditor->Height());
    set->SetWaveSize(256);
    set->SetWaveCount(0, 8);
    setEditor->WaveCountChanged(0);
    // At zoom 0.125 a column covers 1024 / width frames. More than five means that each full
    // column holds a frame with i % 5 == 3, and so a value of 250.
    ASSERT_GT(1024.0 / View().Width(), 5.0);
    Fill([](int32_t i) { return int16_t(i % 5 == 3 ? 250 : 10); });
    editor->SetZoomX(0.125f);
    editor->SetScrollX(0);
    Select({100});
    drawn = Draw();
    const std::vector<DrawnPrimitive> idle = Bars(drawn, color, 1);
    const std::vector<DrawnPrimitive> selected = Bars(drawn, Theme::WhiteColor, 2);
    const int32_t columns = View().Width();
    // The 2048 frames are two view widths long at this zoom, so bars fill the view from edge to
    // edge.
    EXPECT_NEAR(double(idle.size() + selected.size()), columns, 1.0);
    ASSERT_EQ(selected.size(), 1u);
    const float top = float(View().WaveTableValueToPixelY(250.0f));
    // The top is the smaller of the two edges, as a bar's height may be negative.
    for (const DrawnPrimitive& bar : idle)
        EXPECT_FLOAT_EQ(std::min(bar.rect.y, bar.rect.y + bar.rect.height), top);
}

TEST_F(WaveTableViewTest, ALoopWithoutReleaseIsShadedToTheTableEnd)
{
    set->SetWaveCount(0, 4);
    setEditor->WaveCountChanged(0);
    // The loop starts at wave 1, which is frame 32, and -1 stands for no release. The shading must
    // then run to frame 128, the end of the four waves.
    table->SetLoopAndRelease(1, -1);
    // At zoom 0.5 the 128 frames take half the view, so both ends of the band are on screen.
    editor->SetZoomX(0.5f);
    editor->SetScrollX(0);
    const Color band = Theme::DarkGreyColor4.Transparent(0x5C);
    // The position checks sit inside the if, so without this flag a frame with no band at all
    // would pass.
    bool found = false;
    for (const DrawnPrimitive& p : Draw())
        if (p.kind == PrimitiveKind::FillRectangle && p.color == band) {
            EXPECT_NEAR(p.rect.x, View().WaveTableFrameToPixelX(32.0f), 1.0f);
            EXPECT_NEAR(p.rect.x + p.rect.width, View().WaveTableFrameToPixelX(128.0f), 1.0f);
            found = true;
        }
    EXPECT_TRUE(found);
}

TEST_F(WaveTableViewTest, ViewStateRoundTripsAndIsLeftOutWithoutTheFullState)
{
    editor->SetZoomX(8.0f);
    editor->SetZoomY(2.0f);
    editor->SetScrollX(40);
    Select({3, 7});
    setEditor->SetScaleMode(1);
    const std::vector<uint8_t> bytes = SaveView();

    // Each saved value is moved away first, so that the checks after loading can't pass on
    // leftovers.
    editor->BestFitZoom();
    editor->ClearSelection();
    setEditor->SetScaleMode(0);
    LoadView(bytes, true);
    EXPECT_FLOAT_EQ(editor->ZoomX(), 8.0f);
    EXPECT_FLOAT_EQ(editor->ZoomY(), 2.0f);
    EXPECT_EQ(editor->ScrollX(), 40);
    EXPECT_EQ(Selected(), (std::vector<int32_t>{3, 7}));
    EXPECT_EQ(setEditor->ScaleMode(), 1);
    EXPECT_EQ(setEditor->Set(), set);

    setEditor->SetScaleMode(0);
    LoadView(bytes, false);
    // The same bytes hold scale mode 1 and zoom 8, yet neither is applied: the mode stays as set
    // and the zoom goes to the best fit.
    EXPECT_EQ(setEditor->ScaleMode(), 0);
    EXPECT_FLOAT_EQ(editor->ZoomX(), editor->GetBestFitZoomX());
}

TEST_F(WaveTableViewTest, ToolPanelHoldsTheSetAndTableParameters)
{
    ToolPanel& tools = *setEditor->Tools();
    for (int section : {WaveTableSetEditor::SetSection, WaveTableSetEditor::PaintSection,
                        WaveTableSetEditor::TableSection, WaveTableSetEditor::ResampleSection})
        EXPECT_TRUE(tools.IsSectionExpanded(section)) << section;
    EXPECT_GT(tools.Height(), 1);
    // The expanded sections must fit: the panel may not reach below the set editor.
    EXPECT_LE(tools.GetRectangle().y + tools.Height(), setEditor->Height());
}

} // namespace
} // namespace ostra::testing

namespace ostra::testing {
namespace {

TEST_F(WaveTableViewTest, DeletingTheSetOrItsOwnersClosesTheEditor)
{
    ASSERT_TRUE(setEditor->VisibleAndInWindow());
    Instrument* other = project->CreateInstrument("Other");
    // Only the notice is raised and nothing is destroyed, so the pointers compared here stay
    // valid. The object is identified by its address.
    app->ObjectDeleted.Raise(static_cast<const void*>(other));
    EXPECT_EQ(setEditor->Set(), set) << "another object leaves the editor as it was";
    // The instrument owns the edited set, so its notice must clear both the set and the table
    // shown, and leave nothing to copy.
    app->ObjectDeleted.Raise(static_cast<const void*>(instrument));
    EXPECT_EQ(setEditor->Set(), nullptr);
    EXPECT_EQ(editor->Table(), nullptr);
    EXPECT_FALSE(setEditor->CanCopy());
}

} // namespace
} // namespace ostra::testing
