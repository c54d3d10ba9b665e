/*
 * Sets up the step editing area and answers its questions about geometry: how wide the envelope
 * is, which frame lies under a pixel, where a value snaps, and which cursor and tooltip fit the
 * pointer. StartEditEnvelope keeps the editor's typed envelope pointer and its selection in step
 * with the base class. The constructor ties four capture operations to the drag handlers, which
 * rely on the pixel and snap conversions here. Without an envelope, the size, zoom and rate
 * queries return usable defaults.
 */
#include "editors/instrument/envelopes/SequenceViewport.h"

#include <algorithm>
#include <cmath>

#include "editors/frame/EditorUtils.h"
#include "editors/frame/SnapMode.h"
#include "editors/instrument/envelopes/SequenceEnvelopeEditorCaptureGizmo.h"
#include "model/envelopes/SequenceEnvelope.h"
#include "model/parameters/ParameterController.h"
#include "model/project/Project.h"
#include "platform/ZoomSnapping.h"
#include "render/text/Font.h"

namespace ostra {

using V = SequenceEnvelopeEditor::SequenceViewport;

LocalizedString V::SelectRangeTooltip;
LocalizedString V::ChangeSelectedValuesTooltip;
LocalizedString V::DrawValuesTooltip;
LocalizedString V::SelectAllContext;
LocalizedString V::ClearSelectionContext;

const LocalizedTexts V::Texts{"SequenceEnvelopeEditor.SequenceViewport",
                              {{"SelectRangeTooltip", &V::SelectRangeTooltip},
                               {"ChangeSelectedValuesTooltip", &V::ChangeSelectedValuesTooltip},
                               {"DrawValuesTooltip", &V::DrawValuesTooltip},
                               {"SelectAllContext", &V::SelectAllContext},
                               {"ClearSelectionContext", &V::ClearSelectionContext}}};

namespace {

constexpr CaptureOperationFlags DragFlags =
    CaptureUpdateOnPointerMove | CaptureEndOnPointerUp | CaptureScrollNearEdgesX;
// A stroke, whose touch form waits for a small move and may turn into the
// context menu.
constexpr CaptureOperationFlags StrokeFlags =
    DragFlags | CaptureThresholdSmallMobileOnly | CaptureSupportsAbortStateMobileOnly;

} // namespace

SequenceEnvelopeEditor::SequenceViewport::SequenceViewport(const ControlContext& ctx, SequenceEnvelopeEditor& editor)
    : Viewport(ctx, editor),
      seqEditor(editor),
      charSizeX(ViewportFont() ? ViewportFont()->MeasureString("0") : 1),
      changeValue(
          *this, [this](PointerEventArgs& e, CaptureOperationState s, float) { ChangeValue(e, s); },
          DragFlags | CaptureGizmoMobileOnly, "GizmoResizeNS", "ChangeValue"),
      drawValues(
          *this, [this](PointerEventArgs& e, CaptureOperationState s, float) { DrawValues(e, s); }, StrokeFlags, {},
          "DrawValues"),
      selectViewport(
          *this, [this](PointerEventArgs& e, CaptureOperationState s, float) { Select(e, s, selectViewport); },
          DragFlags, {}, "SelectViewport"),
      mobileZoom(
          *this, [this](PointerEventArgs& e, CaptureOperationState s, float) { MobileZoom(e, s); },
          CaptureEndExistingOperation | CaptureUpdateOnTouchScale | CaptureEndOnTouchScaleEnd, {}, "MobileZoom")
{
    SetBaseScaleX(1.0f / FramesPerWidth);
    AttachTimeline();
}

SequenceEnvelopeEditor::SequenceViewport::~SequenceViewport() = default;

float V::GetBaseEnvelopeSizeX() const
{
    // In viewport widths at zoom 1: 256 frames give 2. Without an envelope the size is 1, so it is
    // never zero.
    return SeqEnv() ? float(SeqEnv()->Length()) * (1.0f / FramesPerWidth) : 1.0f;
}

// At 128 frames per width, the limits show from 512 frames at 0.25 down to 16 at 8.
float V::ClampZoomX(float zoom) const { return std::clamp(zoom, 0.25f, 8.0f); }

float V::ClampZoomY(float zoom) const { return std::clamp(zoom, 1.0f, 8.0f); }

// Three quarters of the width, on a zoom step.
float V::GetBestFitZoomX() const
{
    // For 64 frames, half a width at zoom 1, this is 0.75 / 0.5 = 1.5, which is then taken down to
    // a zoom step. The division needs a length above 0.
    return SeqEnv() ? FloorZoomToFactor(0.75f / (float(SeqEnv()->Length()) * (1.0f / FramesPerWidth))) : 1.0f;
}

void V::StartEditEnvelope(Envelope* edited)
{
    Viewport::StartEditEnvelope(edited);
    // The cast gives null for another kind of envelope or for none, which the handlers test for.
    // It has to precede the resize, which must see the new envelope's length.
    seqEditor.seqEnvelope = dynamic_cast<SequenceEnvelope*>(edited);
    seqEditor.ResizeSelectionArray();
}

int V::IndexAtPixelX(int x, bool allowEnd) const
{
    const float position = Editor().PixelXToEnvelope(x);
    // Converting NaN to an int is undefined, so it is caught first; the clamp below would let it
    // through.
    if (std::isnan(position))
        return 0;
    // Bounded before the conversion, which a far scroll could overflow.
    return seqEditor.ClampEnvelopeFrame(int(std::clamp(position, -1.0f, 1.0e6f)), allowEnd);
}

// A project updating at 60 Hz with an advance rate of 2 shows 30 frames per second. Without a
// project the highest update frequency stands in.
float V::FramesPerSecond() const
{
    const SequenceEnvelope* envelope = SeqEnv();
    const Project* project =
        envelope && envelope->ParameterController() ? envelope->ParameterController()->Project() : nullptr;
    const float hz = float(project ? project->UpdateFrequencyHz() : Project::MaxUpdateFrequencyHz);
    return hz / float(envelope ? envelope->AdvanceRate() : 1);
}

float V::SnapY(float value, bool& snapped) const
{
    // Cleared before the early return, so the caller can read the flag even when snapping is off.
    snapped = false;
    const SequenceEnvelope* envelope = SeqEnv();
    if (!seqEditor.EnableSnapY() || !envelope || !envelope->Parameter())
        return value;
    const EnvelopeEditor& editor = Editor();
    return EditorUtils::SnapParameterValue(
        Context(), *envelope->Parameter(), envelope->ParameterController(),
        editor.VirtualSizeYWithoutTopDownMargins(), value,
        [&editor](float v) { return float(editor.EnvelopeToPixelY(v)); }, snapped, SnapMode::Auto);
}

Point V::FixTimelinePos(Point p) const
{
    // The shift applies only while the ruler holds the capture: with a scale 40 pixels wide, ruler
    // column 100 is viewport column 60. Pointers captured by the viewport pass unchanged.
    if (Control::captureControl && Control::captureControl == Editor().GetTimeline())
        return Point(p.x - Editor().ScaleSizeX(), p.y);
    return p;
}

std::unique_ptr<CaptureGizmo> V::CreateGizmo(CaptureOperation* op, float scale, TextureAtlasRef img)
{
    return std::make_unique<SequenceEnvelopeEditorCaptureGizmo>(op, scale, img);
}

void V::GetCursor(Point windowPos, CursorHandle& cursor)
{
    // A range selection can run from the viewport or from the ruler, so both operations are
    // checked. During either one the resize cursor is held back, although the pointer is over
    // frames just selected.
    const bool selecting = IsCaptureOperationActive(&selectViewport) ||
                           (selectTimeline && Editor().GetTimeline() &&
                            Editor().GetTimeline()->IsCaptureOperationActive(selectTimeline.get()));
    if (SeqEnv() && seqEditor.AnyFramesSelected() && !selecting &&
        seqEditor.IsFrameSelected(FrameAtPixelX(WindowToControl(windowPos).x))) {
        cursor = Cursors::SizeNS;
        return;
    }
    Viewport::GetCursor(windowPos, cursor);
}

void V::UpdateTooltip(Point p)
{
    // The same test as in OnPointerDown, so the tooltip names the drag that a left press would
    // start here.
    const bool overSelected = SeqEnv() && seqEditor.IsFrameSelected(FrameAtPixelX(p.x));
    SetToolTip("<MouseLeft><Drag> " +
               (overSelected ? ChangeSelectedValuesTooltip.Value() : DrawValuesTooltip.Value()) +
               " - <MouseRight><Drag> " + SelectRangeTooltip.Value());
}

void V::OnPointerMove(PointerEventArgs& e)
{
    Viewport::OnPointerMove(e);
    UpdateTooltip(e.Position());
}

void V::UpdateTimelineTooltip()
{
    // Over a loop or release marker the base class's tooltip is used, as a drag there concerns the
    // marker and not a range.
    if (HoverLoopRelease() >= 0 || !Editor().GetTimeline()) {
        Viewport::UpdateTimelineTooltip();
        return;
    }
    Editor().GetTimeline()->SetToolTip("<MouseRight><Drag> " + SelectRangeTooltip.Value());
}

} // namespace ostra
