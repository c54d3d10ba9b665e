/*
 * Computes the geometry of an FM algorithm diagram in control pixels: boxes, output lines and
 * feedback loops. LayoutOperators first places and shifts all the boxes and only then builds
 * lines, since a line needs the final rectangles of both its ends. ModulatorLines and CarrierLine
 * also return an ExitAnchor, a point a little way along an output, and FeedbackLoop starts from
 * there.
 */
#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>

#include "editors/instrument/controls/FMAlgorithmControl.h"

namespace ostra {

namespace {

constexpr int kMaxTargets = 4;
// Ranks of the exits a modulator's path may take; the feedback loop starts
// from the highest.
constexpr int kRankRightSide = 5;
constexpr int kRankRightBelow = 4;
constexpr int kRankStraightDown = 3;
constexpr int kRankLeftSide = 2;
constexpr int kRankLeftBelow = 1;
constexpr int kRankCarrier = 0;

int CentreX(const Rectangle& r) { return r.x + r.width / 2; }
int CentreY(const Rectangle& r) { return r.y + r.height / 2; }

// The point where a feedback loop leaves an output path. A rank of -1 says that no path was found,
// and the loop is then left out.
struct ExitAnchor {
    int x = 0, y = 0, rank = -1;
};

std::vector<float> Polyline(std::initializer_list<int> coordinates)
{
    std::vector<float> points;
    points.reserve(coordinates.size());
    for (int v : coordinates)
        points.push_back(float(v));
    return points;
}

// Moves a coordinate by step toward the other, without stopping at it: from 10 to 50 by 4 gives
// 14, and equal coordinates stay put.
int Toward(int from, int to, int step) { return from == to ? from : (to > from ? from + step : from - step); }

// Chooses a route by the target's column. With several targets the path leaves from the side, runs
// level and drops onto the target's top. With one it leaves from the bottom, drops to the target's
// centre height and enters the side facing the source. A target in the same column gets a straight
// line in both cases.
std::vector<float> ModulationPath(const Rectangle& r, const Rectangle& t, bool severalTargets, int& rank)
{
    const int cx = CentreX(r), cy = CentreY(r), bottom = r.y + r.height, right = r.x + r.width;
    const int tcx = CentreX(t), tcy = CentreY(t), tright = t.x + t.width;
    if (t.x > r.x) {
        rank = severalTargets ? kRankRightSide : kRankRightBelow;
        return severalTargets ? Polyline({right, cy, tcx, cy, tcx, t.y}) : Polyline({cx, bottom, cx, tcy, t.x, tcy});
    }
    if (t.x == r.x) {
        rank = kRankStraightDown;
        return Polyline({cx, bottom, tcx, t.y});
    }
    rank = severalTargets ? kRankLeftSide : kRankLeftBelow;
    return severalTargets ? Polyline({r.x, cy, tcx, cy, tcx, t.y}) : Polyline({cx, bottom, cx, tcy, tright, tcy});
}

ExitAnchor ModulatorLines(const FMAlgorithmOpInfo& op, std::span<FMAlgorithmControl::OperatorRenderInfo> all,
                      FMAlgorithmControl::OperatorRenderInfo& info, int s)
{
    const bool severalTargets = std::popcount(uint32_t(op.OutputMask)) > 1;
    ExitAnchor anchor;
    for (int k = 0; k < kMaxTargets; k++) {
        // Bit k stands for the operator at index k, labelled k + 1: a mask of 6 draws lines to
        // operators 2 and 3. A bit beyond the last operator is skipped.
        if (!(op.OutputMask & (1 << k)) || size_t(k) >= all.size())
            continue;
        int rank = 0;
        std::vector<float> line = ModulationPath(info.Rect, all[size_t(k)].Rect, severalTargets, rank);
        // The strict comparison keeps the first path on a tie. The first segment is level or
        // upright, so moving s / 8 from its start toward its end stays on the line.
        if (rank > anchor.rank) {
            const int x0 = int(line[0]), y0 = int(line[1]), x1 = int(line[2]), y1 = int(line[3]);
            anchor = {Toward(x0, x1, s / 8), Toward(y0, y1, s / 8), rank};
        }
        info.OutputLines.push_back(std::move(line));
    }
    return anchor;
}

// At size 40 with a bus, the path drops 10, runs across to busX and drops another 10; a lone
// carrier gets just the first drop. The anchor lies 5 below the box, halfway down that drop.
ExitAnchor CarrierLine(FMAlgorithmControl::OperatorRenderInfo& info, int s, int busX, bool bus)
{
    const int cx = CentreX(info.Rect), bottom = info.Rect.y + info.Rect.height;
    if (bus)
        info.OutputLines.push_back(
            Polyline({cx, bottom, cx, bottom + s / 4, busX, bottom + s / 4, busX, bottom + s / 4 + s / 4}));
    else
        info.OutputLines.push_back(Polyline({cx, bottom, cx, bottom + s / 4}));
    return {cx, bottom + s / 8, kRankCarrier};
}

std::vector<float> FeedbackLoop(const Rectangle& r, ExitAnchor a, int s)
{
    const int cx = CentreX(r), above = r.y - s / 8 - 1;
    // A side exit already stands clear of the box; a bottom exit first steps
    // right so the loop does not run over the box.
    const bool sideExit = a.rank == kRankLeftSide || a.rank == kRankRightSide;
    if (sideExit)
        return Polyline({a.x, a.y, a.x, above, cx, above, cx, r.y});
    // A bottom exit starts at the box's centre, so this clears the right edge by s / 8: at size 40
    // the step is 25 and the edge is 20 away.
    const int x = a.x + s / 2 + s / 8;
    return Polyline({a.x, a.y, x, a.y, x, above, cx, above, cx, r.y});
}

} // namespace

int FMAlgorithmControl::LayoutOperators(const FMAlgorithm& ops, int width, int height, int margin,
                                        std::vector<OperatorRenderInfo>& out)
{
    out.clear();
    // Four boxes with three gaps of a quarter box take 4.75 box sizes, so dividing by 5.25 leaves
    // half a box for lines and loops. A side of 212 with margin 2 gives 40, and the smaller side
    // decides.
    const int s = int(std::round(std::min(double(width - margin) / 5.25, double(height - margin) / 5.25)));
    if (s < 1 || ops.empty())
        return 0;
    const int pitch = s + s / 4;
    int minX = INT_MAX, minY = INT_MAX, maxRight = INT_MIN, maxBottom = INT_MIN, carrierSum = 0, carriers = 0;
    for (size_t j = 0; j < ops.size(); j++) {
        OperatorRenderInfo info;
        // Positions are grid cells: at size 40 the pitch is 50, so column 2 starts at 100 before
        // the shift.
        info.Rect = Rectangle(pitch * ops[j].Position.x, pitch * ops[j].Position.y, s, s);
        info.Label = std::to_string(j + 1);
        info.Carrier = ops[j].OutputMask == 0;
        minX = std::min(minX, info.Rect.x);
        minY = std::min(minY, info.Rect.y);
        maxRight = std::max(maxRight, info.Rect.x + s);
        maxBottom = std::max(maxBottom, info.Rect.y + s);
        if (info.Carrier) {
            carrierSum += info.Rect.x + s / 2;
            carriers++;
        }
        out.push_back(std::move(info));
    }
    const int dx = (width + minX - maxRight) / 2, dy = (height + minY - maxBottom) / 2;
    for (OperatorRenderInfo& info : out) {
        info.Rect.x += dx;
        info.Rect.y += dy;
    }
    // The bus runs at the mean of the carrier centres. They were summed before the shift, hence
    // the added dx: centres 20 and 70 give 45 + dx. Without carriers the test avoids a division by
    // zero.
    const int busX = (carriers > 0 ? carrierSum / carriers : 0) + dx;
    for (size_t j = 0; j < ops.size(); j++) {
        // The vector no longer grows in this loop, so this reference and the span over all boxes
        // stay valid.
        OperatorRenderInfo& info = out[j];
        const ExitAnchor anchor = info.Carrier ? CarrierLine(info, s, busX, carriers > 1)
                                           : ModulatorLines(ops[j], out, info, s);
        if (ops[j].FeedbackAllowed && anchor.rank >= 0)
            info.FeedbackLine = FeedbackLoop(info.Rect, anchor, s);
    }
    return s;
}

} // namespace ostra
