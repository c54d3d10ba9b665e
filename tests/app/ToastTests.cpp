/*
 * Checks the toast of the root container: its ids, how long it stays, which notices may replace
 * it, how it fades and where it is drawn. Each test shows a notice through the root, moves time by
 * ticking the fake window and then reads the toast's timer and alpha or the recorded drawing. The
 * timer counts down from the duration, and fading in and out take 0.25 seconds each.
 */
#include <gtest/gtest.h>

#include "RootFixture.h"
#include "render/PrimitiveRecorder.h"

namespace ostra::testing {
namespace {

TEST(Toast, IdsStartAt101AndStaleIdsHideNothing)
{
    RootScene s;
    const int first = s.root.ShowToast("one", ToastNone, {});
    EXPECT_EQ(first, 101);
    const int second = s.root.ShowToast("two", ToastNone, {});
    EXPECT_EQ(second, 102);
    // The first id was replaced by the second, so hiding it leaves the full 2.5 seconds. Hiding
    // the current id jumps to the final 0.25 seconds, which lets the toast fade instead of
    // vanishing.
    s.root.HideToast(first);
    EXPECT_FLOAT_EQ(s.root.GetToast().Timer(), 2.5f);
    s.root.HideToast(second);
    EXPECT_FLOAT_EQ(s.root.GetToast().Timer(), 0.25f);
}

struct DurationCase {
    const char* name;
    ToastFlags flags;
    float duration;
    friend void PrintTo(const DurationCase& c, std::ostream* os) { *os << c.name; }
};

class ToastDuration : public ::testing::TestWithParam<DurationCase> {};

TEST_P(ToastDuration, FollowsTheFlagsInOrder)
{
    RootScene s;
    s.root.ShowToast("notice", GetParam().flags, {});
    EXPECT_FLOAT_EQ(s.root.GetToast().Duration(), GetParam().duration);
}

// When several flags are set the first match wins, in the order extra long, long, sticky. So long
// with sticky gives 5 seconds, not 10000.
INSTANTIATE_TEST_SUITE_P(
    Flags, ToastDuration,
    ::testing::Values(DurationCase{"Default", ToastNone, 2.5f}, DurationCase{"Long", ToastLongDuration, 5.0f},
                      DurationCase{"ExtraLong", ToastExtraLongDuration, 7.0f},
                      DurationCase{"Sticky", ToastSticky, 10000.0f},
                      DurationCase{"ExtraLongBeatsLong", ToastExtraLongDuration | ToastLongDuration, 7.0f},
                      DurationCase{"LongBeatsSticky", ToastLongDuration | ToastSticky, 5.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Toast, KeepExistingWithTheSameTextKeepsTheIdAtFullOpacity)
{
    RootScene s;
    const int id = s.root.ShowToast("saved", ToastNone, {});
    // 30 ticks of 0.05 make 1.5 seconds and leave 1.0 on the timer. Asking again with the same
    // text winds it back to 2.5, and the alpha stays at 1 because the toast does not fade in a
    // second time.
    for (int i = 0; i < 30; i++)
        s.window.TickFrame(0.05f);
    EXPECT_EQ(s.root.ShowToast("saved", ToastKeepExisting, {}), id);
    EXPECT_FLOAT_EQ(s.root.GetToast().Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(s.root.GetToast().Timer(), 2.5f);
    EXPECT_EQ(s.root.ShowToast("other", ToastKeepExisting, {}), id + 1);
}

TEST(Toast, ANormalNoticeOverAHighPriorityOneIsRefused)
{
    RootScene s;
    s.root.ShowToast("urgent", ToastHighPriority, {});
    EXPECT_EQ(s.root.ShowToast("chatter", ToastNone, {}), -1);
    EXPECT_EQ(s.root.GetToast().Text(), "urgent");
    // 60 ticks of 0.05 make 3 seconds, more than the 2.5 the notice lasts, so it no longer blocks
    // others.
    for (int i = 0; i < 60; i++)
        s.window.TickFrame(0.05f);
    EXPECT_FALSE(s.root.GetToast().Visible());
    EXPECT_FALSE(s.root.GetToast().HasParent()) << "the root drops a faded toast";
    // The refused call used up no id: the urgent notice had 101, and the next one accepted gets
    // 102.
    EXPECT_EQ(s.root.ShowToast("chatter", ToastNone, {}), 102);
}

TEST(Toast, FadesInAndOutAndStopsTicking)
{
    RootScene s;
    s.root.ShowToast("hello", ToastNone, {});
    // Half of the 0.25 second fade gives an alpha of 0.5.
    s.window.TickFrame(0.125f);
    EXPECT_FLOAT_EQ(s.root.GetToast().Alpha(), 0.5f);
    s.window.TickFrame(1.0f);
    EXPECT_FLOAT_EQ(s.root.GetToast().Alpha(), 1.0f);
    // 0.125 + 1.0 + 1.25 = 2.375 seconds have passed. The 0.125 left of 2.5 is half of the fade
    // out.
    s.window.TickFrame(1.25f);
    EXPECT_FLOAT_EQ(s.root.GetToast().Alpha(), 0.5f);
    // This step runs past the end. The toast must then stop ticking, or an invisible control would
    // go on costing work in each frame.
    s.window.TickFrame(0.5f);
    EXPECT_FALSE(s.root.GetToast().IsTicking());
    EXPECT_EQ(s.root.NumControlsTickEnabled(), 0);
}

TEST(Toast, SitsCentredAboveTheBottomWithOneLinePerNonEmptyPiece)
{
    RootScene s;
    s.HidePanes();
    s.root.ShowToast("first line\n\nsecond", ToastNone, {});
    const Toast& t = s.root.GetToast();
    EXPECT_EQ(t.Lines(), (std::vector<std::string>{"first line", "second"}));
    // Widest line 70 pixels, pads of 8, lines of 16, 32 above the bottom.
    EXPECT_EQ(t.GetRectangle(), Rectangle((1000 - 86) / 2, 800 - 48 - 32, 86, 48));
    // Goes past the fade in, so that the recorded fill has its full colour.
    s.window.TickFrame(0.5f);
    s.window.RenderFrame();
    const auto texts = s.window.Graphics().Of(PrimitiveKind::DrawText);
    ASSERT_EQ(texts.size(), 2u);
    // The second text sits one pad of 8 and one line of 16 below the top. The empty piece between
    // the two leaves no gap.
    EXPECT_FLOAT_EQ(texts[1].rect.y, float(t.Top() + 8 + 16));
    const auto fills = s.window.Graphics().Of(PrimitiveKind::FillClipRegion);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].color.value, Theme::DarkGreyColor1.value);
    // Dialog layers start at 1000 and rise by 100, so layer 2000 puts the toast above the first
    // ten of them.
    EXPECT_EQ(s.window.Graphics().clips.front().layer, 2000);
}

TEST(Toast, AClickRunsTheActionWithoutHidingIt)
{
    RootScene s;
    int clicks = 0;
    s.root.ShowToast("click me", ToastNone, [&] { clicks++; });
    const Rectangle r = s.root.GetToast().WindowRectangle();
    Click(s.window, Point(r.x + 5, r.y + 5));
    EXPECT_EQ(clicks, 1);
    // The timer is untouched: the click runs the action but starts no fade, so an action that
    // should dismiss the toast has to hide it itself.
    EXPECT_FLOAT_EQ(s.root.GetToast().Timer(), 2.5f);
}

TEST(Toast, ShakeSwingsAroundTheBasePosition)
{
    // The swing starts from zero, so a shake begins without a jump. At t = 0.05 the angle is (2 +
    // 20) * 0.05 = 1.1, and the damping of exp(-0.25) leaves about 69 of the amplitude of 100.
    EXPECT_FLOAT_EQ(Toast::Spring(0.0f, 100.0f, 5.0f, 20.0f, 40.0f), 0.0f);
    const float t = 0.05f;
    EXPECT_FLOAT_EQ(Toast::Spring(t, 100.0f, 5.0f, 20.0f, 40.0f),
                    std::sin((40.0f * t + 20.0f) * t) * std::exp(-5.0f * t) * 100.0f);
}

} // namespace
} // namespace ostra::testing
