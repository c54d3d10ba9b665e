/*
 * Steps dialog transitions by hand with chosen time spans and checks visibility, parentage and the
 * layer effects recorded by the fake graphics. The cross dissolve is tested for showing and for
 * removing a dialog, the show transition in reverse. The last test leaves transitions out and sets
 * the layer properties on the dialog itself, to see that rendering passes them on.
 */
#include <gtest/gtest.h>

#include "controls/dialogs/Dialog.h"
#include "controls/transitions/CrossDissolveTransition.h"
#include "controls/transitions/ShowTransition.h"
#include "support/FakeWindow.h"
#include "support/TestRoot.h"

namespace ostra::testing {
namespace {

// Renders the transition alone in a frame of its own. A negative value from EffectOf means that no
// alpha was recorded for the layer, which counts as fully opaque.
float LayerAlphaAfterRender(FakeWindow& w, ControlTransition& t, int layer)
{
    w.Graphics().BeginFrame(100, 100);
    t.Render(w.Graphics());
    w.Graphics().EndFrame();
    const float a = w.Graphics().EffectOf(LayerEffect::Alpha, layer);
    return a < 0.0f ? 1.0f : a;
}

TEST(CrossDissolve, APushedDialogStaysHiddenForTheFirstHalfAndTheLayerDipsToNothing)
{
    FakeWindow window;
    TestRoot root(window);
    Dialog dialog(window, DialogNone);
    root.AddControl(&dialog);
    dialog.SetVisible(true);
    // The constructor already hides the dialog, before Start is called.
    CrossDissolveTransition t(root, &dialog, 1000, false);
    EXPECT_FALSE(dialog.Visible());
    t.Start();
    EXPECT_FLOAT_EQ(LayerAlphaAfterRender(window, t, 1000), 1.0f);
    EXPECT_FALSE(t.Tick(0.1f));
    EXPECT_FALSE(dialog.Visible());
    // The whole run takes 0.25 s. Here 0.1 + 0.025 reaches the middle, where the layer is fully
    // transparent and the dialog can appear without a visible jump.
    EXPECT_FALSE(t.Tick(0.025f));  // crosses 0.5 at 0.125 s
    EXPECT_TRUE(dialog.Visible());
    EXPECT_NEAR(LayerAlphaAfterRender(window, t, 1000), 0.0f, 1e-6f);
    EXPECT_TRUE(t.Tick(0.125f));
    EXPECT_FLOAT_EQ(LayerAlphaAfterRender(window, t, 1000), 1.0f);
}

TEST(CrossDissolve, APoppedDialogIsRemovedAtTheSwitch)
{
    FakeWindow window;
    TestRoot root(window);
    Dialog dialog(window, DialogNone);
    root.AddControl(&dialog);
    CrossDissolveTransition t(root, &dialog, 1100, true);
    EXPECT_TRUE(dialog.Visible());
    t.Start();
    // Past the switch at 0.125 s but short of the end, so removal does not wait for the transition
    // to finish.
    t.Tick(0.2f);
    EXPECT_FALSE(dialog.Visible());
    EXPECT_FALSE(dialog.HasParent());
}

TEST(ShowTransition, AReverseTransitionRemovesAndResetsTheControl)
{
    FakeWindow window;
    TestRoot root(window);
    Dialog dialog(window, DialogNone);
    root.AddControl(&dialog);
    ShowTransition t(root, &dialog,
                     ShowTransitionCastShadow | ShowTransitionBlurBackground | ShowTransitionFade |
                         ShowTransitionReverse | ShowTransitionRemoveWhenDone,
                     6.0f);
    std::vector<float> amounts;
    t.Ticking.Subscribe([&](Container*, float a) { amounts.push_back(a); });
    t.Start();
    // At speed 6, a twelfth of a second is half the run, and in reverse the amount falls from 1 to
    // 0.5. The next tick overshoots by far, yet the reported amount stops at exactly 0.
    EXPECT_FALSE(t.Tick(1.0f / 12.0f));
    EXPECT_FLOAT_EQ(dialog.LayerShadow(), 0.25f);
    EXPECT_TRUE(t.Tick(1.0f));
    EXPECT_EQ(amounts, (std::vector<float>{0.5f, 0.0f}));
    EXPECT_FALSE(dialog.HasParent());
    EXPECT_FALSE(dialog.Visible());
    // Shadow and alpha return to their defaults, so that the dialog carries no trace of the
    // transition when it is shown again.
    EXPECT_EQ(dialog.LayerShadow(), 0.0f);
    EXPECT_EQ(dialog.ClipRegionAlpha(), 1.0f);
}

TEST(ClippedRender, ADialogDrawsInItsOwnLayerWithShadowAndBlur)
{
    FakeWindow window;
    TestRoot root(window);
    Dialog dialog(window, DialogNone);
    dialog.Move(100, 50, 200, 100);
    root.AddControl(&dialog);
    dialog.SetVisible(true);
    dialog.SetClipLayer(1000);
    dialog.SetLayerShadow(0.5f);
    dialog.SetLayerBlur(1.0f);
    dialog.SetClipRegionAlpha(0.5f);
    window.RenderFrame();
    const RecordingGraphics& g = window.Graphics();
    // One push and its matching pop; the second entry has push set to false.
    ASSERT_EQ(g.clips.size(), 2u);
    EXPECT_EQ(g.clips[0].layer, 1000);
    EXPECT_FLOAT_EQ(g.clips[0].alpha, 0.5f);
    EXPECT_FLOAT_EQ(g.clips[0].rect.x, 100.0f);
    EXPECT_FLOAT_EQ(g.clips[0].rect.width, 200.0f);
    EXPECT_FALSE(g.clips[1].push);
    EXPECT_FLOAT_EQ(g.EffectOf(LayerEffect::Shadow, 1000), 0.5f);
    EXPECT_FLOAT_EQ(g.EffectOf(LayerEffect::Blur, 1000), 1.0f);
}

} // namespace
} // namespace ostra::testing
