#pragma once
// The toolkit's view of the program's main window: the input state and
// routing over the GLFW window, fed by the window's raw input callbacks.
#include "controls/window/ControlWindow.h"
#include "controls/window/WindowInput.h"

namespace ostra {

class OstraStudioWindow;

class StudioControlWindow : public ControlWindow {
public:
    // Registers itself as the window's input sink.
    explicit StudioControlWindow(OstraStudioWindow& window);
    // Controls are built with the given context (which must outlive this).
    StudioControlWindow(OstraStudioWindow& window, const ControlContext& context);
    ~StudioControlWindow() override;

    Point Size() const override;
    Point ScreenToWindow(Point p) const override;
    Point WindowToScreen(Point p) const override;
    Point PlatformCursorPosition() const override;
    void ApplyCursor(CursorHandle cursor) override;
    double Now() const override;
    double DoubleClickTime() const override;
    int HeldButtons() const override;
    bool IsKeyHeld(Keys key) const override;
    bool IsQuitting() const override;
    void MarkDirty() override;

    WindowInput& Input() { return input; }
    OstraStudioWindow& Window() const { return *studioWindow; }

private:
    OstraStudioWindow* studioWindow;
    WindowInput input;
};

} // namespace ostra
