/*
 * Covers the sequencer's header column: the layout of a channel's mixer controls, its menu and
 * fill, and mouse input on its icon, name and slider. The tests find a channel's row through
 * PanelOf, turn positions inside it into window points and send the mouse through the fake window,
 * then read the result from the app or the model. They also move that window's clock by hand,
 * which separates single clicks from a double click.
 */
#include <gtest/gtest.h>

#include "SequencerFixture.h"
#include "model/song/MasterChannel.h"
#include "controls/images/ImageBox.h"
#include "controls/parameters/ParameterList.h"
#include "controls/parameters/ParameterSlider.h"
#include "support/FakeWindow.h"
#include "support/InputHelpers.h"

namespace ostra::testing {
namespace {

// A channel can have several rows, and the one for which IsChannelTrack holds carries the mixer
// controls. Gives nullptr when the track list has no such panel.
Sequencer::TrackPanel* PanelOf(Sequencer& seq, const Channel* channel)
{
    for (auto* p : seq.GetTrackList().Panels())
        if (&p->GetChannel() == channel && p->IsChannelTrack())
            return p;
    return nullptr;
}

TEST_F(SequencerTest, MixerControlsAreLaidOutInNinthsOfTheFreeWidthAtEachScale)
{
    for (float scale : {1.0f, 1.5f, 2.0f}) {
        FakeWindow window(scale);
        Sequencer other(window.Ctx());
        other.StartEditSong(song);
        other.ShowMixerView(true);
        Sequencer::TrackPanel* panel = PanelOf(other, lead);
        ASSERT_NE(panel, nullptr);
        // Setting the lowest bit makes the height odd: 22 becomes 23 at scale 1, 33 stays at 1.5,
        // and 44 becomes 45 at 2.
        const int32_t h = window.Ctx().Dpi->ScaleForWindow(22.0f) | 1;
        const int32_t side = window.Ctx().Dpi->ScaleForWindow(6.0f), gap = window.Ctx().Dpi->ScaleForWindow(2.0f);
        const int32_t W = other.TrackExpandedSizeX(), C = other.TrackCollapsedSizeX(), R = other.TrackSizeY();
        // The free width is cut into nine units, rounded down: 3 for volume, 2 for balance, the
        // rest for effects. At scale 1, u = 394 / 9 = 43, so volume runs from 166 to 295, balance
        // from 297 to 383 and the effect list from 385 to 566. The list also takes the pixels lost
        // in the division.
        const int32_t u = (W - C - R - 2 * side - gap) / 9;
        EXPECT_EQ(h % 2, 1);
        ASSERT_NE(panel->VolumeSlider(), nullptr);
        EXPECT_EQ(panel->VolumeSlider()->Height(), h) << scale;
        EXPECT_EQ(panel->VolumeSlider()->Left(), C + side) << scale;
        EXPECT_EQ(panel->VolumeSlider()->Width(), 3 * u) << scale;
        EXPECT_EQ(panel->BalanceSlider()->Left(), C + side + 3 * u + gap) << scale;
        EXPECT_EQ(panel->BalanceSlider()->Width(), 2 * u) << scale;
        EXPECT_EQ(panel->VolumeSlider()->Top(), (R - h + 1) / 2) << scale;
        EXPECT_EQ(panel->ReorderButton()->Left(), W - R) << scale;
        ASSERT_NE(panel->EffectList(), nullptr);
        EXPECT_EQ(panel->EffectList()->Left(), C + side + 5 * u + 2 * gap) << scale;
        EXPECT_EQ(panel->EffectList()->Left() + panel->EffectList()->Width(), W - R - gap) << scale;
        EXPECT_TRUE(panel->VolumeSlider()->Visible());
        // The same panel is read after the switch, so hiding the mixer must keep the panels and
        // not build new ones.
        other.ShowMixerView(false);
        EXPECT_FALSE(panel->VolumeSlider()->Visible());
        EXPECT_EQ(other.GetTrackList().Width(), C);
    }
    // At scale 1 the unit is (600 - 160 - 32 - 14) / 9.
    EXPECT_EQ((600 - 160 - 32 - 14) / 9, 43);
}

TEST_F(SequencerTest, TheMasterHasOnlyMuteAndSoloAndOnlyChannelRowsCarryMixers)
{
    Sequencer::TrackPanel* master = PanelOf(*seq, song->GetMasterChannel());
    ASSERT_NE(master, nullptr);
    const auto masterMenu = master->BuildContextMenu();
    ASSERT_EQ(masterMenu.size(), 2u);
    EXPECT_EQ(masterMenu[0].Image, "MenuMute");
    EXPECT_EQ(masterMenu[1].Image, "MenuSolo");
    const auto leadMenu = PanelOf(*seq, lead)->BuildContextMenu();
    ASSERT_EQ(leadMenu.size(), 5u);
    EXPECT_EQ(leadMenu[2].Image, "DeleteTrack");
    EXPECT_EQ(leadMenu[3].Image, "AddTrack");
    EXPECT_EQ(leadMenu[4].Image, "MenuDelete");
    EXPECT_EQ(master->EffectList(), nullptr);
    EXPECT_NE(master->VolumeSlider(), nullptr);
    for (auto* p : seq->GetTrackList().Panels())
        EXPECT_EQ(p->VolumeSlider() != nullptr, p->IsChannelTrack());
}

TEST(TrackPanelFillTest, AlphaIsFaintStrongerWhenSelectedAndPulsesWhileBlinking)
{
    // The values fit a base of 8 or 32 plus 16 + 16 * sin(8 pi t). At t = 1/16 the sine is 1,
    // giving 8 + 32 = 40 and 32 + 32 = 64. A time of 0 stands for no blinking and leaves the bare
    // base.
    EXPECT_EQ(Sequencer::TrackPanel::FillAlpha(false, 0.0f), 0x08);
    EXPECT_EQ(Sequencer::TrackPanel::FillAlpha(true, 0.0f), 0x20);
    EXPECT_EQ(Sequencer::TrackPanel::FillAlpha(false, 1.5f), 24); // sin(12 pi) = 0
    EXPECT_EQ(Sequencer::TrackPanel::FillAlpha(false, 1.0f / 16.0f), 40);
    EXPECT_EQ(Sequencer::TrackPanel::FillAlpha(true, 1.0f / 16.0f), 64);
}

TEST_F(SequencerTest, AnIconClickMutesADoubleClickSolosAndTheNameSelects)
{
    Sequencer::TrackPanel* panel = PanelOf(*seq, bass);
    ASSERT_NE(panel, nullptr);
    // The row may lie outside the visible part, so it is scrolled in and a frame is run before its
    // window position is taken.
    seq->EnsureControlVisible(panel);
    scene.window.TickFrame(0.016f);
    const Point icon = panel->ControlToWindow(Point(panel->ChannelNamePosX() / 2, panel->Height() / 2));
    const int index = bass->IndexInSong();
    ASSERT_TRUE(app->IsChannelEnabled(index));
    Click(scene.window, icon);
    EXPECT_FALSE(app->IsChannelEnabled(index));
    // Without this second the next click would count as the other half of a double click.
    scene.window.now += 1.0;
    Click(scene.window, icon);
    EXPECT_TRUE(app->IsChannelEnabled(index));
    scene.window.now += 1.0;
    Click(scene.window, icon);
    Click(scene.window, icon); // a double click: mute with the first press, solo with the second
    EXPECT_TRUE(app->IsChannelSolo(index));
    scene.window.now += 1.0;

    const Point name = panel->ControlToWindow(Point(panel->ChannelNamePosX() + 10, panel->Height() / 2));
    // The lead is chosen first so that the click on the name has a selection to change.
    seq->SetSelectedChannel(lead, nullptr);
    Click(scene.window, name);
    EXPECT_EQ(seq->SelectedChannel(), bass);
}

TEST_F(SequencerTest, ASliderDragIsOneStepAndThePlayersSeeEachValue)
{
    seq->ShowMixerView(true);
    scene.window.TickFrame(0.016f);
    Sequencer::TrackPanel* panel = PanelOf(*seq, lead);
    ASSERT_NE(panel, nullptr);
    ParameterSlider* slider = panel->VolumeSlider();
    ASSERT_NE(slider, nullptr);
    const float before = lead->Volume();
    const std::vector<uint8_t> bytesBefore = ProjectBytes();
    const int32_t steps = Steps();
    const Point start = slider->ControlToWindow(Point(2, slider->Height() / 2));
    Press(scene.window, start);
    MoveTo(scene.window, start + Point(40, 0));
    const int64_t versionMid = app->Project()->GetCurrentPlayerVersion();
    MoveTo(scene.window, start + Point(80, 0));
    // The version rises between two moves of one drag, so the players get a value before the
    // button is released, while the whole drag adds a single undo step.
    EXPECT_GT(app->Project()->GetCurrentPlayerVersion(), versionMid);
    Release(scene.window);
    EXPECT_NE(lead->Volume(), before);
    EXPECT_EQ(Steps(), steps + 1);
    app->UndoRedoManager()->Undo();
    Refresh();
    EXPECT_FLOAT_EQ(lead->Volume(), before);
    EXPECT_EQ(ProjectBytes(), bytesBefore);
}

} // namespace
} // namespace ostra::testing
