/*
 * Checks how progress reported by a task reaches the bar and how the dialog ends. A worker thread
 * calls SetProgress, ShouldAbort and MarkTaskDone, while the test thread ticks frames by hand and
 * reads the label, bar and result. Because frames advance only on request, the number between
 * completion and the result can be counted exactly. The bar is also tested alone, without a
 * dialog.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "DialogStackRoot.h"
#include "controls/ScrollContainer.h"
#include "controls/dialogs/ProgressBar.h"
#include "controls/dialogs/ProgressDialog.h"
#include "controls/widgets/Label.h"
#include "support/FakeWindow.h"
#include "support/InputHelpers.h"

namespace ostra::testing {
namespace {

struct BarCase {
    const char* name;
    float from;
    float to;
    bool immediate;
    // Progress() must equal this after clamping; VisibleProgress() equals it at once only if
    // immediate is set, and is still below it otherwise.
    float shown;
    friend void PrintTo(const BarCase& c, std::ostream* os) { *os << c.name; }
};

class ProgressBarSet : public ::testing::TestWithParam<BarCase> {};

TEST_P(ProgressBarSet, ClampsAndShowsLowerOrFullValuesAtOnce)
{
    FakeWindow window;
    TestRoot root(window);
    ProgressBar bar(window.Ctx());
    bar.Resize(200, bar.Height());
    root.AddControl(&bar);
    bar.SetProgress(GetParam().from);
    // About 3.3 seconds of frames let the bar ease up to the from value before the value under
    // test is set.
    for (int i = 0; i < 200; i++)
        bar.Tick(1.0f / 60.0f);
    bar.SetProgress(GetParam().to);
    if (GetParam().immediate)
        EXPECT_FLOAT_EQ(bar.VisibleProgress(), GetParam().shown);
    else
        EXPECT_LT(bar.VisibleProgress(), GetParam().shown);
    EXPECT_FLOAT_EQ(bar.Progress(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProgressBarSet,
                         ::testing::Values(BarCase{"Rising", 0.2f, 0.8f, false, 0.8f},
                                           BarCase{"Lower", 0.8f, 0.5f, true, 0.5f},
                                           BarCase{"Full", 0.2f, 1.0f, true, 1.0f},
                                           BarCase{"Negative", 0.5f, -0.5f, true, 0.0f},
                                           BarCase{"AboveOne", 0.2f, 3.0f, true, 1.0f}));

TEST(ProgressBar, EasesTowardsTheTargetInWholePixels)
{
    FakeWindow window;
    TestRoot root(window);
    ProgressBar bar(window.Ctx());
    bar.Resize(200, bar.Height());
    root.AddControl(&bar);
    bar.SetProgress(0.8f);
    float last = 0.0f;
    for (int i = 0; i < 10; i++) {
        bar.Tick(1.0f / 60.0f);
        const float px = bar.VisibleProgress() * 200.0f;
        // The bar is 200 pixels wide, so the shown share times 200 must be whole for the fill to
        // end on a pixel edge.
        EXPECT_FLOAT_EQ(px, std::round(px));
        EXPECT_GE(bar.VisibleProgress(), last);
        last = bar.VisibleProgress();
    }
    EXPECT_GT(last, 0.5f);
    EXPECT_LT(last, 0.8f);
}

// Members are built in declaration order, wherever the constructor stands, so window must stay
// above the root and dialog that take it.
struct ProgressScene {
    ProgressScene() : root(window), dialog(window, "Exporting", "Preparing") {}
    void Tick() { window.TickFrame(1.0f / 60.0f); }
    FakeWindow window;
    DialogStackRoot root;
    ProgressDialog dialog;
};

TEST(ProgressDialog, OnlyCancelAndSizedToItsRows)
{
    ProgressScene s;
    s.dialog.ShowDialogAsync();
    EXPECT_EQ(s.dialog.AcceptButton(), nullptr);
    ASSERT_NE(s.dialog.CancelButton(), nullptr);
    EXPECT_EQ(s.dialog.Width(), 300);
    // Its page: the step text, one margin, the bar, and the page's closing pixel.
    EXPECT_EQ(s.dialog.Bar()->Top(), s.dialog.StepLabel()->Bottom() + s.window.Ctx().Theme->MarginMedium);
    EXPECT_EQ(s.dialog.Height(),
              s.dialog.PropertyContainer().Top() + s.dialog.Bar()->Bottom() + 1 + s.dialog.BottomButtonsHeight());
}

TEST(ProgressDialog, AWorkerOfTenThousandStepsEndsWithOkExactlyTwoTicksAfterDone)
{
    ProgressScene s;
    DialogResult got = DialogResult::None;
    s.dialog.ShowDialogAsync([&](DialogResult r) { got = r; });
    std::atomic<bool> reported{false};
    std::atomic<bool> finish{false};
    {
        // The UI ticks while the steps arrive; done comes only once the test
        // stops ticking, so the two ticks after it are counted exactly.
        std::jthread worker([&] {
            for (int i = 0; i < 10000; i++)
                s.dialog.SetProgress("step " + std::to_string(i), float(i) / 10000.0f);
            reported = true;
            while (!finish)
                std::this_thread::yield();
            s.dialog.MarkTaskDone();
        });
        while (!reported)
            s.Tick();
        // The loop may end without a tick after the last report, so one more delivers step 9999
        // and its value of 0.9999.
        s.Tick();
        EXPECT_EQ(s.dialog.StepLabel()->Text(), "step 9999");
        EXPECT_GT(s.dialog.Bar()->Progress(), 0.98f);
        // The worker spins until this is set, and the jthread joins at the closing brace. An
        // ASSERT above this line that returned early would therefore hang in that join.
        finish = true;
    }
    EXPECT_EQ(got, DialogResult::None);
    // The first tick after completion fills the bar, and the second delivers OK.
    s.Tick();
    EXPECT_FLOAT_EQ(s.dialog.Bar()->VisibleProgress(), 1.0f);
    EXPECT_EQ(s.dialog.StepLabel()->Text(), "step 9999");
    EXPECT_EQ(got, DialogResult::None);
    s.Tick();
    EXPECT_EQ(got, DialogResult::OK);
}

TEST(ProgressDialog, EscapeMakesTheWorkerAbortAndACancelStaysCancel)
{
    ProgressScene s;
    DialogResult got = DialogResult::None;
    s.dialog.ShowDialogAsync([&](DialogResult r) { got = r; });
    std::atomic<bool> sawAbort{false};
    std::atomic<bool> started{false};
    std::jthread worker([&] {
        started = true;
        while (!s.dialog.ShouldAbort())
            s.dialog.SetProgress(0.5f);
        sawAbort = true;
        s.dialog.MarkTaskDone();
    });
    // Escape is sent only once the worker runs, so the abort reaches a task in progress.
    while (!started)
        std::this_thread::yield();
    TypeKey(s.window, Keys::Escape);
    worker.join();
    EXPECT_TRUE(sawAbort);
    // One tick more than the two a finished task needs, so a late change to OK would show up here.
    s.Tick();
    s.Tick();
    s.Tick();
    EXPECT_EQ(got, DialogResult::Cancel);
}

TEST(ProgressDialog, ClosesItselfNotTheDialogAboveIt)
{
    ProgressScene s;
    DialogResult got = DialogResult::None;
    s.dialog.ShowDialogAsync([&](DialogResult r) { got = r; });
    WindowDialog above(s.window, "Above", DialogCanCancel | DialogNoTransition);
    above.SetInitialSize(100);
    above.InitControls();
    above.ShowDialogAsync();
    s.dialog.MarkTaskDone();
    // Ticked directly, not through the window, so only the lower dialog advances and closes while
    // above stays on top.
    for (int i = 0; i < 2; i++)
        s.dialog.Tick(1.0f / 60.0f);
    EXPECT_EQ(got, DialogResult::OK);
    EXPECT_EQ(s.root.TopDialog(), &above);
    EXPECT_TRUE(s.root.IsOnDialogStack(&above));
}

} // namespace
} // namespace ostra::testing
