// Zoom, scroll and the virtual size of the automation editor.
#include <algorithm>
#include <cmath>

#include "controls/ToolPanel.h"
#include "editors/frame/TimeZoom.h"
#include "editors/instrument/automation/AutomationEditor.h"
#include "editors/instrument/automation/AutomationViewport.h"
#include "model/song/Song.h"
#include "platform/ZoomSnapping.h"
#include "render/DpiScaling.h"

namespace ostra {

namespace {

// With the default rounding mode ties go to the even number: 2.5 becomes 2 and 3.5 becomes 4.
int32_t RoundHalfEven(double v) { return int32_t(std::nearbyint(v)); }

} // namespace

void AutomationEditor::SetZoomX(float z)
{
    zoomX = SnapZoomToFactor(std::clamp(z, ZoomMinX, ZoomMaxX));
    UpdateZoomStuff();
    MarkDirty();
}

void AutomationEditor::SetZoomY(float z)
{
    zoomY = SnapZoomToFactor(std::clamp(z, ZoomMinY, ZoomMaxY));
    UpdateZoomStuff();
    MarkDirty();
}

void AutomationEditor::ZoomXAtLocation(int32_t x, float factor)
{
    // The tick under the pointer has to be read before SetZoomX replaces ticksPerPixel. The scroll
    // then puts the same tick back under column x.
    const double tick = TickUnderColumn(x, ScrollX(), ticksPerPixel);
    SetZoomX(zoomX * factor);
    SetScrollX(ScrollPuttingTickAtColumn(tick, x, ticksPerPixel));
}

void AutomationEditor::ZoomYAtLocation(int32_t y, float factor)
{
    const double s = ScrollY(), m = topDownMargins;
    // At least 1, since the height is a divisor below.
    const double h = std::max(double(VirtualSizeY()) - 2 * m, 1.0);
    SetZoomY(zoomY * factor);
    // The row's share of the old content height is applied to the new one. Without margins or
    // scroll, row 100 of 400 becomes 200 of 800, so a scroll of 100 keeps it in place.
    SetScrollY(RoundHalfEven((y + s - m) / h * (VirtualSizeY() - 2 * m) - y + m));
}

void AutomationEditor::UpdateZoomStuff()
{
    // This comes first because TickToPixelX below uses it, and it is set even before a viewport
    // exists. A window scale of 1 and a zoom of 2 give 0.5 ticks per pixel.
    ticksPerPixel = 1.0 / (double(Dpi().Window()) * double(zoomX));
    if (!viewport)
        return;
    if (const ostra::Song* song = Song()) {
        const int32_t end = int32_t(viewport->TickToPixelX(song->LengthInTicks(), false));
        SetVirtualSizeX(SongVirtualWidth(end, viewport->Width()));
        // Setting the scroll to its own value applies it again under the new virtual size.
        SetScrollX(ScrollX());
    }
    const double m = topDownMargins;
    // At zoom 1 a viewport of 500 with margins of 10 gives 499, just under the visible height.
    SetVirtualSizeY(int32_t(std::trunc((viewport->Height() - 2 * m) * zoomY + 2 * m - 1)));
    SetScrollY(ScrollY());
}

int32_t AutomationEditor::VirtualSizeYWithoutTopDownMargins() const
{
    return std::max(0, VirtualSizeY() - topDownMargins);
}

void AutomationEditor::ResizeToolPanel()
{
    if (!tools || tools->VirtualSizeY() <= 0)
        return;
    tools->Move(Width() - tools->Width() - toolPanelMargin, timelineSizeY + toolPanelMargin, false);
    // The limit stays at 1 or more when the viewport is smaller than the two margins.
    tools->SetMaximumHeight(std::max(viewport->Height() - 2 * toolPanelMargin, 1));
}

} // namespace ostra
