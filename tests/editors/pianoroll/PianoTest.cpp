#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>

#include "app/ControllerFixture.h"
#include "app/panes/PaneFactories.h"
#include "app/root/OstraContainerBase.h"
#include "editors/pianoroll/Piano.h"
#include "editors/pianoroll/PianoRollRegistration.h"
#include "model/project/Project.h"
#include "model/song/ChannelType.h"
#include "model/song/InstrumentChannel.h"
#include "model/song/Song.h"
#include "support/FakeWindow.h"
#include "support/InputHelpers.h"
#include "support/TestRoot.h"

namespace ostra::testing {
namespace {

struct StripScene {
    explicit StripScene(int32_t width, float scale = 1.0f) : window(scale, Point(4000, 400)), root(window)
    {
        piano = root.AddOwnedControl(std::make_unique<Piano>(window.Ctx()));
        piano->Move(0, 100, width, 80);
    }
    FakeWindow window;
    TestRoot root;
    Piano* piano = nullptr;
};

TEST(PianoTest, KeySizesAtScaleOneAndTheCentredNarrowKeyboard)
{
    StripScene scene(1000);
    Piano& piano = *scene.piano;
    EXPECT_EQ(piano.WhiteKeySizeX(), 45);
    EXPECT_EQ(piano.BlackKeySizeX(), 36);
    EXPECT_EQ(piano.OctaveSizeX(), 315);
    EXPECT_EQ(piano.VirtualSizeX(), 2835);
    // The scroll is clamped to the keyboard.
    piano.SetScrollX(5000);
    EXPECT_EQ(piano.ScrollX(), 2835 - 1000);
    piano.SetScrollX(-50);
    EXPECT_EQ(piano.ScrollX(), 0);
    // Wider than the keyboard: centred, whatever is asked.
    piano.Move(0, 100, 3000, 80);
    piano.SetScrollX(300);
    EXPECT_EQ(piano.ScrollX(), -(3000 - 2835) / 2);
    EXPECT_EQ(piano.GetKeyRectangle(12).x, 82);
}

TEST(PianoTest, KeyRectanglesAndWhatAPointPlays)
{
    StripScene scene(2835);
    Piano& piano = *scene.piano;
    // C sharp hangs centred on the C-D boundary over the upper half.
    EXPECT_EQ(piano.GetKeyRectangle(0, 1).x, 45 - 18);
    EXPECT_EQ(piano.GetKeyRectangle(0, 1).height, 40);
    EXPECT_EQ(piano.GetKeyRectangle(4, 5).x, 4 * 315 + 3 * 45);
    struct Case {
        Point p;
        int32_t note;
    };
    const Case cases[] = {
        {{4 * 315 + 45, 10}, 61},  // on C sharp 4, over the C-D boundary
        {{4 * 315 + 45, 60}, 62},  // the lower half of the same column: D
        {{4 * 315 + 10, 10}, 60},  // left of the black key: C
        {{4 * 315 + 10, -30}, 60}, // above the control counts as its top row
        {{8 * 315 + 314, 70}, 119},
        {{9 * 315 + 1, 70}, -1}, // right of the last octave
        {{-1, 70}, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(piano.GetPianoNote(c.p), c.note) << c.p.x << "," << c.p.y;
}

TEST(PianoTest, TheGapsBetweenBlackKeyGroupsPanAndTheLastOctaveHasOne)
{
    StripScene scene(1000);
    Piano& piano = *scene.piano;
    const Rectangle ef = piano.GetPanRectangle(2, 0);
    EXPECT_EQ(ef.x, piano.GetKeyRectangle(2, 3).Right());
    EXPECT_EQ(ef.Right(), piano.GetKeyRectangle(2, 6).x);
    EXPECT_EQ(ef.height, 40);
    const Rectangle bc = piano.GetPanRectangle(2, 1);
    EXPECT_EQ(bc.x, piano.GetKeyRectangle(2, 10).Right());
    EXPECT_EQ(bc.Right(), piano.GetKeyRectangle(3, 1).x);
    EXPECT_GT(piano.GetPanRectangle(8, 0).width, 0);
    EXPECT_EQ(piano.GetPanRectangle(8, 1).width, 0);

    // A press in a gap drags the keyboard sideways and plays nothing.
    piano.SetScrollX(600);
    const Rectangle gap = piano.GetPanRectangle(2, 1);
    const Point press(gap.x + gap.width / 2, 100 + 10);
    Press(scene.window, press);
    MoveTo(scene.window, Point(press.x - 120, press.y));
    Release(scene.window);
    EXPECT_EQ(piano.ScrollX(), 720);
    EXPECT_EQ(piano.NumValidTouches(), 0);
}

TEST(PianoTest, DraggingAlongTheKeysHoldsOneAtATime)
{
    StripScene scene(2835);
    Piano& piano = *scene.piano;
    Press(scene.window, Point(4 * 315 + 10, 160));
    EXPECT_EQ(piano.TouchNote(0), 60);
    MoveTo(scene.window, Point(4 * 315 + 20, 160)); // same key: no retrigger
    EXPECT_EQ(piano.TouchNote(0), 60);
    MoveTo(scene.window, Point(4 * 315 + 60, 160));
    EXPECT_EQ(piano.TouchNote(0), 62);
    EXPECT_EQ(piano.NumValidTouches(), 1);
    // A second touch point does not start a key that is already held.
    piano.ProcessPianoTouch(Point(4 * 315 + 60, 60), 1, Piano::TouchEventMode::Press);
    EXPECT_EQ(piano.TouchNote(1), -1);
    Release(scene.window);
    EXPECT_EQ(piano.NumValidTouches(), 0);
}

// The real controller with the keyboard in its root: a held key sounds on
// the selected channel's instrument and is drawn darkened.
struct PianoRegistration {
    PianoRegistration() { RegisterPianoRollEditors(); }
    ~PianoRegistration()
    {
        Panes().piano = {};
        Panes().pianoRoll = {};
    }
};

class PianoPlayTest : public PianoRegistration, public ControllerTest {};

TEST_F(PianoPlayTest, AHeldKeyIsPlayingAndDarkened)
{
    Start();
    Song* song = app->Project()->Songs().front().get();
    Instrument* instrument = app->Project()->CreateInstrument("Lead");
    Channel* channel = song->CreateChannel(ChannelType::Instrument, "Lead", instrument);
    app->Sequencer().SetSelectedChannel(channel, nullptr);
    auto* piano = dynamic_cast<Piano*>(&app->Root()->Piano());
    ASSERT_NE(piano, nullptr);
    piano->Move(0, 0, 2835, 80);

    piano->ProcessPianoTouch(piano->GetKeyRectangle(64).Center(), 0, Piano::TouchEventMode::Press);
    std::array<int32_t, 12> notes{};
    ASSERT_EQ(app->GetPlayingNotes(notes), 1);
    EXPECT_EQ(notes[0], 64);

    RecordingGraphics& graphics = scene.window.Graphics();
    graphics.BeginFrame(4000, 400);
    piano->RenderPiano(graphics, nullptr);
    graphics.EndFrame();
    const Rectangle key = piano->GetKeyRectangle(64);
    const auto fills = graphics.Of(PrimitiveKind::FillRectangle);
    EXPECT_TRUE(std::any_of(fills.begin(), fills.end(), [&](const DrawnPrimitive& p) {
        return p.color == Color(0, 0, 0, 0x5C) && p.rect.width == float(key.width);
    }));

    piano->ProcessPianoTouch(Point(), 0, Piano::TouchEventMode::Release);
    EXPECT_EQ(app->GetPlayingNotes(notes), 0);
}

} // namespace
} // namespace ostra::testing
