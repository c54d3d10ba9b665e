// Toasts and context menus as every control asks for them.
#include <gtest/gtest.h>

#include "ControllerFixture.h"

namespace ostra::testing {
namespace {

// The limit is 60 characters: a text of 60 keeps the short duration and one of 61 gains the long
// flag. The 10-character case shows that a flag passed by the caller survives on a short text.
TEST_F(ControllerTest, LongMessagesStayLongerAndRefusedToastsGiveNoId)
{
    Start();
    const struct {
        size_t length;
        ToastFlags flags;
        bool longDuration;
    } cases[] = {{60, ToastNone, false}, {61, ToastNone, true}, {10, ToastLongDuration, true}};
    for (const auto& c : cases) {
        const int id = app->DisplayNotification(std::string(c.length, 'x'), c.flags);
        EXPECT_GT(id, 0);
        EXPECT_EQ(bool(scene.root.GetToast().Flags() & ToastLongDuration), c.longDuration) << c.length;
    }

    const int priority = app->DisplayNotification("Important", ToastHighPriority);
    // A refused notice returns -1 and leaves the shown text alone, so a caller can tell it from a
    // real id.
    EXPECT_EQ(app->DisplayNotification("Beeps", ToastBeep), -1) << "a high-priority notice is showing";
    EXPECT_EQ(scene.root.GetToast().Text(), "Important");

    const float remaining = scene.root.GetToast().Timer();
    // This id is one below the shown toast's, so it counts as stale. Hiding by the current id cuts
    // the timer to the last 0.25 seconds and lets the toast fade.
    app->HideNotification(priority - 1);
    EXPECT_EQ(scene.root.GetToast().Timer(), remaining) << "an older id leaves the shown toast alone";
    app->HideNotification(priority);
    EXPECT_LE(scene.root.GetToast().Timer(), 0.25f);
}

TEST_F(ControllerTest, AnEmptyMenuChangesNothingAndAMenuEndsTheCapture)
{
    Start();
    Control target(scene.window.Ctx());
    scene.root.AddControl(&target);
    scene.window.lastButtonPress = 0;
    scene.window.CapturePointer(&target);

    app->ShowContextMenuAsync({});
    EXPECT_EQ(scene.window.CaptureControl(), &target) << "an empty menu does not end a drag";
    EXPECT_EQ(scene.root.ContextMenu(), nullptr);

    bool chosen = false;
    app->ShowContextMenuAsync({ContextMenuOption("Save", "Save", [&] { chosen = true; })});
    EXPECT_EQ(scene.window.CaptureControl(), nullptr);
    ASSERT_NE(scene.root.ContextMenu(), nullptr);
    EXPECT_FALSE(chosen);
    // The target is a local that dies before the fixture's scene, so it has to leave the root here
    // or the root would keep a dangling child.
    scene.root.RemoveControl(&target);
}

} // namespace
} // namespace ostra::testing
