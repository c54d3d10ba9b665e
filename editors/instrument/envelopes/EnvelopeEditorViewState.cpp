/*
 * Saves and restores the envelope and, in an optional section, the zoom and scroll. One pass
 * serves both directions; when reading, the loaded values take effect once the section is closed.
 */
#include "editors/instrument/envelopes/EnvelopeEditor.h"

#include "model/project/ProjectBuffer.h"

namespace ostra {

void EnvelopeEditor::Serialize(ProjectBuffer& buffer, bool serializeFullAppState)
{
    buffer.Serialize(envelope);
    // The viewport always edits the editor's envelope, also when the rest
    // of the view state is skipped.
    if (buffer.IsReading())
        viewport->StartEditEnvelope(envelope);
    if (!buffer.BeginOptionalSection(serializeFullAppState))
        return;
    int32_t scrollX = ScrollX(), scrollY = ScrollY();
    buffer.Serialize(zoomX);
    buffer.Serialize(zoomY);
    buffer.Serialize(scrollX);
    buffer.Serialize(scrollY);
    buffer.EndOptionalSection();
    if (!buffer.IsReading())
        return;
    UpdateEditContext();
    RebuildToolPanelControls();
    // Sets the view sizes for the loaded zoom first, so the loaded scroll positions below are
    // applied to those sizes and not to the old ones.
    ReapplyZoomAndScroll();
    SetScrollX(scrollX);
    SetScrollY(scrollY);
}

void EnvelopeEditor::ReapplyZoomAndScroll()
{
    const int scrollX = ScrollX(), scrollY = ScrollY();
    SetZoomX(zoomX);
    SetZoomY(zoomY);
    SetScrollX(scrollX);
    SetScrollY(scrollY);
}

} // namespace ostra
