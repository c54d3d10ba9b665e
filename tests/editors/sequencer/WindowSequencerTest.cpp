// The real program with the first demo song: the sequencer in the upper
// pane draws the ruler's alternating bar shades, the collapsed header
// column and the song's blocks in their channels' colours, and an icon
// click on a header mutes the channel (its icon fades) and a second one
// brings it back. The screenshots stay in the build tree for a look.
#include "WindowSequencerFixture.h"

namespace ostra::testing {
namespace {

using WindowSequencerTest = WindowSequencerFixture;

TEST_F(WindowSequencerTest, TheDemoSongShowsItsRowsRulerAndBlocksAndAnIconClickMutes)
{
    WriteSettings();
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const unsigned long window = studio.Window();
    std::this_thread::sleep_for(2s);
    Screenshot shot = CaptureWindow(window);
    ASSERT_GT(shot.width, 0);
    EXPECT_TRUE(shot.SavePng(fs::path(OSTRA_BINARY_DIR) / "window-sequencer.png"));

    // The ruler: a row where both bar shades alternate along the width in
    // runs a bar wide (text edges in the toolbar's tooltip line can match
    // a shade for a pixel or two, so short runs do not count).
    constexpr int minimumRun = 10;
    int rulerY = -1, firstShadeX = -1;
    for (int y = 0; y < shot.height / 2 && rulerY < 0; y++) {
        int changes = 0, last = -1, run = 0;
        for (int x = 0; x < shot.width; x++) {
            const Color c = PixelAt(shot, x, y);
            const int shade = Near(c, Theme::DarkGreyColor3, 1) ? 3 : Near(c, Theme::DarkGreyColor2, 1) ? 2 : -1;
            if (shade < 0)
                continue;
            if (shade == last) {
                run++;
                continue;
            }
            if (last >= 0 && run >= minimumRun)
                changes++;
            if (run < minimumRun && changes == 0)
                firstShadeX = -1;
            if (firstShadeX < 0)
                firstShadeX = x;
            last = shade;
            run = 1;
        }
        if (changes >= 4)
            rulerY = y;
        else
            firstShadeX = -1;
    }
    ASSERT_GE(rulerY, 0) << "no ruler row with alternating bar shades";

    // The header column: from the window's left edge of the sequencer to
    // the first bar, 160 pixels wide with the mixer hidden.
    int left = firstShadeX;
    while (left > 0 && !Near(PixelAt(shot, left - 1, rulerY), Color(0, 0, 0), 8))
        left--;
    const int headerRight = firstShadeX - 1; // the corner's border line
    (void)headerRight;
    EXPECT_NEAR(firstShadeX, 160, 3);

    // A block: the channel colour at alpha 0x20 over a bar shade, in the
    // first row that shows an instance.
    const Song& s = *project->Songs().front();
    bool foundBlock = false;
    for (const auto& channel : s.Channels()) {
        for (const auto& shade : {Theme::DarkGreyColor3, Theme::DarkGreyColor2}) {
            const Color expected = Over(channel->GetColor(), 0x20, shade);
            for (int y = rulerY + 18; y < shot.height && !foundBlock; y += 2)
                for (int x = firstShadeX; x < shot.width && !foundBlock; x += 2)
                    foundBlock = Near(PixelAt(shot, x, y), expected, 2);
        }
        if (foundBlock)
            break;
    }
    EXPECT_TRUE(foundBlock) << "no block in a channel colour over a bar shade";

    // An icon click: the first row's icon area changes and comes back.
    const int iconX = 14, iconY = rulerY + 18 + 16;
    auto iconPixels = [&](const Screenshot& sh) {
        std::vector<unsigned char> region;
        for (int y = iconY - 10; y < iconY + 10; y++)
            for (int x = iconX - 8; x < iconX + 12; x++) {
                const Color c = PixelAt(sh, x, y);
                region.insert(region.end(), {c.R(), c.G(), c.B()});
            }
        return region;
    };
    // Select all after a click on the corner, then Escape.
    const int gridTop = rulerY + 20, gridBottom = rulerY + 18 + 4 * 32, gridRight = 580;
    EXPECT_EQ(WhitePixels(shot, firstShadeX + 1, gridTop, gridRight, gridBottom), 0);
    studio.XDoTool("mousemove --window " + std::to_string(window) + " 80 " + std::to_string(rulerY + 5) +
                       " click 1 key ctrl+a");
    Screenshot selected = CaptureWindow(window);
    selected.SavePng(fs::path(OSTRA_BINARY_DIR) / "window-sequencer-selected.png");
    EXPECT_GT(WhitePixels(selected, firstShadeX + 1, gridTop, gridRight, gridBottom), 200);
    studio.XDoTool("key Escape");
    EXPECT_EQ(WhitePixels(CaptureWindow(window), firstShadeX + 1, gridTop, gridRight, gridBottom), 0);
    std::this_thread::sleep_for(700ms);

    const auto before = iconPixels(CaptureWindow(window));
    studio.XDoTool("mousemove --window " + std::to_string(window) + " " + std::to_string(iconX) + " " +
                       std::to_string(iconY) + " click 1");
    Screenshot muted = CaptureWindow(window);
    muted.SavePng(fs::path(OSTRA_BINARY_DIR) / "window-sequencer-muted.png");
    EXPECT_NE(iconPixels(muted), before);
    std::this_thread::sleep_for(700ms); // not a double click
    studio.XDoTool("click 1");
    EXPECT_EQ(iconPixels(CaptureWindow(window)), before);

    studio.Close();
}

TEST_F(WindowSequencerTest, TheMixerViewFromTheSettingsWidensTheHeadersTo600)
{
    WriteSettings("ShowMixerView=True\n");
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const unsigned long window = studio.Window();
    std::this_thread::sleep_for(2s);
    Screenshot shot = CaptureWindow(window);
    EXPECT_TRUE(shot.SavePng(fs::path(OSTRA_BINARY_DIR) / "window-sequencer-mixer.png"));
    // The add row below the last track spans the column: its black right
    // edge stands at 600 (the play head covers the corner's).
    const int top = SequencerHeaderTop(shot);
    ASSERT_GE(top, 0);
    const int rows = SongRows();
    const int addRowY = top + 18 + rows * 32 + 16;
    int firstShadeX = -1;
    for (int x = 300; x < shot.width && firstShadeX < 0; x++)
        if (Near(PixelAt(shot, x, addRowY), Color(0, 0, 0), 8))
            firstShadeX = x + 1;
    EXPECT_NEAR(firstShadeX, 600, 3);
    studio.Close();
}

TEST_F(WindowSequencerTest, AnEffectChannelAddedFromTheAddRowIsRemovedByUndo)
{
    WriteSettings();
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const unsigned long window = studio.Window();
    std::this_thread::sleep_for(2s);
    Screenshot before = CaptureWindow(window);
    const int top = SequencerHeaderTop(before);
    ASSERT_GE(top, 0);
    const int rows = SongRows();
    const int addRowY = top + 18 + rows * 32 + 16;
    // The pixels of the add row's header, which a new channel's row takes.
    auto rowPixels = [&](const Screenshot& shot) {
        std::vector<unsigned char> region;
        for (int y = addRowY - 12; y < addRowY + 12; y++)
            for (int x = 2; x < 150; x++) {
                const Color c = PixelAt(shot, x, y);
                region.insert(region.end(), {c.R(), c.G(), c.B()});
            }
        return region;
    };
    studio.XDoTool("mousemove --window " + std::to_string(window) + " 80 " + std::to_string(addRowY) + " click 1");
    Screenshot menu = CaptureWindow(window);
    menu.SavePng(fs::path(OSTRA_BINARY_DIR) / "window-sequencer-add-menu.png");
    // The menu opens at the pointer; its second entry is the effect chain.
    studio.XDoTool("mousemove --window " + std::to_string(window) + " 200 " + std::to_string(addRowY + 60) +
                       " click 1");
    Screenshot added = CaptureWindow(window);
    added.SavePng(fs::path(OSTRA_BINARY_DIR) / "window-sequencer-added.png");
    EXPECT_NE(rowPixels(added), rowPixels(before));
    studio.XDoTool("mousemove --window " + std::to_string(window) + " 400 " + std::to_string(addRowY + 80) +
                       " key ctrl+z");
    Screenshot undone = CaptureWindow(window);
    undone.SavePng(fs::path(OSTRA_BINARY_DIR) / "window-sequencer-undone.png");
    EXPECT_EQ(rowPixels(undone), rowPixels(before));

    studio.Close();
}

TEST_F(WindowSequencerTest, FollowModeHoldsThePlayHeadAtThreeQuartersWhilePlaying)
{
    WriteSettings("FollowMode=True\n");
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const unsigned long window = studio.Window();
    std::this_thread::sleep_for(2s);
    Screenshot still = CaptureWindow(window);
    still.SavePng(fs::path(OSTRA_BINARY_DIR) / "window-sequencer-still.png");
    const int top = SequencerHeaderTop(still);
    ASSERT_GE(top, 0);
    const int rows = SongRows();
    const int probeY = top + 18 + rows * 32 + 40;
    // The grid's right end: the pane's dark border along the probe row,
    // after the bar shades and their black lines.
    int gridRight = -1;
    for (int x = 161; x < still.width && gridRight < 0; x++)
        if (Near(PixelAt(still, x, probeY), Theme::DarkGreyColor1, 2))
            gridRight = x;
    ASSERT_GT(gridRight, 400);

    // Eight wheel steps in, then play.
    studio.XDoTool("mousemove --window " + std::to_string(window) + " 400 " + std::to_string(probeY) +
                       " click --repeat 8 --delay 60 4");
    studio.XDoTool("key space");
    // Long enough for the head to reach three quarters of the view.
    std::this_thread::sleep_for(4s);
    auto playHeadX = [&](const Screenshot& shot) {
        for (int x = 161; x < gridRight; x++)
            if (Near(PixelAt(shot, x, probeY), Theme::LightGreyColor1, 12))
                return x;
        return -1;
    };
    const Screenshot first = CaptureWindow(window);
    std::this_thread::sleep_for(1s);
    const Screenshot second = CaptureWindow(window);
    first.SavePng(fs::path(OSTRA_BINARY_DIR) / "window-sequencer-follow.png");
    const int expected = 160 + int((gridRight - 160) * 0.75f);
    EXPECT_NEAR(playHeadX(first), expected, 2);
    EXPECT_NEAR(playHeadX(second), expected, 2);
    // The view moved on between the two: the ruler differs.
    bool rulerChanged = false;
    for (int x = 161; x < gridRight && !rulerChanged; x++)
        for (int y = top; y < top + 18 && !rulerChanged; y++)
            rulerChanged = !Near(PixelAt(first, x, y), PixelAt(second, x, y), 0);
    EXPECT_TRUE(rulerChanged);

    studio.XDoTool("key space");
    studio.Close();
}

} // namespace
} // namespace ostra::testing
