/*
 * Applies one-shot edits and running drags to the edited envelope's curve inside editor
 * transactions. One-shot edits go through SingleStep, which opens and closes the transaction
 * around the change, while the drag handlers forward the capture state on each call so that begin
 * and end follow the gesture. Drags act on captureVertexIndex, which is set when a press is
 * hit-tested or when CreateVertex inserts a point; -1 means nothing is held.
 */
#include "editors/instrument/envelopes/CurveViewport.h"

#include <algorithm>
#include <cmath>

#include "controls/dialogs/ValueInputDialog.h"
#include "controls/menu/ContextMenuOption.h"
#include "controls/window/ControlWindow.h"
#include "controls/window/ToolkitApplication.h"
#include "editors/instrument/envelopes/CurveEnvelopeEditorTexts.h"
#include "model/envelopes/CurveEnvelope.h"
#include "model/parameters/ParameterInfo.h"
#include "platform/formatters/StringFormatters.h"

namespace ostra {

namespace {

constexpr float VertexTolerance = 0.0001f;

} // namespace

// Runs change synchronously between the Starting and Ending states, so callers may capture locals
// by reference and the whole change falls into one transaction.
void CurveViewport::SingleStep(const std::function<void()>& change)
{
    Editor().ConditionalBeginEnvelopeTransaction(CaptureOperationState::Starting, false);
    change();
    Editor().ConditionalEndEnvelopeTransaction(CaptureOperationState::Ending);
    MarkDirty();
}

// Returns the new vertex's index, or -1 when there is no envelope, the time is not strictly inside
// the duration, or a vertex is already there. It opens no transaction itself; CreateSingleVertex
// and CreateVertex supply one.
int CurveViewport::CreateVertexInternal(Point p)
{
    CurveEnvelopeBase* envelope = CurveEnvBase();
    if (!envelope)
        return -1;
    envelope->MarkCustomPreset();
    PointF point = SnapVertex(Editor().PixelToEnvelope(p, false));
    // The negated range also refuses a NaN time, which would pass a plain test for being too small
    // or too large.
    if (!(point.x > 0.0f && point.x < GetEnvelopeDuration()))
        return -1;
    point.y = std::clamp(point.y, envelope->MinValue(), envelope->MaxValue());
    if (envelope->FindVertex(point, VertexTolerance) >= 0)
        return -1;
    // Segment s runs from vertex s to s + 1, so a point in segment 2 is inserted as vertex 3 and
    // the times stay sorted.
    const int index = envelope->GetCurve().GetSegmentAtTime(point.x) + 1;
    envelope->AddVertex(point, 0.0f, index);
    return index;
}

void CurveViewport::CreateSingleVertex(Point p)
{
    SingleStep([&] { CreateVertexInternal(p); });
}

// The range check admits the first and last vertex; OnDoubleClickInternal is what keeps a double
// click from deleting those.
void CurveViewport::DeleteSingleVertex(int index)
{
    CurveEnvelopeBase* envelope = CurveEnvBase();
    if (!envelope || index < 0 || index >= int(envelope->GetCurve().Vertices().size()))
        return;
    SingleStep([&] { envelope->DeleteVertex(index); });
}

void CurveViewport::ResetSinglePow(int segment)
{
    Curve* curve = GetCurve();
    if (!curve || segment < 0 || segment >= int(curve->Powers().size()))
        return;
    SingleStep([&] { curve->SetPower(segment, 0.0f); });
}

void CurveViewport::EnterVertexValue(int index)
{
    CurveEnvelopeBase* envelope = CurveEnvBase();
    ControlWindow* window = ParentWindow();
    if (!envelope || !window || !envelope->Parameter() || index < 0 ||
        index >= int(envelope->GetCurve().Vertices().size()))
        return;
    const ParameterInfo& param = *envelope->Parameter();
    const StringFormatter& formatter =
        param.Formatter() ? *param.Formatter() : static_cast<const StringFormatter&>(StringFormatters::FloatFormatter0);
    valueDialog = std::make_unique<ValueInputDialog>(*window, param.LocalizedName(),
                                                     envelope->GetCurve().Vertices()[size_t(index)].y,
                                                     envelope->MinValue(), envelope->MaxValue(), formatter);
    // The answer arrives later, when the envelope may be gone or deselected and vertices deleted,
    // so pointer, selection and index are checked again before use.
    valueDialog->ShowDialogAsync([this, envelope, index](DialogResult result) {
        if (result != DialogResult::OK || !EnvelopeEditor::IsValidEnvelope(envelope) || envelope != CurveEnvBase())
            return;
        Curve& curve = envelope->GetCurve();
        if (index >= int(curve.Vertices().size()))
            return;
        // The dialog supplies just the value; the time is read from the curve now, so a vertex
        // moved meanwhile keeps its place.
        const PointF point(curve.Vertices()[size_t(index)].x, valueDialog->Value());
        SingleStep([&] {
            curve.SetVertex(index, point, true);
            envelope->MarkCustomPreset();
        });
    });
}

void CurveViewport::HandleVertexContextMenu(int index)
{
    if (ToolkitApplication* app = App())
        app->ShowContextMenuAsync(
            {ContextMenuOption("Type", CurveEnvelopeEditorTexts::EnterValueContext.Value(),
                               [this, index] { EnterVertexValue(index); })},
            ContextMenuNone, Color());
}

void CurveViewport::CreateVertex(Point pointer, CaptureOperationState state)
{
    // Every move starts again from the curve before the drag, so the vertex
    // follows the pointer and the whole drag is one step.
    Editor().ConditionalBeginEnvelopeTransaction(state, true);
    // A refused position gives -1, yet a later move can still create the vertex because each call
    // tries the position afresh.
    captureVertexIndex = CreateVertexInternal(pointer);
    Editor().ConditionalEndEnvelopeTransaction(state);
    MarkDirty();
}

void CurveViewport::DragVertex(Point pointer, CaptureOperationState state)
{
    CurveEnvelopeBase* envelope = CurveEnvBase();
    if (!envelope)
        return;
    Curve& curve = envelope->GetCurve();
    const int i = captureVertexIndex;
    const int count = int(curve.Vertices().size());
    // With nothing held, the state still passes through begin and end, so the gesture's
    // transaction is not left open.
    if (i < 0 || i >= count) {
        Editor().ConditionalBeginEnvelopeTransaction(state, false);
        Editor().ConditionalEndEnvelopeTransaction(state);
        return;
    }
    PointF p = SnapVertex(Editor().PixelToEnvelope(pointer, false));
    // The neighbours bound the time so that vertices stay sorted: between 0.2 and 0.5, a pointer
    // at 0.6 gives 0.5. In ADSR mode the right neighbour sets no limit.
    if (i > 0)
        p.x = std::max(p.x, curve.Vertices()[size_t(i) - 1].x);
    if (i < count - 1 && !adsr)
        p.x = std::min(p.x, curve.Vertices()[size_t(i) + 1].x);
    p.y = std::clamp(p.y, envelope->MinValue(), envelope->MaxValue());
    Editor().ConditionalBeginEnvelopeTransaction(state, false);
    curve.SetVertex(i, p, true);
    envelope->MarkCustomPreset();
    Editor().ConditionalEndEnvelopeTransaction(state);
    MarkDirty();
}

void CurveViewport::DragPowVertex(Point pointer, CaptureOperationState state)
{
    CurveEnvelopeBase* envelope = CurveEnvBase();
    if (!envelope)
        return;
    Curve& curve = envelope->GetCurve();
    const int i = captureVertexIndex;
    Editor().ConditionalBeginEnvelopeTransaction(state, false);
    if (i >= 0 && i + 1 < int(curve.Vertices().size())) {
        const float va = curve.Vertices()[size_t(i)].y, vb = curve.Vertices()[size_t(i) + 1].y;
        // Counted from the press and added to the power saved there, so repeated moves do not
        // accumulate.
        const float dy = float(pointer.y - captureStartY);
        // Speed grows with the segment's height, and the pointer's travel is divided by it: a
        // segment spanning half the grid range changes its power twice as fast per pixel as one
        // spanning all of it.
        const float speed = std::fabs((vb - va) / envelope->GridRange()) * PowDragSpeed * Editor().ZoomY();
        // A segment too flat to bend keeps its power rather than becoming NaN.
        float power = speed > 0.0f ? captureVertexCapturePow + dy / speed : captureVertexCapturePow;
        power = std::clamp(std::isnan(power) ? captureVertexCapturePow : power, Curve::MinPower, Curve::MaxPower);
        curve.SetPower(i, power);
        envelope->MarkCustomPreset();
    }
    Editor().ConditionalEndEnvelopeTransaction(state);
    MarkDirty();
}

} // namespace ostra
