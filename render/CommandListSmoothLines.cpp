// Anti-aliased open polylines joined at their corners: one quad per segment,
// a join triangle (or a sharp mitred join) at each turn and optional soft
// caps, all faded across the line from the signed distance byte.
#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "platform/Utils.h"
#include "render/CommandList.h"
#include "render/GraphicsBase.h"
#include "render/types/PointF.h"

namespace ostra {

namespace {

// A sharp turn, kept until all segment quads are written. pi and ci number the quads before and
// after it, x and y lie just inside the turn, ox and oy on its outer side, and side is the sign of
// the outer edge's distance.
struct CornerInfo {
    int pi = 0;
    int ci = 0;
    float x = 0, y = 0;
    float ox = 0, oy = 0;
    float cos = 0;
    int side = 1;
};

PointF Normalized(float x, float y)
{
    Utils::Normalize(x, y);
    return PointF(x, y);
}

float Dot(PointF a, PointF b) { return a.x * b.x + a.y * b.y; }

} // namespace

void CommandList::DrawNiceSmoothLine(std::span<const float> points, Color color, int width, bool highQualityCorners,
                                     bool smoothTipStart, bool smoothTipEnd)
{
    const int n = int(points.size() / 2);
    if (n < 2)
        throw std::out_of_range("a smooth line needs two points");
    const int w = width + graphics->LineWidthBias();
    const float h = float(w) * 0.5f;
    // An odd width shifts the points by 0.49 through the transform stack, so each way out from
    // here has to pop it, and only after the last call of point(), which reads the transform.
    const bool odd = w % 2 == 1;
    if (odd)
        xform->PushTranslation(0.49f, 0.49f);
    const auto point = [&](int i) {
        float x = points[size_t(2 * i)], y = points[size_t(2 * i + 1)];
        xform->TransformPoint(x, y);
        return PointF(x, y);
    };

    const int segments = n - 1;
    const int tips = (smoothTipStart ? 1 : 0) + (smoothTipEnd ? 1 : 0);
    // Room is requested for the worst case, with each turn mitred at 2 vertices and 6 indices.
    // Three points with both caps ask for 8 + 2 + 12 = 22 vertices and 12 + 6 + 24 = 42 indices.
    LineSmoothBatch* batch =
        GetLineSmoothBatch(4 * segments + 2 * (segments - 1) + 6 * tips, 6 * segments + 6 * (segments - 1) + 12 * tips);
    if (!batch) {
        if (odd)
            xform->PopTransform();
        return;
    }
    const uint8_t depth = graphics->DepthValue();
    const auto wb = uint8_t(w);
    // Distances run from -w to w across a line w wide, so one unit is half a pixel.
    const auto plus = int8_t(w), minus = int8_t(-w);
    const uint16_t base = batch->NextVertex();
    // Quad i owns the vertices 4i to 4i + 3 after base. This holds only because cap and mitre
    // vertices are added after the last quad.
    const auto at = [&](int offset) { return uint16_t(base + offset); };

    static thread_local std::vector<CornerInfo> corners;
    corners.clear();
    const PointF first = point(0), second = point(1);
    PointF cur = first;
    PointF dPrev = Normalized(first.x - (2 * first.x - second.x), first.y - (2 * first.y - second.y));
    for (int k = 0; k < segments; k++) {
        const PointF next = point(k + 1);
        const PointF d = Normalized(next.x - cur.x, next.y - cur.y);
        const float hx = h * d.x, hy = h * d.y;
        const LineSmoothRoom room = ClaimLineSmoothRoom(*batch, 4, 6);
        const uint16_t b = room.base;
        const float quad[] = {cur.x - hy, cur.y + hx, cur.x + hy, cur.y - hx,
                              next.x - hy, next.y + hx, next.x + hy, next.y - hx};
        std::copy(std::begin(quad), std::end(quad), room.vertices);
        room.distances[0] = room.distances[2] = minus;
        room.distances[1] = room.distances[3] = plus;
        std::fill_n(room.widths, 4, wb);
        std::fill_n(room.colors, 4, color);
        std::fill_n(room.depths, 4, depth);
        const uint16_t indices[] = {b, uint16_t(b + 1), uint16_t(b + 2), uint16_t(b + 1), uint16_t(b + 3),
                                    uint16_t(b + 2)};
        std::copy(std::begin(indices), std::end(indices), room.indices);

        // No corner at the first point (a repeated first point would
        // otherwise join to a segment that does not exist).
        const float c = Dot(d, PointF(-dPrev.x, -dPrev.y));
        // c is the cosine of the angle between the segments: -1 straight on, 0 at a right angle,
        // near 1 when the line doubles back. Straight runs need no join. A 60 degree turn gives
        // -0.5 and a plain triangle; a 135 degree turn gives 0.71 and, with high quality, a mitre.
        if (k > 0 && c > -0.999999f) {
            // q halves the angle on the inside of the turn, so cur - h * q lies on the outside.
            const PointF q = Normalized(d.x - dPrev.x, d.y - dPrev.y);
            const int side = dPrev.x * d.y - dPrev.y * d.x < 0 ? -1 : 1;
            const int p = k - 1;
            if (!highQualityCorners || c < 0.0f) {
                // Fills the wedge between the new quad's start edge and the previous quad's outer
                // end vertex, using vertices that already exist.
                batch->AddTriangle(b, uint16_t(b + 1), at(4 * p + (side == -1 ? 2 : 3)));
            } else {
                corners.push_back({p, k, cur.x + 0.1f * q.x, cur.y + 0.1f * q.y, cur.x - h * q.x, cur.y - h * q.y,
                                   c, side});
            }
        }
        dPrev = d;
        cur = next;
    }

    for (int tip = 0; tip < 2; tip++) {
        if (!(tip == 0 ? smoothTipStart : smoothTipEnd))
            continue;
        const PointF P = tip == 0 ? first : point(n - 1);
        const PointF Q = tip == 0 ? second : point(n - 2);
        // d points out of the line, so the cap reaches half a width past the end. Its four
        // triangles share the centre vertex, the only one with distance 0, so the fade runs both
        // sideways and outwards.
        const PointF d = Normalized(P.x - Q.x, P.y - Q.y);
        const float hx = h * d.x, hy = h * d.y;
        const uint16_t t = batch->NextVertex();
        batch->AddVertex(P.x - hy, P.y + hx, color, plus, wb, depth);
        batch->AddVertex(P.x, P.y, color, 0, wb, depth);
        batch->AddVertex(P.x + hy, P.y - hx, color, plus, wb, depth);
        batch->AddVertex(P.x + hx - hy, P.y + hy + hx, color, plus, wb, depth);
        batch->AddVertex(P.x + hx, P.y + hy, color, plus, wb, depth);
        batch->AddVertex(P.x + hx + hy, P.y + hy - hx, color, plus, wb, depth);
        batch->AddTriangle(t, uint16_t(t + 3), uint16_t(t + 1));
        batch->AddTriangle(uint16_t(t + 1), uint16_t(t + 3), uint16_t(t + 4));
        batch->AddTriangle(uint16_t(t + 1), uint16_t(t + 4), uint16_t(t + 5));
        batch->AddTriangle(uint16_t(t + 1), uint16_t(t + 5), uint16_t(t + 2));
    }

    for (const CornerInfo& corner : corners) {
        const uint16_t a = batch->NextVertex();
        const auto b = uint16_t(a + 1);
        batch->AddVertex(corner.x, corner.y, color, 0, wb, depth);
        // Has the same signed distance as the two outer quad vertices it connects, so the edge
        // fade continues round the corner.
        batch->AddVertex(corner.ox, corner.oy, color, int8_t(w * corner.side), wb, depth);
        if (corner.side == -1) {
            batch->AddTriangle(a, at(4 * corner.ci), b);
            batch->AddTriangle(a, b, at(4 * corner.pi + 2));
        } else {
            batch->AddTriangle(a, at(4 * corner.pi + 3), b);
            batch->AddTriangle(a, b, at(4 * corner.ci + 1));
        }
    }
    if (odd)
        xform->PopTransform();
}

} // namespace ostra
