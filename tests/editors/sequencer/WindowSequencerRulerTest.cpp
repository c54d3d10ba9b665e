// The real program's ruler: a quick right click on a bar opens its menu,
// whose first entry sets the loop point there (its marker appears in the
// bar) or clears it on its own bar; set, then cleared, the ruler looks as
// it did before.
#include "WindowSequencerFixture.h"

namespace ostra::testing {
namespace {

class WindowSequencerRulerTest : public WindowSequencerFixture {
protected:
    // The ruler's pixels right of the corner, without its bottom line.
    static std::vector<unsigned char> RulerPixels(const Screenshot& shot, int top)
    {
        std::vector<unsigned char> region;
        for (int y = top + 1; y < top + 17; y++)
            for (int x = 165; x < shot.width - 8; x++) {
                const Color c = PixelAt(shot, x, y);
                region.insert(region.end(), {c.R(), c.G(), c.B()});
            }
        return region;
    }
    // The menu opens at the pointer; Up picks its first entry whether or
    // not the pointer already stands on it.
    void ChooseFirstMenuEntry(unsigned long window, int x, int y)
    {
        studio.XDoTool("mousemove --window " + std::to_string(window) + " " + std::to_string(x) + " " +
                           std::to_string(y) + " click 3");
        studio.XDoTool("key Up Return");
        std::this_thread::sleep_for(600ms); // the menu's fade
    }
};

TEST_F(WindowSequencerRulerTest, SettingThenClearingTheLoopPointLeavesTheRulerAsItWas)
{
    WriteSettings();
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const unsigned long window = studio.Window();
    std::this_thread::sleep_for(2s);
    const Song& song = *project->Songs().front();
    // Bars at the default zoom of a quarter pixel per tick, 40 pixels in.
    const auto barX = [&song](int bar) { return 160 + song.GetBarStartInTicks(bar) / 4 + 40; };
    const Screenshot first = CaptureWindow(window);
    const int top = SequencerHeaderTop(first);
    ASSERT_GE(top, 0);
    const int y = top + 9;
    // The demo song loops from a bar of its own: that loop point goes first,
    // through the same menu.
    if (song.LoopPointBar() >= 0) {
        ASSERT_LT(barX(song.LoopPointBar()), 780);
        ChooseFirstMenuEntry(window, barX(song.LoopPointBar()), y);
    }
    const int bar = song.LoopPointBar() == 2 ? 3 : 2;
    const int x = barX(bar);
    studio.XDoTool("mousemove --window " + std::to_string(window) + " " + std::to_string(x) + " " +
                       std::to_string(y));
    const Screenshot before = CaptureWindow(window);
    before.SavePng(fs::path(OSTRA_BINARY_DIR) / "window-sequencer-ruler.png");
    EXPECT_NE(RulerPixels(before, top), RulerPixels(first, top)) << "the song's own loop point was cleared";

    ChooseFirstMenuEntry(window, x, y);
    const Screenshot looped = CaptureWindow(window);
    looped.SavePng(fs::path(OSTRA_BINARY_DIR) / "window-sequencer-ruler-loop.png");
    EXPECT_NE(RulerPixels(looped, top), RulerPixels(before, top)) << "the loop point's marker shows";

    ChooseFirstMenuEntry(window, x, y);
    const Screenshot cleared = CaptureWindow(window);
    cleared.SavePng(fs::path(OSTRA_BINARY_DIR) / "window-sequencer-ruler-cleared.png");
    EXPECT_EQ(RulerPixels(cleared, top), RulerPixels(before, top));

    // Each change was one step: undoing them all gives back the song's own
    // loop point, and the program closes without a question.
    const int steps = song.LoopPointBar() >= 0 ? 3 : 2;
    for (int i = 0; i < steps; i++)
        studio.XDoTool("key ctrl+z");
    EXPECT_EQ(RulerPixels(CaptureWindow(window), top), RulerPixels(first, top));
    studio.Close();
}

} // namespace
} // namespace ostra::testing
