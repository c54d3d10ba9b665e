/*
 * Checks how the sequencer turns scale, song and zoom into sizes, rows and scroll positions, and
 * how its two view switches mirror that state. The first test builds an empty sequencer for each
 * scale; the others share the fixture's app, song and sequencer. They set the zoom, then the
 * scroll, and compare with integer arithmetic in which a cast drops the fraction. A change made
 * straight in the model reaches the rows through RecreateControls.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "SequencerFixture.h"
#include "controls/ToolPanel.h"
#include "controls/accordion/AccordionButton.h"
#include "controls/layouts/LinearLayout.h"
#include "controls/parameters/ParameterCheckBox.h"
#include "platform/settings/Settings.h"
#include "support/FakeWindow.h"
#include "support/InputHelpers.h"

namespace ostra::testing {
namespace {

TEST(SequencerSizesTest, DesignSizesScaleOnceAndAnEmptySequencerIsTwoThousandByOneThousand)
{
    struct Row {
        float scale;
        int32_t row, collapsed, expanded, ruler;
    };
    // Each row is the scale 1 size times the scale, so 32 becomes 48 at 1.5; scaled twice it would
    // be 72. The virtual size and the zoom have no column because they are the same at each scale.
    for (const Row& r : {Row{1.0f, 32, 160, 600, 18}, Row{1.5f, 48, 240, 900, 27}, Row{2.0f, 64, 320, 1200, 36}}) {
        FakeWindow window(r.scale);
        Sequencer seq(window.Ctx());
        EXPECT_EQ(seq.TrackSizeY(), r.row) << r.scale;
        EXPECT_EQ(seq.TrackCollapsedSizeX(), r.collapsed) << r.scale;
        EXPECT_EQ(seq.TrackExpandedSizeX(), r.expanded) << r.scale;
        EXPECT_EQ(seq.RulerHeight(), r.ruler) << r.scale;
        EXPECT_EQ(seq.VirtualSizeX(), 2000);
        EXPECT_EQ(seq.VirtualSizeY(), 1000);
        EXPECT_FLOAT_EQ(seq.ZoomX(), 0.25f);
        EXPECT_FALSE(seq.Enabled());
    }
}

TEST_F(SequencerTest, RowsFollowChannelsAndTheVirtualSizeFollowsTheSong)
{
    int32_t expectedRows = 0;
    // A channel without tracks still takes one row, hence the floor of 1.
    for (const auto& channel : song->Channels())
        expectedRows += std::max<int32_t>(1, int32_t(channel->Tracks().size()));
    ASSERT_EQ(seq->RowCount(), expectedRows);
    EXPECT_EQ(seq->RowCount(), song->GetTotalNumTracks(true));
    const int32_t leadRow = seq->GetRowForTrack(lead->Tracks()[0].get());
    EXPECT_EQ(seq->RowEntry(leadRow), std::make_pair(lead->IndexInSong(), 0));
    EXPECT_EQ(seq->RowEntry(leadRow + 1), std::make_pair(lead->IndexInSong(), 1));
    if (effects->Tracks().empty()) {
        EXPECT_EQ(seq->RowEntry(seq->RowCount() - 1).second, -1);
    }

    const int32_t view = seq->GetViewport().Width();
    // At 4 ticks a pixel, 16 bars of 384 ticks take 1536 pixels; a quarter of the view, rounded
    // up, is added as room past the end. The height likewise has one spare row.
    EXPECT_EQ(seq->VirtualSizeX(),
              int32_t(song->LengthInTicks() / seq->TicksPerPixel()) + int32_t(std::ceil(view * 0.25)));
    EXPECT_EQ(seq->VirtualSizeY(), (seq->RowCount() + 1) * 32);

    // A channel that loses its only track keeps one row.
    std::unique_ptr<Track> gone = bass->DetachTrack(bass->Tracks()[0].get());
    seq->RecreateControls(nullptr);
    EXPECT_EQ(seq->RowCount(), expectedRows);
    EXPECT_EQ(seq->RowEntry(seq->GetRowForTrack(lead->Tracks()[1].get()) + 1),
              std::make_pair(bass->IndexInSong(), -1));
}

TEST_F(SequencerTest, ZoomClampsSnapsAndMapsTicksToPixels)
{
    seq->SetZoomX(0.01f);
    EXPECT_FLOAT_EQ(seq->ZoomX(), 1.0f / 32.0f);
    seq->SetZoomX(100.0f);
    EXPECT_FLOAT_EQ(seq->ZoomX(), 8.0f);
    seq->SetZoomX(0.25f);
    EXPECT_DOUBLE_EQ(seq->PixelsPerTick(), 0.25);
    seq->SetScrollX(50);
    // With the scroll at 50, tick 999 lies 249.75 pixels in, cut to 249, and shows at 199. Pixel
    // 10 goes back to tick 60 * 4 = 240.
    EXPECT_EQ(seq->TickToPixelX(999), int32_t(999 / 4.0) - seq->ScrollX());
    EXPECT_EQ(seq->PixelXToTick(10), int32_t((10 + seq->ScrollX()) * 4.0));
}

TEST_F(SequencerTest, TheWheelZoomsAboutThePointerAtEachSpeed)
{
    // The speed is a static setting shared with other tests, so it is put back at the end. The
    // loop uses EXPECT, which does not return early, so that line is reached.
    const int saved = Settings::MouseWheelSpeed;
    for (int speed = 0; speed < 5; ++speed) {
        Settings::MouseWheelSpeed = speed;
        seq->SetZoomX(1.0f);
        seq->SetScrollX(400);
        const int32_t x = 300;
        const int32_t tickBefore = seq->PixelXToTick(x);
        PointerEventArgs wheel(0, Point(x, 10), false, 0.0f, 1.0f);
        seq->GetViewport().HandleMouseWheel(wheel);
        EXPECT_TRUE(wheel.Handled());
        // One notch multiplies the zoom by 2 to the power 1 / 2^(4 - speed): speed 4 doubles it,
        // speed 0 gives about 1.044. The tick under the pointer may drift by about a pixel, since
        // the scroll is a whole number of pixels.
        const float step = std::exp2(1.0f / float(1 << (4 - speed)));
        EXPECT_NEAR(seq->ZoomX(), step, 1e-4f) << speed;
        EXPECT_NEAR(seq->PixelXToTick(x), tickBefore, seq->TicksPerPixel() + 1) << speed;
        PointerEventArgs back(0, Point(x, 10), false, 0.0f, -1.0f);
        seq->GetViewport().HandleMouseWheel(back);
        EXPECT_NEAR(seq->ZoomX(), 1.0f, 1e-4f) << speed;
    }
    Settings::MouseWheelSpeed = saved;
}

TEST_F(SequencerTest, FollowModeHoldsThePlayHeadAtThreeQuartersWhilePlaying)
{
    // At 8 pixels a tick, bar 8 of a 4/4 song (tick 3072) lies 24576 pixels in, so following has
    // to scroll well away from 0.
    seq->SetZoomX(8.0f);
    const int32_t tick = song->GetBarStartInTicks(8);
    app->SeekSong(tick);
    seq->SetFollowMode(false);
    app->PlaySong();
    seq->SetScrollX(0);
    seq->Tick(0.01f);
    EXPECT_EQ(seq->ScrollX(), 0);

    seq->SetFollowMode(true);
    seq->Tick(0.01f);
    const int32_t played = app->SongPlayerDisplayPositionTick();
    const int32_t expected = int32_t(played / seq->TicksPerPixel()) -
                             int32_t(seq->GetViewport().Width() * Settings::FollowPercent);
    EXPECT_EQ(seq->ScrollX(), std::clamp(expected, 0, seq->GetMaxScrollX()));
    EXPECT_GT(seq->ScrollX(), 0);

    // While a drag inside the sequencer runs, the view stays where it is.
    Sequencer::TrackList& list = seq->GetTrackList();
    list.BeginReorder(*list.Panels().front());
    PointerEventArgs press(PointerEventArgs::ButtonLeft, Point(5, 5), false);
    list.StartCaptureOperation(press, list.CaptureOperations().front());
    // Follow mode is on and the song plays, so only the running capture can keep Tick from
    // scrolling here.
    seq->SetScrollX(0);
    seq->Tick(0.01f);
    EXPECT_EQ(seq->ScrollX(), 0);
    PointerEventArgs up(0, Point(5, 5), false);
    list.EndCaptureOperation(up);
    app->StopSong();
    seq->SetScrollX(0);
    seq->Tick(0.01f);
    EXPECT_EQ(seq->ScrollX(), 0);
}


// The "View" section of the tool panel at the top right: its two switches
// show the editor's state however it was changed and a click on one changes it.
TEST_F(SequencerTest, TheViewSectionSwitchesShowAndSetTheMixerViewAndFollowMode)
{
    ToolPanel& tools = seq->Tools();
    ASSERT_EQ(tools.Sections().size(), 1u);
    const ToolPanel::Section& view = tools.Sections()[0];
    EXPECT_EQ(view.Key, Sequencer::ViewToolSection);
    EXPECT_EQ(view.Button->Text(), Sequencer::ViewTool.Value());
    EXPECT_TRUE(tools.IsSectionExpanded(Sequencer::ViewToolSection));
    EXPECT_EQ(tools.Width(), 200);
    EXPECT_EQ(tools.Left(), seq->Width() - 200 - 10);
    EXPECT_EQ(tools.Top(), seq->RulerHeight() + 10);
    // The panel keeps 10 pixels free above and below, and is shorter still when its content is.
    EXPECT_EQ(tools.Height(), std::min(seq->GetViewport().Height() - 20, tools.VirtualSizeY()));
    EXPECT_EQ(tools.MaximumHeight(), seq->GetViewport().Height() - 20);

    ASSERT_EQ(view.Layout->Controls().size(), 2u);
    auto* mixer = dynamic_cast<ParameterCheckBox*>(view.Layout->Controls()[0]);
    auto* follow = dynamic_cast<ParameterCheckBox*>(view.Layout->Controls()[1]);
    ASSERT_NE(mixer, nullptr);
    ASSERT_NE(follow, nullptr);
    EXPECT_EQ(mixer->Text(), Sequencer::ShowMixerLabel.Value());
    EXPECT_EQ(follow->Text(), Sequencer::FollowModeLabel.Value());

    struct Case {
        bool mixerShown, following;
    };
    // The two values differ in each case, so switches that showed each other's state would fail.
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        seq->ShowMixerView(c.mixerShown);
        seq->SetFollowMode(c.following);
        EXPECT_EQ(mixer->GetCheckedInternal(), c.mixerShown);
        EXPECT_EQ(follow->GetCheckedInternal(), c.following);
    }

    auto clickSwitch = [&](ParameterCheckBox& box) {
        const Rectangle r = box.GetCheckBoxRect();
        Click(scene.window, box.ControlToWindow(Point(r.x + r.width / 2, r.y + r.height / 2)));
    };
    // The loop ended with the mixer hidden and follow mode on, so one click on each flips it.
    clickSwitch(*follow);
    EXPECT_FALSE(seq->FollowMode());
    clickSwitch(*mixer);
    EXPECT_TRUE(seq->MixerViewShown());
    EXPECT_EQ(seq->GetTrackList().Width(), seq->TrackExpandedSizeX());
}

} // namespace
} // namespace ostra::testing
