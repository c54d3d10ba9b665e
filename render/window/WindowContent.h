#pragma once
// What the main window drives of its root control: ticking, drawing, the
// dialog stack and the window size.
namespace ostra {

class GraphicsBase;

class WindowContent {
public:
    virtual ~WindowContent() = default;

    virtual void TickWithChildren(float dt) { (void)dt; }
    // Draws the control tree inside the window's frame.
    virtual void Render(GraphicsBase& graphics) { (void)graphics; }
    // While a dialog is open the window refuses to close.
    virtual bool IsDialogActive() const { return false; }
    virtual void Resize(int width, int height)
    {
        (void)width;
        (void)height;
    }
};

} // namespace ostra
