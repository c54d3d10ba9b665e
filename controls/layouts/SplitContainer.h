#pragma once
// Two panes, left and right (vertical) or top and bottom, split by a
// draggable band; the first child is the first pane, the second the second.
#include "controls/Container.h"

namespace ostra {

class SplitContainer : public Container {
public:
    SplitContainer(const ControlContext& ctx, bool vertical, int size, int position, int firstMinimum,
                   int secondMinimum, bool secondControlFixedSize);

    int Position() const { return position; }
    void SetPosition(int value);
    void ClampPosition();
    void ResizeControls();
    bool IsResizing() const { return resizing; }
    int HandleSize() const { return handleSize; }
    void GetCursor(Point windowPos, CursorHandle& cursor) override;
    void OnRender(GraphicsBase& g) override;

    int minDistance1 = 100;
    int minDistance2 = 100;
    bool vertical;
    bool secondControlFixedSize;

protected:
    void OnControlAdded(Control*) override { ResizeControls(); }
    void OnControlRemoved(Control*) override { ResizeControls(); }
    void OnPointerDown(PointerEventArgs& e) override;
    void OnPointerMove(PointerEventArgs& e) override;
    void OnPointerUp(PointerEventArgs& e) override;
    void OnResize(ResizeEventArgs& e) override;

private:
    int AlongSplit(Point p) const { return vertical ? p.x : p.y; }
    bool InGrabZone(Point p) const;

    bool resizing = false;
    int handleSize;
    Point previousSize;
    int position = 100;
};

} // namespace ostra
