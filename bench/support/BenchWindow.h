#pragma once
// A control window without a screen for the toolkit benchmarks: a fixed
// 1920 x 1080 client area, no cursor, no clock, no held buttons.
#include "controls/window/ControlWindow.h"

namespace ostra::bench {

class BenchWindow : public ControlWindow {
public:
    explicit BenchWindow(const ControlContext& ctx) : ControlWindow(ctx) {}
    Point Size() const override { return Point(1920, 1080); }
    Point ScreenToWindow(Point p) const override { return p; }
    Point WindowToScreen(Point p) const override { return p; }
    Point PlatformCursorPosition() const override { return lastCursorPos; }
    void ApplyCursor(CursorHandle) override {}
    double Now() const override { return 0.0; }
    double DoubleClickTime() const override { return 0.5; }
    int HeldButtons() const override { return 0; }
    bool IsQuitting() const override { return false; }
};

} // namespace ostra::bench
