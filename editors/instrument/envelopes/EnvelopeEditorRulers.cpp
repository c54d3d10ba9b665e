// The viewport draws the value scale and the time ruler and follows the
// pointer over the ruler's loop and release markers. The drags themselves
// update and end through their capture flags.
#include "app/OstraStudio.h"
#include "controls/events/PointerEventArgs.h"
#include "editors/instrument/envelopes/EnvelopeEditor.h"
#include "editors/instrument/envelopes/EnvelopeEditorTexts.h"
#include "model/envelopes/Envelope.h"
#include "model/parameters/ParameterController.h"

namespace ostra {

// Connects whichever rulers the editor has; the compact form has neither. The handlers capture
// this viewport, so the rulers must not raise events once it is gone.
void EnvelopeEditor::Viewport::HookRulers()
{
    if (Scale* scale = editor.GetScale()) {
        scale->Rendering.Subscribe([this](GraphicsBase& g) { RenderScale(g); });
        scale->SetToolTip("<MouseWheel> " + EnvelopeEditorTexts::VerticalZoomTooltip.Value() +
                          " - <MouseWheel><Drag> " + EnvelopeEditorTexts::PanTooltip.Value());
    }
    Timeline* timeline = editor.GetTimeline();
    if (!timeline)
        return;
    timeline->Rendering.Subscribe([this](GraphicsBase& g) { RenderTimeline(g); });
    timeline->PointerMove.Subscribe([this](Control*, PointerEventArgs& e) {
        // The event's x counts from the ruler's left edge, while the marker test expects viewport
        // pixels: 130 on the ruler with a scale 50 wide is tested as 80. The hover state is set
        // first because the tooltip is chosen from it.
        SetHoverLoopRelease(editor.GetLoopOrReleaseAtPosition(e.X() - editor.ScaleSizeX()));
        UpdateTimelineTooltip();
    });
    timeline->PointerLeave.Subscribe([this](Control*) { SetHoverLoopRelease(-1); });
}

// Takes 0, 1 or -1, as GetLoopOrReleaseAtPosition returns them. The early return spares a redraw
// for pointer moves that stay on the same marker.
void EnvelopeEditor::Viewport::SetHoverLoopRelease(int marker)
{
    if (hoverLoopRelease == marker)
        return;
    hoverLoopRelease = marker;
    MarkDirty();
}

void EnvelopeEditor::Viewport::UpdateTimelineTooltip()
{
    Timeline* timeline = editor.GetTimeline();
    if (!timeline)
        return;
    // Away from the markers an empty text replaces the drag hint.
    timeline->SetToolTip(hoverLoopRelease < 0 ? std::string()
                                    : "<MouseLeft><Drag> " + EnvelopeEditorTexts::MouseLoopReleaseTooltip.Value());
}

// The application is asked by controller id and envelope id, not by pointer. The result is 0 if
// there is no application, envelope or controller to ask about.
int EnvelopeEditor::Viewport::GetPlayingEnvelopeValues(PlayingValues out) const
{
    const OstraStudio* app = OstraStudio::StaticInstance;
    if (!app || !envelope || !envelope->ParameterController())
        return 0;
    return app->GetPlayingEnvelopeValues(envelope->ParameterController()->Id(), envelope->Id(), out);
}

} // namespace ostra
