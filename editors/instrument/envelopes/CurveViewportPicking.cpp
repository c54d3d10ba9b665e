#include "editors/instrument/envelopes/CurveViewport.h"

#include <algorithm>
#include <cmath>

#include "editors/frame/EditorUtils.h"
#include "editors/instrument/envelopes/CurveHandles.h"
#include "editors/instrument/envelopes/CurveViewportPixelMapping.h"
#include "model/envelopes/AdsrEnvelope.h"
#include "model/envelopes/CurveEnvelope.h"
#include "model/parameters/ParameterController.h"

namespace ostra {

namespace {

// Segments shorter or flatter than this have no curvature handle.
constexpr float HandleThreshold = 0.001f;

float PixelDistance(PointF p, Point q) { return std::hypot(p.x - float(q.x), p.y - float(q.y)); }

// The index range [first, end) of a sorted sequence of columns that lie
// strictly within `radius` of column x.
template <typename ColumnOf>
void ColumnWindow(int count, float x, float radius, ColumnOf columnOf, int& first, int& end)
{
    int lo = 0, hi = count;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (float(columnOf(mid)) > x - radius)
            hi = mid;
        else
            lo = mid + 1;
    }
    first = lo;
    hi = count;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (float(columnOf(mid)) >= x + radius)
            hi = mid;
        else
            lo = mid + 1;
    }
    end = lo;
}

} // namespace

bool CurveSegmentHasHandle(const Curve& curve, int segment)
{
    const auto& v = curve.Vertices();
    const PointF a = v[size_t(segment)], b = v[size_t(segment) + 1];
    return std::fabs(b.x - a.x) >= HandleThreshold && std::fabs(b.y - a.y) >= HandleThreshold;
}

// The curve's value at the middle of a segment that has a handle; the
// segment is known, so the search of the curve's own lookup is not needed.
PointF CurveHandlePosition(const Curve& curve, int segment)
{
    const PointF a = curve.Vertices()[size_t(segment)], b = curve.Vertices()[size_t(segment) + 1];
    const float x = (a.x + b.x) * 0.5f;
    float t = (x - a.x) / std::max(1e-8f, b.x - a.x);
    if (!curve.IsSegmentFlat(segment, true))
        t = curve.GetValueAtTimeInSegment(segment, t);
    return {x, (1.0f - t) * a.y + t * b.y};
}

namespace {

// The index ranges [first, end) of the vertices and of the handles whose
// columns lie strictly within `radius` of column x; both grow with the index.
void VerticesNearColumn(const Curve& curve, const CurveViewportPixelMapping& px, int x, int radius, int& first,
                        int& end)
{
    const auto& v = curve.Vertices();
    ColumnWindow(int(v.size()), float(x), float(radius), [&](int i) { return px.X(v[size_t(i)].x); }, first, end);
}

void HandlesNearColumn(const Curve& curve, const CurveViewportPixelMapping& px, int x, int radius, int& first,
                       int& end)
{
    const auto& v = curve.Vertices();
    const int segments = std::max(0, int(v.size()) - 1);
    ColumnWindow(
        segments, float(x), float(radius), [&](int i) { return px.X((v[size_t(i)].x + v[size_t(i) + 1].x) * 0.5f); },
        first, end);
}

} // namespace

int CurveViewport::GetVertexOrPowVertexAtPosition(PointF p, bool includePow, bool& isPow) const
{
    isPow = false;
    const Curve* curve = GetCurve();
    if (!curve)
        return -1;
    const AdsrEnvelope* adsrEnvelope = adsr ? GetAdsrEnvelope() : nullptr;
    // With no hold the hold end lies on the attack end and cannot be told apart.
    const int excluded = adsrEnvelope && adsrEnvelope->HoldTime() == 0.0f ? AdsrEnvelope::HoldEndVertex : -1;
    const auto& v = curve->Vertices();
    const CurveViewportPixelMapping px(Editor());
    const float radius = float(vertexPickRadius);
    // Columns are whole pixels, so any pixel within the radius lies within
    // one column more of it.
    const int column = int(std::floor(p.x));
    int best = -1;
    float bestDistance = radius;
    int first = 0, end = 0;
    VerticesNearColumn(*curve, px, column, vertexPickRadius + 1, first, end);
    for (int i = end - 1; i >= first; --i) {
        if (i == excluded)
            continue;
        const float d = PixelDistance(p, px.Of(v[size_t(i)]));
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    if (includePow) {
        HandlesNearColumn(*curve, px, column, vertexPickRadius + 1, first, end);
        for (int i = end - 1; i >= first; --i) {
            if (!CurveSegmentHasHandle(*curve, i))
                continue;
            const float d = PixelDistance(p, px.Of(CurveHandlePosition(*curve, i)));
            if (d < bestDistance) {
                bestDistance = d;
                best = i;
                isPow = true;
            }
        }
    }
    return best;
}

int CurveViewport::GetPaintSectionAtPosition(int x) const
{
    const CurveEnvelope* envelope = GetCurveEnvelope();
    if (!envelope)
        return -1;
    const float t = Editor().PixelXToEnvelope(x);
    if (!(t >= 0.0f && t < 1.0f))
        return -1;
    return int(std::floor(t * float(envelope->GridX())));
}

float CurveViewport::SnapX(float time, bool& snapped) const
{
    snapped = false;
    const CurveEnvelope* envelope = GetCurveEnvelope();
    if (!snapX || !envelope)
        return time;
    const float g = float(std::max(1, envelope->GridX()));
    const float lo = std::floor(time * g) / g;
    const float hi = std::ceil(time * g) / g;
    const int px = Editor().EnvelopeToPixelX(time);
    const int dLo = std::abs(px - Editor().EnvelopeToPixelX(lo));
    const int dHi = std::abs(px - Editor().EnvelopeToPixelX(hi));
    if (dLo <= dHi && dLo < snapDistance) {
        snapped = true;
        return lo;
    }
    if (dHi < dLo && dHi < snapDistance) {
        snapped = true;
        return hi;
    }
    return time;
}

float CurveViewport::SnapY(float value, bool& snapped) const
{
    snapped = false;
    const Envelope* envelope = EditedEnvelope();
    if (!snapY || !envelope || !envelope->Parameter())
        return value;
    return EditorUtils::SnapParameterValue(
        Context(), *envelope->Parameter(), envelope->ParameterController(), Editor().VirtualSizeYWithoutTopDownMargins(),
        value, [this](float v) { return float(Editor().EnvelopeToPixelY(v)); }, snapped, SnapMode::Auto);
}

PointF CurveViewport::SnapVertex(PointF p) const
{
    bool snapped = false;
    const float time = adsr ? p.x : SnapX(p.x, snapped);
    return {time, SnapY(p.y, snapped)};
}

int CurveViewport::FindVertexToSnapX(int x) const
{
    const Curve* curve = GetCurve();
    if (!curve)
        return -1;
    const auto& v = curve->Vertices();
    int best = -1;
    int bestDistance = snapDistance;
    // Columns grow with the index, so the nearest lies beside the first
    // vertex at or right of x.
    int first = 0, end = 0;
    VerticesNearColumn(*curve, CurveViewportPixelMapping(Editor()), x, 0, first, end);
    for (int i : {first - 1, first}) {
        if (i < 0 || i >= int(v.size()))
            continue;
        // The lowest of equally near vertices: walk back over equal columns.
        int k = i;
        const int column = Editor().EnvelopeToPixelX(v[size_t(k)].x);
        while (k > 0 && Editor().EnvelopeToPixelX(v[size_t(k) - 1].x) == column)
            --k;
        const int d = std::abs(column - x);
        if (d < bestDistance || (d == bestDistance && k < best)) {
            bestDistance = d;
            best = k;
        }
    }
    return best;
}

} // namespace ostra
