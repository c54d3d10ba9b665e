#pragma once
// Where the main window sends its raw pointer, wheel, key and character
// input (GLFW's codes and coordinates), and the once-per-iteration call that
// settles input held back over time. The control toolkit routes it.
namespace ostra {

class WindowInputSink {
public:
    virtual ~WindowInputSink() = default;

    virtual void OnMouseButton(int button, int action, int mods) = 0;
    virtual void OnCursorPos(double x, double y) = 0;
    virtual void OnCursorEnter(bool entered) = 0;
    virtual void OnScroll(double x, double y) = 0;
    virtual void OnKey(int key, int scancode, int action, int mods) = 0;
    virtual void OnChar(unsigned codepoint) = 0;
    // After the event poll of every main-loop iteration.
    virtual void OnIteration() = 0;
};

} // namespace ostra
