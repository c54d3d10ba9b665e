// The automation editor's view: its sizes and zoom limits, the view state
// in undo snapshots with and without its optional section, its settings,
// and the drawn curve (a step without interpolation, a flat area without
// vertices).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "AutomationFixture.h"
#include "controls/ToolPanel.h"
#include "platform/IniFile.h"
#include "platform/editorsettings/AutomationEditorSettings.h"
#include "platform/settings/Settings.h"
#include "render/DpiScaling.h"
#include "render/Theme.h"
#include "support/ViewStateBytes.h"
#include "tests/support/ZoomCases.h"

namespace ostra::testing {
namespace {

using Keys_ = std::vector<std::pair<int32_t, int32_t>>;

// Tests here save, reload and draw the editor that the base fixture builds. What is read from the
// viewport's area points comes from the last Draw, so a test draws before it looks at them.
class AutomationViewTest : public AutomationEditorTest {
protected:
    std::vector<uint8_t> SaveView() { return SaveViewState(project, *editor, ProjectBufferFlags::None); }
    void LoadView(const std::vector<uint8_t>& bytes, bool fullState)
    {
        LoadViewState(project, *editor, bytes, fullState, ProjectBufferFlags::None);
    }
    std::vector<DrawnPrimitive> Draw() { return scene.window.RenderControlFrame(View()); }
};

TEST_F(AutomationViewTest, SizesFollowTheScalesAndZoomStaysWithinItsLimits)
{
    const DpiScaling& dpi = editor->Dpi();
    // The expected sizes round to the nearest whole pixel with halves going to the even number, so
    // a font scale of 1.25 gives 50 * 1.25 = 62.5 and then 62, where plain truncation or rounding
    // up could differ by one.
    EXPECT_EQ(editor->ScaleSizeX(), int32_t(std::nearbyint(50 * dpi.Font())));
    EXPECT_EQ(editor->TimelineSizeY(), int32_t(std::nearbyint(36 * dpi.Window())));
    EXPECT_EQ(editor->TopDownMargins(), int32_t(std::nearbyint(16 * dpi.Font())));
    EXPECT_EQ(editor->Tools()->Width(), int32_t(std::nearbyint(200 * dpi.Window())));
    const int32_t h = View().Height();
    // The outer rows ask for zooms beyond the limits, 0.1 and 20. The middle row repeats 2 because
    // a zoom inside the limits has to stay as it was asked for.
    const ZoomCase zooms[] = {{0.1f, 0.25f, 1.0f}, {2.0f, 2.0f, 2.0f}, {20.0f, 8.0f, 8.0f}};
    for (const ZoomCase& z : zooms)
        ExpectZoomKept(*editor, z, h);
}

TEST_F(AutomationViewTest, ZoomingAtThePointerKeepsTheTickUnderIt)
{
    editor->SetZoomX(1.0f);
    // A scroll other than zero makes the zoom start from a shifted view, so the new scroll has to
    // be worked out from the old one.
    editor->SetScrollX(200);
    const int32_t x = 150;
    // Snapping is off so that a grid cannot hide a drift. The two ticks allowed below leave room
    // for rounding to whole pixels and ticks.
    const int32_t tick = View().PixelXToTick(x, true, false, SnapMode::Off);
    editor->ZoomXAtLocation(x, 2.0f);
    EXPECT_FLOAT_EQ(editor->ZoomX(), 2.0f);
    EXPECT_NEAR(View().PixelXToTick(x, true, false, SnapMode::Off), tick, 2);
}

TEST_F(AutomationViewTest, TheViewStateComesBackAndWithoutItsSectionKeepsZoomAndScroll)
{
    shared->AddVertex(96, 1.0f);
    shared->AddVertex(240, 0.5f);
    // The pairs are instance and vertex. They are out of ascending order on purpose: the check
    // after loading compares vectors, so a selection that came back sorted would fail.
    Select({{1, 1}, {0, 0}});
    editor->SetSelectionRect(24, 96, 0.5f, 1.5f, false);
    editor->SetZoomX(2.0f);
    editor->SetZoomY(2.0f);
    editor->SetScrollX(300);
    editor->SetScrollY(40);
    const std::vector<uint8_t> bytes = SaveView();

    // Both loads read the same bytes. With the full state, zoom 2 and scroll 300 come back;
    // without it the editor keeps the 1 and 0 that the loop sets just before loading.
    const struct {
        bool fullState;
        float zoom;
        int32_t scrollX;
    } loads[] = {{true, 2.0f, 300}, {false, 1.0f, 0}};
    for (const auto& l : loads) {
        SCOPED_TRACE(l.fullState);
        // Track, selection rectangle, zoom and horizontal scroll are moved away from their saved
        // values first, so finding them again afterwards proves that the load brought them back.
        editor->StartEditTrack(nullptr, -1);
        editor->ClearSelectionRect();
        editor->SetZoomX(1.0f);
        editor->SetZoomY(1.0f);
        editor->SetScrollX(0);
        LoadView(bytes, l.fullState);
        EXPECT_EQ(editor->Track(), track);
        EXPECT_EQ(Selection(), (Keys_{{1, 1}, {0, 0}}));
        EXPECT_EQ(editor->SelectionRectTickMin(), 24);
        EXPECT_EQ(editor->SelectionRectTickMax(), 96);
        EXPECT_FLOAT_EQ(editor->SelectionRectValueMax(), 1.5f);
        EXPECT_FLOAT_EQ(editor->ZoomX(), l.zoom);
        EXPECT_FLOAT_EQ(editor->ZoomY(), l.zoom);
        EXPECT_EQ(editor->ScrollX(), l.scrollX);
    }

    // A snapshot that ends before the section, as older ones do.
    std::vector<uint8_t> older(bytes.begin(), bytes.end() - 4 * 4 - 4);
    // 4 is neither the saved zoom of 2 nor the 1 used in the loop, so finding it after a
    // full-state load shows that a missing section leaves the zoom alone.
    editor->SetZoomX(4.0f);
    LoadView(older, true);
    EXPECT_FLOAT_EQ(editor->ZoomX(), 4.0f);
    EXPECT_EQ(Selection(), (Keys_{{1, 1}, {0, 0}}));
}

TEST_F(AutomationViewTest, TheSettingsSectionRoundTripsWithItsOwnKeyForValueSnapping)
{
    IniFile ini;
    // A stored 12 is not accepted as it stands and reads back as 8. The tick snapping and follow
    // mode checked below have no key in this file, so they show their defaults.
    ini.SetInt(AutomationEditorSettings::Section, "SnapGrid", 12);
    ini.SetBool(AutomationEditorSettings::Section, "SnapParamValueEnabled", false);
    AutomationEditorSettings read;
    read.Load(ini);
    EXPECT_EQ(read.SnapGrid, 8);
    EXPECT_FALSE(read.SnapValueEnabled);
    EXPECT_TRUE(read.SnapTickEnabled);
    EXPECT_FALSE(read.FollowMode);

    // The values go from the editor into the shared settings object and from there into a fresh
    // file, which checks both steps of saving.
    editor->SetSnapPresetIndex(2);
    editor->SetSnapValueEnabled(false);
    editor->SetFollowMode(true);
    editor->SaveSettings();
    const auto& saved = Settings::GetCustomEditorSettings<AutomationEditorSettings>();
    EXPECT_EQ(saved.SnapGrid, 2);
    EXPECT_FALSE(saved.SnapValueEnabled);
    EXPECT_TRUE(saved.FollowMode);
    IniFile written;
    saved.Save(written);
    // The key in the file differs from the field name SnapValueEnabled, and booleans are stored as
    // capitalised words; settings already on disk depend on both.
    EXPECT_EQ(written.GetString(AutomationEditorSettings::Section, "SnapParamValueEnabled", ""), "False");
    EXPECT_EQ(written.GetString(AutomationEditorSettings::Section, "FollowMode", ""), "True");
}

TEST_F(AutomationViewTest, WithoutInterpolationTheCurveStepsAtTheSecondVertex)
{
    track->SetInterpolate(false);
    editor->SetScrollX(0);
    shared->AddVertex(48, 1.5f);
    shared->AddVertex(192, 0.5f);
    Select({{0, 0}, {0, 1}});
    const auto drawn = Draw();
    const Color channel = lead->GetColor();
    std::vector<RectangleF> lines;
    // Layer and colour pick the curve's segments out of the frame. White has to be accepted too,
    // because selected segments are not drawn in the channel's colour.
    for (const DrawnPrimitive& p : drawn)
        if (p.kind == PrimitiveKind::DrawLine && p.layer == 1 && (p.color == channel || p.color == Theme::WhiteColor))
            lines.push_back(p.rect);
    // Instance 0: a horizontal run, then a vertical jump at the second
    // vertex's column (both white, as both vertices are selected); the same
    // through instance 1, off to the right at this zoom.
    ASSERT_GE(lines.size(), 2u);
    const Point a = Local(48, 1.5f), b = Local(192, 0.5f);
    // The segments are taken in drawing order: the run from tick 48 to 192 at value 1.5, then the
    // drop to 0.5. Rows grow downwards, so the lower value has the larger y and b.y - a.y is
    // positive.
    EXPECT_NEAR(lines[0].x, a.x, 2.0f);
    EXPECT_NEAR(lines[0].width, b.x - a.x, 3.0f);
    EXPECT_LT(lines[0].height, 4.0f);
    EXPECT_NEAR(lines[1].x, b.x, 3.0f);
    EXPECT_LT(lines[1].width, 4.0f);
    EXPECT_NEAR(lines[1].height, b.y - a.y, 3.0f);
    // The area steps too: from the value in force before the first vertex
    // to each vertex's value at its column.
    const std::vector<float>& area = View().AreaPoints();
    const float before = View().ParameterValueToPixelY(track->GetDefaultParameterValue());
    const std::vector<float> expected = {0.0f, before, float(a.x), before,   float(a.x),
                                         float(a.y), float(b.x), float(a.y), float(b.x), float(b.y)};
    ASSERT_GE(area.size(), expected.size());
    EXPECT_EQ(std::vector<float>(area.begin(), area.begin() + std::ptrdiff_t(expected.size())), expected);
}

TEST_F(AutomationViewTest, ATrackWithoutVerticesIsAFlatAreaAtTheCurrentValue)
{
    editor->SetZoomX(0.25f);
    editor->SetScrollX(0);
    // The returned primitives are not needed; the call is there to bring the area points up to
    // date.
    Draw();
    const std::vector<float>& area = View().AreaPoints();
    ASSERT_GE(area.size(), 4u);
    const float row = View().ParameterValueToPixelY(track->GetDefaultParameterValue());
    // Rows sit at the odd indices, columns at the even ones, which is why the last column below is
    // at size() - 2.
    for (size_t i = 1; i < area.size(); i += 2)
        EXPECT_FLOAT_EQ(area[i], row);
    EXPECT_FLOAT_EQ(area.front(), View().TickToPixelX(0, true));
    EXPECT_FLOAT_EQ(area[area.size() - 2], View().TickToPixelX(song->LengthInTicks(), true));
}

TEST_F(AutomationViewTest, AnotherSongOrAnotherAutomationTrackChangesWhatIsEdited)
{
    AutomationTrack* balance =
        lead->CreateAutomationTrack(*lead, *lead->Parameters().Find(ChannelParameters::Balance, true));
    // Raising the event by hand stands for the user picking a track elsewhere in the program; the
    // editor has to follow without a direct call.
    app->SelectedChannelChanged.Raise(lead, balance);
    EXPECT_EQ(editor->Track(), balance);
    app->SelectedChannelChanged.Raise(lead, lead->Tracks()[0].get());
    EXPECT_EQ(editor->Track(), balance) << "a piano-roll track is not for this editor";

    Song* other = project->CreateSong();
    app->SelectedSongChanged.Raise(other);
    EXPECT_FALSE(editor->VisibleAndInWindow());
}

} // namespace
} // namespace ostra::testing
