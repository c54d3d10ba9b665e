// The paint tool: a stroke stamps the chosen shape into every grid section
// it crosses, at levels between the stroke's ends.
#include <algorithm>
#include <cmath>

#include "editors/instrument/envelopes/CurveViewport.h"
#include "editors/instrument/envelopes/EnvelopePaintShape.h"
#include "model/envelopes/CurveEnvelope.h"

namespace ostra {

namespace {

constexpr float VertexTolerance = 0.0001f;

// The vertex within the tolerance of a time, searching from the end.
int LastVertexAtTime(const Curve& curve, float time)
{
    const auto& v = curve.Vertices();
    for (int i = int(v.size()) - 1; i >= 0; --i)
        if (std::fabs(v[size_t(i)].x - time) < VertexTolerance)
            return i;
    return -1;
}

// A vertex at `time` carrying the curve's value there; returns its index.
int InsertVertexOnCurve(CurveEnvelopeBase& envelope, float time)
{
    const Curve& curve = envelope.GetCurve();
    const int index = curve.GetSegmentAtTime(time) + 1;
    envelope.AddVertex(PointF(time, curve.GetValueAtTime(time)), 0.0f, index);
    return index;
}

} // namespace

void CurveViewport::Paint(Point pointer, CaptureOperationState state)
{
    CurveEnvelope* envelope = GetCurveEnvelope();
    if (!envelope)
        return;
    const int a = GetPaintSectionAtPosition(lastPaintPosition.x);
    const int b = GetPaintSectionAtPosition(pointer.x);
    const float ya = Editor().PixelYToEnvelope(lastPaintPosition.y, true);
    const float yb = Editor().PixelYToEnvelope(pointer.y, true);
    Editor().ConditionalBeginEnvelopeTransaction(state, false);
    if (a >= 0 && b >= 0) {
        Curve& curve = envelope->GetCurve();
        const float g = float(envelope->GridX());
        const auto shape = EnvelopePaintShape::Shape(paintShape);
        // A fast stroke skips sections; each one it crossed gets a value
        // between the stroke's ends.
        for (int i = std::min(a, b); i <= std::max(a, b); ++i) {
            const float h = a == b ? yb : ya + (yb - ya) * float(i - a) / float(b - a);
            const float l = float(i) / g, r = float(i + 1) / g;
            int left = curve.FindVertexAtTime(l, VertexTolerance);
            if (left < 0)
                left = InsertVertexOnCurve(*envelope, l);
            int right = LastVertexAtTime(curve, r);
            if (right < 0)
                right = InsertVertexOnCurve(*envelope, r);
            for (int k = right - 1; k > left; --k)
                envelope->DeleteVertex(k);
            // Inserted before the right end one after the other from the
            // last point, the points end up in ascending order.
            for (auto point = shape.rbegin(); point != shape.rend(); ++point) {
                bool snapped = false;
                const PointF p(l + point->x * (r - l),
                               SnapY(paintBaseValue * (1.0f - point->y) + h * point->y, snapped));
                const int existing = curve.FindVertexAtTime(p.x, VertexTolerance);
                if (p.x < VertexTolerance || (p.x >= 1.0f - VertexTolerance && existing >= 0))
                    curve.SetVertex(p.x < VertexTolerance ? 0 : existing, p, true);
                else
                    envelope->AddVertex(p, 0.0f, left + 1);
            }
        }
        envelope->MarkCustomPreset();
        MarkDirty();
    }
    Editor().ConditionalEndEnvelopeTransaction(state);
    lastPaintPosition = pointer;
}

} // namespace ostra
