/*
 * Works from the visible size, the virtual size and the bar offsets, which together give the track
 * length, the need for a bar and the furthest offset. The offset itself is kept by the base class,
 * so changes should go through the SetScrollX and SetScrollY overrides, which snap and clamp it.
 * Child notifications and the container's own pointer handlers share the private capture, pan and
 * fling fields. These carry a gesture from press to release and on into Tick.
 */
#pragma once
// A container showing a virtual area larger than itself: overlay scroll bars
// that widen near the pointer, thumb drags and paging, wheel scrolling,
// middle-button panning, flings and edge scrolling for drags.
#include "controls/PanelContainer.h"
#include "render/GraphicsLayer.h"

namespace ostra {

class ScrollContainer : public PanelContainer {
public:
    explicit ScrollContainer(const ControlContext& ctx);

    int VirtualSizeX() const { return virtualSizeX; }
    int VirtualSizeY() const { return virtualSizeY; }
    void SetVirtualSizeX(int value);
    void SetVirtualSizeY(int value);
    void SetupHorizontalScrollbar(int offsetLeft, int offsetRight);
    void SetupVerticalScrollbar(int offsetTop, int offsetBottom);
    int HorizontalScrollBarSizeX() const { return width - horizontalScrollBarOffsetLeft - horizontalScrollBarOffsetRight; }
    int VerticalScrollBarSizeY() const { return height - verticalScrollBarOffsetTop - verticalScrollBarOffsetBottom; }
    // A bar exists only while the area is larger than the track; equal sizes give none. An
    // expanded size of 0 removes the bars together with their hit testing, while the wheel still
    // scrolls.
    bool HasHorizontalScrollBar() const
    {
        return scrollbarSizeExpanded > 0 && HorizontalScrollBarSizeX() < virtualSizeX;
    }
    bool HasVerticalScrollBar() const { return scrollbarSizeExpanded > 0 && VerticalScrollBarSizeY() < virtualSizeY; }
    int GetMaxScrollX() const;
    int GetMaxScrollY() const;
    bool SetScrollX(int newScrollX) override;
    bool SetScrollY(int newScrollY) override;
    void EnsureControlVisible(Control* ctrl);
    bool ScrollIfNearEdge(Point p, bool vertical, int min, int max, int marginMin, int marginMax, bool allowMin,
                          bool allowMax);
    bool GetHorizontalScrollBarParams(int& barPosX, int& barSizeX, int& thumbPosX, int& thumbSizeX) const;
    bool GetVerticalScrollBarParams(int& barPosY, int& barSizeY, int& thumbPosY, int& thumbSizeY) const;
    void UpdateCaptureScrollBarX(int x);
    void UpdateCaptureScrollBarY(int y);
    bool CheckPanningCaptureCookie();
    void CancelFling();
    void ClearScrollbarExpand();
    void OnMouseWheelInternal(PointerEventArgs& e);
    void OnMouseHorizontalWheelInternal(PointerEventArgs& e);
    void GetCursor(Point windowPos, CursorHandle& cursor) override;
    void Tick(float delta) override;
    void OnRender(GraphicsBase& g) override;
    bool ClearFocusOnScroll() const { return clearFocusOnScroll; }
    void SetClearFocusOnScroll(bool value) { clearFocusOnScroll = value; }
    int ScrollBarSizeExpanded() const { return scrollbarSizeExpanded; }
    float VerticalScrollExpandRatio() const { return verticalScrollExpandRatio; }
    float HorizontalScrollExpandRatio() const { return horizontalScrollExpandRatio; }
    PointF FlingVelocity() const { return flingVel; }
    bool IsPanning() const { return panning; }

    void OnContainerMouseWheelNotify(Control* control, PointerEventArgs& e, bool before) override;
    void OnContainerHorizontalMouseWheelNotify(Control* control, PointerEventArgs& e) override;
    void OnContainerPointerMoveNotify(Control* control, PointerEventArgs& e) override;
    void OnContainerPointerDownNotify(Control* control, PointerEventArgs& e, bool before) override;
    void OnContainerPointerUpNotify(Control* control, PointerEventArgs& e) override;
    void OnContainerTouchFlingNotify(Control* control, PointerEventArgs& e) override;
    void OnContainerMouseLeaveNotify(Control* control) override;
    void OnMouseHorizontalWheel(PointerEventArgs& e) override;

    // Options owners change after construction.
    int scrollbarSizeCollapsed;
    int scrollbarSizeExpanded;
    int scrollbarExpandDistance;
    int scrollbarExpandBias;
    int scrollStepSize;
    int scrollSideSpacing = 1;
    // The offset snaps to multiples of this. A new value takes effect the next time the offset is
    // set.
    int scrollRoundingX = 0;
    int scrollRoundingY = 0;
    int minThumbSize;
    // Affects drawing only: presses where the bars would be still page and drag.
    bool showScrollBars = true;
    // Covers wheel events passed on from children. A wheel event sent to the container itself
    // scrolls regardless.
    bool scrollOnMouseWheelNotify = true;
    // When set, only the direction of the wheel counts and each event moves by scrollStepSize.
    bool scrollInSteps = false;
    bool allowPanning = true;
    bool mouseWheelScrollsVertically = true;
    bool mouseWheelScrollsHorizontally = true;
    bool scrollRenderUsingClipRegions = true;
    GraphicsLayer scrollRenderlayer = GraphicsLayer::Default;

protected:
    void OnPointerDown(PointerEventArgs& e) override;
    void OnPointerUp(PointerEventArgs& e) override;
    void OnPointerMove(PointerEventArgs& e) override;
    void OnPointerLeave() override;
    void OnMouseWheel(PointerEventArgs& e) override;
    void OnTouchFling(PointerEventArgs& e) override;
    void OnResize(ResizeEventArgs& e) override;

private:
    int SnapToRounding(int value, int rounding) const;
    bool PressOnScrollBars(Point p, PointerEventArgs& e);
    void UpdateExpandRatios(Point p, PointerEventArgs& e);
    void RenderThumb(GraphicsBase& g, bool clipMode, Rectangle thumb, float opacity, int thickness);

    int virtualSizeX = 0;
    int virtualSizeY = 0;
    bool clearFocusOnScroll = false;
    int verticalScrollBarOffsetTop = 0;
    int verticalScrollBarOffsetBottom = 0;
    int horizontalScrollBarOffsetLeft = 0;
    int horizontalScrollBarOffsetRight = 0;
    // 0 draws the thin bar and 1 the fully widened one.
    float verticalScrollExpandRatio = 0.0f;
    float horizontalScrollExpandRatio = 0.0f;
    bool panning = false;
    // Set by the release that ends a pan and read when the fling arrives.
    bool canFling = false;
    // True while this class has a tick request of its own outstanding.
    bool flingTickEnabled = false;
    // Pointer position at the last pan event, in this container's coordinates.
    Point lastPanCoord;
    PointF flingVel;
    // The thumb being dragged: -1 for none, 0 for horizontal, 1 for vertical.
    int captureScrollBar = -1;
    // Shared by thumb drags and pans; a pan checks it on each move.
    int scrollCaptureCookie = 0;
    // The offset at the moment a thumb was pressed, on the axis given by captureScrollBar. Drags
    // are measured from it.
    int captureScroll = 0;
    Point captureCoord;
};

} // namespace ostra
