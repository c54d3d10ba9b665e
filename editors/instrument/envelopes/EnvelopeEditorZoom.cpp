#include "editors/instrument/envelopes/EnvelopeEditor.h"

#include <algorithm>
#include <cmath>

#include "controls/events/ResizeEventArgs.h"
#include "platform/Utils.h"
#include "platform/ZoomSnapping.h"

namespace ostra {

int EnvelopeEditor::VirtualSizeYWithoutTopDownMargins() const { return std::max(0, VirtualSizeY() - topDownMargins); }

void EnvelopeEditor::SetZoomX(float zoom)
{
    zoomX = SnapZoomToFactor(viewport->ClampZoomX(zoom));
    const int width = viewport->Width();
    int virtualWidth = int(std::trunc(viewport->GetBaseEnvelopeSizeX() * zoomX * float(width) - 1.0f));
    // The full editor leaves room to drag past the end of the envelope.
    if (!compact)
        virtualWidth += int(std::ceil(float(width) * 0.25f));
    SetVirtualSizeX(virtualWidth);
    SetScrollX(ScrollX());
    MarkDirty();
}

void EnvelopeEditor::SetZoomY(float zoom)
{
    zoomY = SnapZoomToFactor(std::clamp(zoom, 1.0f, 8.0f));
    const float margins = float(2 * topDownMargins);
    SetVirtualSizeY(int(std::trunc((float(viewport->Height()) - margins) * zoomY + margins - 1.0f)));
    SetScrollY(ScrollY());
    MarkDirty();
}

void EnvelopeEditor::BestFitZoom()
{
    SetZoomX(viewport->GetBestFitZoomX());
    SetZoomY(1.0f);
}

void EnvelopeEditor::ZoomXAtLocation(int x, float factor)
{
    // Scaled by the change of zoom, not of the virtual width: the full
    // form's free space after the envelope does not grow with the zoom, so
    // the virtual width's ratio would slide the envelope under the pointer.
    const int oldScroll = ScrollX();
    const float oldZoom = zoomX;
    SetZoomX(zoomX * factor);
    SetScrollX(Utils::RoundToInt(float(x + oldScroll) * (zoomX / oldZoom) - float(x)));
}

void EnvelopeEditor::ZoomYAtLocation(int y, float factor)
{
    const int m = topDownMargins;
    const int oldScroll = ScrollY();
    const int oldHeight = VirtualSizeY();
    SetZoomY(zoomY * factor);
    if (oldHeight - 2 * m > 0)
        SetScrollY(Utils::RoundToInt(float(y + oldScroll - m) / float(oldHeight - 2 * m) *
                                         float(VirtualSizeY() - 2 * m) -
                                     float(y) + float(m)));
}

void EnvelopeEditor::OnResize(ResizeEventArgs& e)
{
    EditorScrollContainer::OnResize(e);
    if (!viewport)
        return;
    SetZoomX(zoomX);
    SetZoomY(zoomY);
    ResizeToolPanel();
}

} // namespace ostra
