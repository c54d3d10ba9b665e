/*
 * Lets a test drive controls without a display: it sets the size, clock and held input as plain
 * fields, sends events through input, and then inspects what was drawn or logged. FakeWindowParts
 * owns the rendering pieces and ties them into the context that ControlWindow is built on.
 * TickFrame() advances time and input, while the render methods draw into the recorder, whose
 * earlier content is dropped at the start of a frame.
 */
#pragma once
// A window for headless control tests: the toolkit's window state over a
// settable size, clock, held buttons and cursor, the real input routing, a
// recording renderer, fixed-width fonts and an application stub that logs.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "controls/window/ControlWindow.h"
#include "controls/window/ToolkitApplication.h"
#include "controls/window/TopContainer.h"
#include "controls/window/WindowInput.h"
#include "render/DpiScaling.h"
#include "render/Theme.h"
#include "support/FakeFonts.h"
#include "support/RecordingGraphics.h"

namespace ostra::testing {

class FakeApplication : public ToolkitApplication {
public:
    // Only the number of options is kept, so a test can tell that a menu opened and how long it
    // was, but not its texts.
    void ShowContextMenuAsync(std::vector<ContextMenuOption> options, ContextMenuFlags, Color) override
    {
        menusShown.push_back(options.size());
    }
    int DisplayNotification(const std::string& msg, ToastFlags, std::function<void()>) override
    {
        notifications.push_back(msg);
        // The size after the push serves as the identifier: the first notification gets 1, the
        // second 2. Hiding one removes nothing from the list, so the numbers do not repeat unless
        // a test clears it.
        return int(notifications.size());
    }
    void HideNotification(int) override {}
    float AverageTickRateMs() const override { return averageTickRateMs; }
    void SetToolbarTooltip(const std::string& text) override { tooltip = text; }
    void KeyDown(KeyEventArgs& e) override { keys.push_back("app down " + std::to_string(int(e.Key()))); }
    void KeyUp(KeyEventArgs& e) override { keys.push_back("app up " + std::to_string(int(e.Key()))); }

    float averageTickRateMs = 16.0f;
    std::string tooltip;
    std::vector<size_t> menusShown;
    std::vector<std::string> notifications;
    std::vector<std::string> keys;
};

// Built before the window base, which keeps a reference to the context.
struct FakeWindowParts {
    // The context stores addresses of sibling members, so a copy of this struct would still point
    // into the original. The scaling is declared first because the theme and the graphics are
    // constructed from it.
    explicit FakeWindowParts(float scale) : dpi(scale, scale), theme(dpi), graphics(dpi)
    {
        parts.Graphics = &graphics;
        parts.Fonts = &fonts.fonts;
        parts.Dpi = &dpi;
        parts.Theme = &theme;
    }

    DpiScaling dpi;
    Theme theme;
    FakeFonts fonts;
    RecordingGraphics graphics;
    ControlContext parts;
};

// Bases are constructed in the order listed here, whatever the initializer list says, so
// FakeWindowParts has to stay in front.
class FakeWindow : private FakeWindowParts, public ControlWindow {
public:
    explicit FakeWindow(float scale = 1.0f, Point size = Point(1000, 800))
        : FakeWindowParts(scale), ControlWindow(parts), input(*this), size(size)
    {
        // Done in the body because app is a member and does not exist yet while the ControlWindow
        // base is being constructed.
        SetApp(&app);
    }

    Point Size() const override { return size; }
    // With the default origin of (100, 50), screen point (130, 90) becomes window point (30, 40);
    // WindowToScreen() adds the same offset back.
    Point ScreenToWindow(Point p) const override { return p - screenOrigin; }
    Point WindowToScreen(Point p) const override { return p + screenOrigin; }
    Point PlatformCursorPosition() const override { return lastCursorPos; }
    void ApplyCursor(CursorHandle cursor) override { appliedCursors.push_back(cursor); }
    double Now() const override { return now; }
    double DoubleClickTime() const override { return doubleClickTime; }
    int HeldButtons() const override { return heldButtons; }
    bool IsKeyHeld(Keys key) const override { return heldKeys.count(key) != 0; }
    bool IsQuitting() const override { return quitting; }

    const ControlContext& Ctx() const { return parts; }
    RecordingGraphics& Graphics() { return graphics; }
    const DpiScaling& Dpi() const { return dpi; }

    // Draws the root into the recorder as one frame.
    void RenderFrame()
    {
        graphics.BeginFrame(size.x, size.y);
        if (Root())
            Root()->Render(graphics);
        graphics.EndFrame();
    }
    // Draws one control alone into the recorder as one frame; what it drew.
    std::vector<DrawnPrimitive> RenderControlFrame(Control& control)
    {
        // Starting the frame clears the recorder, so the returned copy holds this control's
        // primitives and none from an earlier frame.
        graphics.BeginFrame(size.x, size.y);
        control.Render(graphics);
        graphics.EndFrame();
        return graphics.primitives;
    }
    void TickFrame(float dt)
    {
        // The clock moves first, so the input pass and the controls' tick both see the new time.
        now += dt;
        input.OnIteration();
        if (Root())
            Root()->TickWithChildren(dt);
    }

    WindowInput input;
    FakeApplication app;
    Point size;
    Point screenOrigin{100, 50};
    double now = 10.0;
    double doubleClickTime = 0.5;
    // One bit per button number: left (0) and middle (2) held together give 1 | 4 = 5.
    int heldButtons = 0;
    std::set<Keys> heldKeys;
    bool quitting = false;
    std::vector<CursorHandle> appliedCursors;
};

} // namespace ostra::testing
