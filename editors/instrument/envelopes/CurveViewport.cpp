/*
 * Binds the viewport to an envelope and sets up the state that its drags, painting and drawing
 * share. The constructor wires each capture operation to a member function, passing on the
 * operation's state with the pointer position or the whole event, and measures label texts.
 * StartEditEnvelope then resolves the envelope's kind once; the curve getter, duration, zoom
 * limits and best fit read that result, so they follow the last binding. Vertex indices are
 * dropped on a new binding, the hovered paint section also on a grid change.
 */
#include "editors/instrument/envelopes/CurveViewport.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "controls/dialogs/ValueInputDialog.h"
#include "model/envelopes/AdsrEnvelope.h"
#include "model/envelopes/CurveEnvelope.h"
#include "platform/ZoomSnapping.h"
#include "platform/formatters/StringFormatters.h"
#include "render/DpiScaling.h"
#include "render/GraphicsBase.h"
#include "render/text/Fonts.h"

namespace ostra {

LocalizedString CurveViewport::CreateVertexTooltip;
LocalizedString CurveViewport::MoveVertexTooltip;
LocalizedString CurveViewport::DeleteVertexTooltip;
LocalizedString CurveViewport::MovePowTooltip;
LocalizedString CurveViewport::ResetPowTooltip;
LocalizedString CurveViewport::PaintTooltip;
LocalizedString CurveViewport::ZoomTooltip;
LocalizedString CurveViewport::PanTooltip;

const LocalizedTexts CurveViewport::Texts{"CurveEnvelopeEditor.CurveViewport",
                                          {{"CreateVertexTooltip", &CreateVertexTooltip},
                                           {"MoveVertexTooltip", &MoveVertexTooltip},
                                           {"DeleteVertexTooltip", &DeleteVertexTooltip},
                                           {"MovePowTooltip", &MovePowTooltip},
                                           {"ResetPowTooltip", &ResetPowTooltip},
                                           {"PaintTooltip", &PaintTooltip},
                                           {"ZoomTooltip", &ZoomTooltip},
                                           {"PanTooltip", &PanTooltip}}};

namespace {

constexpr float BestFitWidth = 0.75f;

constexpr CaptureOperationFlags EditDragFlags =
    CaptureUpdateOnPointerMove | CaptureEndOnPointerUp | CaptureScrollNearEdgesX;

} // namespace

// The marker drag is hosted by the time ruler when the editor has one and by the viewport
// otherwise. Both branches are cast to Control& because the conditional needs one common type.
CurveViewport::CurveViewport(const ControlContext& ctx, EnvelopeEditor& editor, bool compact)
    : Viewport(ctx, editor),
      compact(compact),
      snapDistance(std::numeric_limits<int>::max()),
      vertexPickRadius(ctx.Dpi->ScaleForWindow(12)),
      createVertex(
          *this, [this](PointerEventArgs& e, CaptureOperationState s, float) { CreateVertex(e.Position(), s); },
          EditDragFlags | CaptureCursorMove, {}, "CreateVertex"),
      dragVertex(
          *this, [this](PointerEventArgs& e, CaptureOperationState s, float) { DragVertex(e.Position(), s); },
          EditDragFlags | CaptureCursorMove, {}, "DragVertex"),
      dragPowVertex(
          *this, [this](PointerEventArgs& e, CaptureOperationState s, float) { DragPowVertex(e.Position(), s); },
          EditDragFlags | CaptureCursorSizeNS, {}, "DragPowVertex"),
      paint(
          *this, [this](PointerEventArgs& e, CaptureOperationState s, float) { Paint(e.Position(), s); },
          EditDragFlags, {}, "Paint"),
      moveLoopRelease(
          editor.GetTimeline() ? static_cast<Control&>(*editor.GetTimeline()) : static_cast<Control&>(*this),
          [this](PointerEventArgs& e, CaptureOperationState s, float) { MoveLoopRelease(e.Position(), s); },
          EditDragFlags | CaptureCursorSizeWE, {}, "MoveLoopRelease"),
      mobileZoom(
          *this, [this](PointerEventArgs& e, CaptureOperationState s, float) { MobileZoom(e, s); },
          CaptureEndExistingOperation | CaptureUpdateOnTouchScale | CaptureEndOnTouchScaleEnd, {}, "MobileZoom")
{
    SetSupportsDoubleClick(true);
    imgVertex = Graphics().GetTextureAtlasRef(compact ? "VertexCompact" : "Vertex");
    imgPowVertex = Graphics().GetTextureAtlasRef(compact ? "PowVertexCompact" : "PowVertex");
    // The samples 99 and 0.999 set the width reserved for second and millisecond labels. Without a
    // font the three sizes keep their initial 0.
    if (const Font* font = ViewportFont()) {
        secondLabelSizeX = font->MeasureString(StringFormatters::SecondsCompactFormatter.Format(99.0f, StringFormatMode::Display));
        millisecondLabelSizeX = font->MeasureString(StringFormatters::SecondsCompactFormatter.Format(0.999f, StringFormatMode::Display));
        scaleLabelSizeY = font->LineHeight();
    }
    AttachTimeline();
}

CurveViewport::~CurveViewport() = default;

// Null while no curve-based envelope is bound, so callers check it before touching vertices.
Curve* CurveViewport::GetCurve() const
{
    CurveEnvelopeBase* base = CurveEnvBase();
    return base ? &base->GetCurve() : nullptr;
}

CurveEnvelopeBase* CurveViewport::CurveEnvBase() const { return curveBase; }

// Cast anew on each call, unlike curveBase; null when the envelope is of another kind.
CurveEnvelope* CurveViewport::GetCurveEnvelope() const { return dynamic_cast<CurveEnvelope*>(EditedEnvelope()); }

AdsrEnvelope* CurveViewport::GetAdsrEnvelope() const { return dynamic_cast<AdsrEnvelope*>(EditedEnvelope()); }

void CurveViewport::SetPaintBaseValue(float value)
{
    // With nothing bound there is no range to clamp to, so the value is kept as given and
    // StartEditEnvelope clamps it on the next binding.
    const Envelope* envelope = EditedEnvelope();
    paintBaseValue = envelope ? std::clamp(value, envelope->MinValue(), envelope->MaxValue()) : value;
}

void CurveViewport::SetPaintMode(bool on)
{
    paintMode = on;
    // The highlight belongs to the old mode until the pointer moves again. A redraw is requested
    // only if a section was highlighted.
    if (paintHoverSectionX != -1) {
        paintHoverSectionX = -1;
        MarkDirty();
    }
}

float CurveViewport::ClampZoomX(float zoom) const
{
    return std::clamp(zoom, adsr ? AdsrZoomMin : CurveZoomMin, ZoomMax);
}

float CurveViewport::ClampZoomY(float zoom) const { return std::clamp(zoom, 1.0f, 8.0f); }

float CurveViewport::GetBestFitZoomX() const
{
    // ADSR times are not normalised, so the fit depends on the duration: 3 seconds give 0.75 / 3 =
    // 0.25 before rounding down to a zoom factor.
    if (adsr)
        return FloorZoomToFactor(BestFitWidth / GetEnvelopeDuration());
    if (compact)
        return 1.0f;
    return FloorZoomToFactor(BestFitWidth);
}

void CurveViewport::NotifyGridChanged()
{
    // The index counts sections of the previous grid and would mark another time span in the new
    // one.
    paintHoverSectionX = -1;
    MarkDirty();
}

void CurveViewport::StartEditEnvelope(Envelope* edited)
{
    // Both casts give null for a null envelope, which leaves curve mode with no curve. They come
    // before the base call so that anything it asks of this class sees the new binding.
    adsr = dynamic_cast<AdsrEnvelope*>(edited) != nullptr;
    curveBase = dynamic_cast<CurveEnvelopeBase*>(edited);
    if (edited)
        paintBaseValue = std::clamp(paintBaseValue, edited->MinValue(), edited->MaxValue());
    // These index the previous envelope's vertices and may lie past the end of the new one's.
    hoverVertexIndex = -1;
    captureVertexIndex = -1;
    paintHoverSectionX = -1;
    Viewport::StartEditEnvelope(edited);
}

float CurveViewport::GetEnvelopeDuration() const
{
    const Curve* curve = GetCurve();
    // The fallback of 1 matches the normalised length of a curve and keeps best fit from dividing
    // by a missing duration.
    if (!curve || curve->Vertices().empty())
        return 1.0f;
    return curve->Vertices().back().x;
}

void CurveViewport::MarkEdited()
{
    if (CurveEnvelopeBase* base = CurveEnvBase())
        base->MarkCustomPreset();
}

} // namespace ostra
