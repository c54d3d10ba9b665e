/*
 * Keeps one split position and derives both panes, the grab zone and the drawn band from it.
 * Dragging, SetPosition and resizing change that position, then call ClampPosition and
 * ResizeControls in that order, so the panes are placed from a position already limited. Children
 * beyond the second are not placed here.
 */
#include "controls/layouts/SplitContainer.h"

#include <algorithm>
#include <cstdlib>

#include "render/CommandList.h"
#include "render/DpiScaling.h"
#include "render/GraphicsBase.h"
#include "render/Theme.h"

namespace ostra {

// Setting the lowest bit makes the handle thickness odd, so the band has a middle pixel at
// position: 4 becomes 5.
SplitContainer::SplitContainer(const ControlContext& ctx, bool vertical, int size, int position, int firstMinimum,
                               int secondMinimum, bool secondControlFixedSize)
    : Container(ctx), minDistance1(firstMinimum), minDistance2(secondMinimum), vertical(vertical),
      secondControlFixedSize(secondControlFixedSize), handleSize(Dpi().ScaleForWindow(4) | 1), position(position)
{
    // The size is taken as given, before any child exists to notify.
    (vertical ? width : height) = std::max(1, size);
    // Gives the first OnResize a real size to measure its change from.
    previousSize = Point(width, height);
}

void SplitContainer::SetPosition(int value)
{
    if (value == position)
        return;
    position = value;
    ClampPosition();
    ResizeControls();
}

void SplitContainer::ClampPosition()
{
    // With width 300 and both minimums 100, position stays within 100 to 200.
    const int upper = (vertical ? width : height) - minDistance2;
    // Too small for both minimums: keep the position rather than jump.
    if (upper >= minDistance1)
        position = std::min(std::max(position, minDistance1), upper);
}

void SplitContainer::ResizeControls()
{
    // For a handle of 5 and position 100, the first pane ends at 98 and the second starts at 102.
    // Panes keep at least one pixel.
    const int h = handleSize / 2;
    const auto& children = Controls();
    if (!children.empty()) {
        const int first = std::max(1, position - h);
        if (vertical)
            children[0]->Move(0, 0, first, height);
        else
            children[0]->Move(0, 0, width, first);
    }
    if (children.size() >= 2) {
        const int s = std::max(1, position + h);
        if (vertical)
            children[1]->Move(s, 0, std::max(1, width - s), height);
        else
            children[1]->Move(0, s, width, std::max(1, height - s));
    }
}

// The comparison is strict: a handle of 5 reacts within one pixel either side of position.
bool SplitContainer::InGrabZone(Point p) const { return std::abs(AlongSplit(p) - position) < handleSize / 2; }

void SplitContainer::OnPointerDown(PointerEventArgs& e)
{
    if (!e.Left())
        return;
    resizing = InGrabZone(e.pos);
    // Capturing keeps the moves coming when the pointer leaves the control during a drag.
    if (resizing)
        CapturePointer();
}

void SplitContainer::OnPointerMove(PointerEventArgs& e)
{
    if (!resizing)
        return;
    position = AlongSplit(e.pos);
    ClampPosition();
    ResizeControls();
    MarkDirty();
}

void SplitContainer::OnPointerUp(PointerEventArgs& e)
{
    if (e.Left())
        resizing = false;
}

void SplitContainer::GetCursor(Point windowPos, CursorHandle& cursor)
{
    // The ancestors answer first, so the splitter's own cursor is the one kept.
    Control::GetCursor(windowPos, cursor);
    // Testing resizing as well keeps the cursor when the pointer runs ahead of a clamped band.
    if (resizing || InGrabZone(WindowToControl(windowPos)))
        cursor = vertical ? Cursors::SizeWE : Cursors::SizeNS;
}

void SplitContainer::OnResize(ResizeEventArgs& e)
{
    Container::OnResize(e);
    // Moves the split by the growth, leaving the second pane as it was: from 400 to 460 wide,
    // position 300 becomes 360 and 100 pixels remain. This must come before previousSize is
    // overwritten.
    if (secondControlFixedSize)
        position += vertical ? width - previousSize.x : height - previousSize.y;
    previousSize = Point(width, height);
    ClampPosition();
    ResizeControls();
}

void SplitContainer::OnRender(GraphicsBase& g)
{
    CommandList& c = g.DefaultCommandList();
    const int half = handleSize / 2;
    if (vertical) {
        c.PushClipRegion(float(position - half), 0.0f, float(handleSize), float(height));
        c.DrawLine(float(position), 0.0f, float(position), float(height), Theme::DarkGreyColor1, handleSize);
    } else {
        c.PushClipRegion(0.0f, float(position - half), float(width), float(handleSize));
        c.DrawLine(0.0f, float(position), float(width), float(position), Theme::DarkGreyColor1, handleSize);
    }
    // Popped before the children are drawn, otherwise they would be cut to the band.
    c.PopClipRegion();
    if (!Rendering.Empty())
        Rendering.Raise(g);
    RenderChildControlsAndContainers(g);
}

} // namespace ostra
