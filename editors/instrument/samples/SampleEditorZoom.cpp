// Zoom of the sample editor: time in viewport widths per second, amplitude
// magnified 1 to 4 times; the editor scrolls horizontally only.
#include <algorithm>
#include <climits>
#include <cmath>

#include "controls/ToolPanel.h"
#include "editors/instrument/samples/SampleEditor.h"
#include "editors/instrument/samples/SampleEditorViewport.h"
#include "model/samples/Sample.h"
#include "platform/ZoomSnapping.h"

namespace ostra {

namespace {

double SourceDuration(const Sample* sample)
{
    const SampleData* source = sample ? sample->SourceData() : nullptr;
    if (!source || source->NumSamples() <= 0 || source->SampleRate() <= 0)
        return 0.0;
    return double(source->NumSamples()) / double(source->SampleRate());
}

int32_t RoundHalfEven(double x) { return int32_t(std::nearbyint(x)); }

} // namespace

float SampleEditor::ClampZoomX(float z) const
{
    const double duration = SourceDuration(sample);
    // A source of no samples has no duration to fit: both bounds are 1.
    if (duration <= 0.0)
        return 1.0f;
    const float rate = sample->SourceData()->SampleRate();
    const float lower = FloorZoomToFactor(float(0.75 / duration));
    float upper = CeilZoomToFactor(rate);
    // The virtual width must stay a 32-bit pixel count: long sources stop at
    // the highest zoom step that still fits.
    const double width = double(std::max(viewport[0]->Width(), 1));
    const double fitting = (double(INT32_MAX) - 0.25 * width) / (duration * width);
    upper = std::min(upper, FloorZoomToFactor(float(fitting)));
    return std::clamp(z, std::min(lower, upper), upper);
}

void SampleEditor::SetZoomX(float z)
{
    zoomX = SnapZoomToFactor(ClampZoomX(z));
    const double w = double(viewport[0]->Width());
    const double duration = SourceDuration(sample);
    SetVirtualSizeX(duration > 0.0 ? int32_t(std::floor(duration * zoomX * w + 0.25 * w)) - 1 : 0);
    SetScrollX(ScrollX());
    MarkDirty();
}

void SampleEditor::SetZoomY(float z)
{
    zoomY = SnapZoomToFactor(std::clamp(z, ZoomMinY, ZoomMaxY));
    MarkDirty();
}

void SampleEditor::BestFitZoom()
{
    SetZoomX(ClampZoomX(0.0001f));
    SetZoomY(1.0f);
}

void SampleEditor::ZoomXAtLocation(int32_t x, float factor)
{
    const double s = ScrollX(), before = VirtualSizeX();
    SetZoomX(zoomX * factor);
    if (before > 0)
        SetScrollX(RoundHalfEven((x + s) / before * double(VirtualSizeX()) - x));
}

void SampleEditor::ReapplyZoomAndScroll()
{
    const int32_t x = ScrollX(), y = ScrollY();
    SetZoomX(zoomX);
    SetZoomY(zoomY);
    SetScrollX(x);
    SetScrollY(y);
}

void SampleEditor::ResizeToolPanel()
{
    if (!tools)
        return;
    tools->Move(Width() - tools->Width() - toolsMargin, toolsMargin + timelineSizeY, false);
    tools->SetMaximumHeight(std::max(Height() - timelineSizeY - 2 * toolsMargin, 1));
}

} // namespace ostra
