// Zoom, scroll and the virtual size of a wave-table editor.
#include <algorithm>
#include <cmath>
#include <limits>

#include "editors/instrument/wavetables/WaveTableEditor.h"
#include "editors/instrument/wavetables/WaveTableViewport.h"
#include "model/samples/WaveTable.h"
#include "platform/ZoomSnapping.h"

namespace ostra {

namespace {

int32_t RoundHalfEven(double v) { return int32_t(std::nearbyint(v)); }

constexpr double MaxVirtualSize = double(std::numeric_limits<int32_t>::max());

// The table's width in viewport widths at zoom 1; a neutral 1 without a table.
double WidthRatio(const WaveTable* table)
{
    return table ? double(table->WaveSizeTimesCount()) / double(WaveTableEditor::FramesPerWidth) : 1.0;
}

// The last quarter of a viewport is empty space after the final frame. With 256 frames (ratio 2),
// zoom 1 and a width of 800 this is 1599 + 200 = 1799. The result stays a double so that callers
// can compare it with the 32-bit limit before converting.
double VirtualWidth(double ratio, float zoom, int32_t width)
{
    return std::trunc(ratio * double(zoom) * width - 1.0) + std::ceil(width * 0.25);
}

} // namespace

int32_t WaveTableEditor::VirtualWidthAtZoom(float z) const
{
    const double w = VirtualWidth(WidthRatio(wt), z, viewport->Width());
    // Clamped before the cast, because converting a double outside the int32_t range is undefined.
    return int32_t(std::clamp(w, 0.0, MaxVirtualSize));
}

// A large table at a deep zoom would wrap the 32-bit virtual width and
// every column after it, so the zoom stops at the last step that fits.
float WaveTableEditor::MaxZoomX() const
{
    const int32_t w = std::max(viewport->Width(), 1);
    const double ratio = std::max(WidthRatio(wt), 1e-9);
    // VirtualWidth solved for the zoom, leaving out its -1. The floors of 1 and 1e-9 above keep
    // the divisor from being zero.
    const double limit = (MaxVirtualSize - std::ceil(w * 0.25)) / (ratio * w);
    float z = FloorZoomToFactor(float(std::min(limit, 1e30)));
    // Multiplying by 0.99 before flooring again drops to a lower step if rounding left the
    // estimate too wide.
    while (z > MinZoomX && VirtualWidth(ratio, z, w) > MaxVirtualSize)
        z = FloorZoomToFactor(z * 0.99f);
    return std::max(z, MinZoomX);
}

void WaveTableEditor::SetZoomX(float z)
{
    // The upper limit comes after the snap, which could otherwise round the zoom up past it.
    zoomX = std::min(SnapZoomToFactor(std::max(z, MinZoomX)), MaxZoomX());
    SetVirtualSizeX(VirtualWidthAtZoom(zoomX));
    // Setting the same scroll again fits it to the new virtual size.
    SetScrollX(ScrollX());
    MarkDirty();
}

void WaveTableEditor::SetZoomY(float z)
{
    zoomY = std::clamp(SnapZoomToFactor(z), MinZoomY, MaxZoomY);
    const double m = topDownMargins;
    // Only the space between the margins is scaled: height 232 with margins of 16 at zoom 2 gives
    // 200 * 2 + 32 - 1 = 431.
    SetVirtualSizeY(int32_t(std::trunc((viewport->Height() - 2 * m) * zoomY + 2 * m - 1)));
    SetScrollY(ScrollY());
    MarkDirty();
}

void WaveTableEditor::ZoomXAtLocation(int32_t x, float factor)
{
    const double oldScroll = ScrollX();
    const double oldWidth = std::max(VirtualSizeX(), 1);
    SetZoomX(factor * zoomX);
    // Keeps the same fraction of the content under x: x 100 with scroll 300 in a width of 1000 is
    // 0.4, so at width 2000 the scroll becomes 800 - 100 = 700. The old scroll and width must be
    // read before SetZoomX changes them.
    SetScrollX(RoundHalfEven((x + oldScroll) / oldWidth * VirtualSizeX() - x));
}

void WaveTableEditor::ZoomYAtLocation(int32_t y, float factor)
{
    const double m = topDownMargins;
    const double oldScroll = ScrollY();
    const double oldHeight = std::max(double(VirtualSizeY()) - 2 * m, 1.0);
    SetZoomY(factor * zoomY);
    // As for X, but the margins do not scale, so they are taken off before the fraction is formed
    // and added back after.
    SetScrollY(RoundHalfEven((y + oldScroll - m) / oldHeight * (VirtualSizeY() - 2 * m) - y + m));
}

float WaveTableEditor::GetBestFitZoomX() const
{
    // Aims for the table to fill three quarters of the viewport: 256 frames give 0.375 before
    // flooring to a step.
    return wt ? FloorZoomToFactor(float(0.75 / WidthRatio(wt))) : 1.0f;
}

void WaveTableEditor::BestFitZoom()
{
    SetZoomX(GetBestFitZoomX());
    SetZoomY(1.0f);
}

void WaveTableEditor::ReapplyZoomAndScroll()
{
    const int32_t x = ScrollX(), y = ScrollY();
    SetZoomX(zoomX);
    SetZoomY(zoomY);
    SetScrollX(x);
    SetScrollY(y);
}

int32_t WaveTableEditor::VirtualSizeYWithoutTopDownMargins() const
{
    return std::max(0, VirtualSizeY() - topDownMargins);
}

} // namespace ostra
