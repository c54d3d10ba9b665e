#pragma once
// The window's input routing: which control receives each raw pointer,
// wheel, key and character event and in what form (capture, hit test,
// context-menu dismissal, double clicks, held-back right presses, wheel
// scaling, hover, cursor, keyboard-focus editor, key routing).
#include "render/types/Point.h"
#include "render/window/WindowInputSink.h"

namespace ostra {

class Control;
class ControlWindow;

class WindowInput : public WindowInputSink {
public:
    static constexpr int kDoubleClickDistance = 4;
    static constexpr double kDelayedPressTime = 0.25;
    static constexpr int kDelayedPressTolerance = 2;

    explicit WindowInput(ControlWindow& window) : window(window) {}

    // GLFW's codes: buttons 0 left, 1 right, 2 middle; actions 0 release,
    // 1 press, 2 repeat.
    void OnMouseButton(int button, int action, int mods) override;
    void OnCursorPos(double x, double y) override;
    void OnCursorEnter(bool entered) override;
    void OnScroll(double x, double y) override;
    void OnKey(int key, int scancode, int action, int mods) override;
    void OnChar(unsigned codepoint) override;
    void OnIteration() override;

    // The target of a pointer event at a window point and the point in its
    // coordinates: the captured control, else the hit test (nothing while a
    // dialog transition runs).
    Control* GetCapturedControlAtCoord(Point p, Point& local) const;
    void ConditionalEmitDelayedRightClick(bool overdueOnly, bool clear, Control* control);

private:
    Control* ControlAt(Point p, Point& local) const;
    Control* ClaimantInTopDialog() const;
    void Press(int button);
    void Release(int button);
    bool IsClickSameLocation(int button, double now) const;

    ControlWindow& window;
    int lastClickButton = -1;
    double lastClickTime = 0.0;
    Point lastClickPos;
};

} // namespace ostra
