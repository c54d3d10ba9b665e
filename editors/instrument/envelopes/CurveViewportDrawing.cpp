/*
 * Draws the viewport from back to front: background and grids go to the background command list,
 * then the curve, the playing values and the handles to the default one. FlattenVisibleSegments
 * turns the visible part of the curve into points of time and normalised value, and a transform in
 * RenderCurve maps them to pixels. It also sets the range of drawn segments that RenderVertices
 * reads, so it has to run first in each drawing. RenderVerticalGrid serves the viewport and the
 * time ruler alike, choosing lines and labels by the pixels available.
 */
#include "editors/instrument/envelopes/CurveViewport.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numeric>
#include <utility>
#include <vector>

#include "editors/frame/EditorUtils.h"
#include "editors/instrument/envelopes/CurveHandles.h"
#include "editors/instrument/envelopes/CurveViewportPixelMapping.h"
#include "engine/readback/ReadbackQueries.h"
#include "model/envelopes/AdsrEnvelope.h"
#include "model/envelopes/CurveEnvelope.h"
#include "model/envelopes/EnvelopeUnits.h"
#include "model/parameters/ParameterController.h"
#include "platform/formatters/StringFormatters.h"
#include "render/CommandList.h"
#include "render/GraphicsBase.h"
#include "render/TextFlags.h"
#include "render/Theme.h"
#include "render/text/Font.h"

namespace ostra {

namespace {

constexpr const char* QuarterNoteSign = "\xE2\x99\xA9";
constexpr const char* PiSign = "\xCF\x80";
constexpr int LightLineAlpha = 0x5C;
constexpr int FillAlpha = 0x20;
constexpr int PaintHighlightAlpha = 0x80;
// Segments narrower than this many pixels are drawn straight: their bends
// would not show, and a long curve at best fit has thousands of them.
constexpr float MinSubdividedSegmentPixels = 2.0f;
// Points per drawing call, well inside one vertex batch of a smooth line.
constexpr int PointsPerChunk = 4096;

// Writes the end points of segments too narrow to bend, keeping at most four
// points per pixel column (its first, lowest, highest and last): the column
// shows the span they cover, and a long curve at best fit has thousands.
class ColumnRuns {
public:
    // Keeps references to the caller's buffer and float count, so points written in between by
    // other code move the place where the next run starts. The buffer must already be large
    // enough, as nothing here grows it.
    ColumnRuns(std::vector<float>& points, int& count) : points(points), count(count) {}

    // Slots 0 to 3 hold the first, lowest inner, highest inner and last point. Values 5, 3, 1, 4
    // in one column are stored as 5, 1, 3, 4; a further 0 first moves the old last value 4 into
    // the highest slot and then takes its place, giving 5, 1, 4, 0.
    void Append(float x, float y, int column)
    {
        if (column != runColumn) {
            runColumn = column;
            runStart = count;
            runPoints = 0;
        }
        if (runPoints < 4) {
            Write(count, x, y);
            count += 2;
            // The inner points arrive in time order and are sorted by value only once the run is
            // full. This may reverse their times, which does not show within a single pixel
            // column.
            if (++runPoints == 4 && Y(1) > Y(2))
                SwapSlots(1, 2);
            return;
        }
        // The last point becomes an inner one: it may widen the span.
        if (Y(3) < Y(1))
            CopySlot(3, 1);
        else if (Y(3) > Y(2))
            CopySlot(3, 2);
        // Overwrites slot 3, six floats into the run, and leaves the count alone: from here on the
        // column takes no more space.
        Write(runStart + 6, x, y);
    }
    // Points written by others end the run.
    void Break() { runColumn = std::numeric_limits<int>::min(); }

private:
    float Y(int slot) const { return points[size_t(runStart + 2 * slot + 1)]; }
    void Write(int at, float x, float y)
    {
        points[size_t(at)] = x;
        points[size_t(at) + 1] = y;
    }
    void CopySlot(int from, int to)
    {
        Write(runStart + 2 * to, points[size_t(runStart + 2 * from)], Y(from));
    }
    void SwapSlots(int a, int b)
    {
        std::swap(points[size_t(runStart + 2 * a)], points[size_t(runStart + 2 * b)]);
        std::swap(points[size_t(runStart + 2 * a + 1)], points[size_t(runStart + 2 * b + 1)]);
    }

    std::vector<float>& points;
    int& count;
    int runColumn = std::numeric_limits<int>::min();
    int runStart = 0;
    int runPoints = 0;
};

std::string FractionText(int64_t numerator, int64_t denominator)
{
    // The gcd of 0 and d is d, so a zero numerator yields plain "0". The lower bound of 1 avoids a
    // division by zero when both are 0. 6/8 becomes "3/4" and 8/4 becomes "2".
    const int64_t divisor = std::max<int64_t>(1, std::gcd(numerator, denominator));
    numerator /= divisor;
    denominator /= divisor;
    return denominator == 1 ? std::to_string(numerator)
                            : std::to_string(numerator) + "/" + std::to_string(denominator);
}

// The step's share of the duration as a reduced fraction: a duration of 4/1 on a grid of 16 gives
// 24/16 at step 6, shown as 3/2 before the sign. Widening to 64 bits comes before the products so
// that they cannot overflow an int.
std::string BeatFormLabel(const CurveEnvelope& envelope, int step, const char* sign)
{
    const Rational& duration = envelope.TempoDuration();
    return FractionText(int64_t(duration.Numerator) * step, int64_t(duration.Denominator) * envelope.GridX()) + sign;
}

} // namespace

std::string CurveViewport::GridLabel(int step) const
{
    const CurveEnvelope* envelope = GetCurveEnvelope();
    if (!envelope)
        return {};
    if (envelope->Units() == EnvelopeUnits::Seconds) {
        // Rounding to whole milliseconds comes before the test for whole seconds, so a tiny
        // floating-point error cannot turn "1s" into another text. Over 2 seconds on a grid of 8,
        // step 1 reads "250ms", step 4 "1s" and step 6 "1500ms".
        const long ms = std::lround(double(step) * double(envelope->TimeDuration()) * 1000.0 / envelope->GridX());
        return ms % 1000 != 0 ? std::to_string(ms) + "ms" : std::to_string(ms / 1000) + "s";
    }
    return BeatFormLabel(*envelope, step, envelope->Units() == EnvelopeUnits::Phase ? PiSign : QuarterNoteSign);
}

void CurveViewport::RenderVerticalGrid(CommandList& c, int height, int offsetX, bool labels, bool inRuler) const
{
    const EnvelopeEditor& editor = Editor();
    const float h = float(height);
    const Font* font = ViewportFont();
    const int labelMargin = TimelineLabelMargin();
    // In the ruler the text is centred over the full height; in the viewport it stays at the top,
    // clear of the curve's middle.
    const auto label = [&](const std::string& text, int x) {
        if (inRuler)
            c.DrawText(text, font, float(x + labelMargin), 0.0f, Theme::LightGreyColor1, TextLeft | TextMiddle, 0.0f,
                       h);
        else
            c.DrawText(text, font, float(x + labelMargin), 0.0f, Theme::LightGreyColor1);
    };
    if (adsr) {
        const float t0 = editor.PixelXToEnvelope(0);
        const float t1 = editor.PixelXToEnvelope(Width());
        // Pixels per second, the measure for all the density choices below. With millisecond
        // labels 30 pixels wide, lines at tenths appear from 150 pixels per second and their
        // labels from 360, where a tenth spans 36 pixels, or 1.2 labels.
        const int w = editor.EnvelopeToPixelX(1.0f) - editor.EnvelopeToPixelX(0.0f);
        const bool tenths = w >= 5 * millisecondLabelSizeX;
        const bool secondLabels = labels && float(w) >= 1.2f * float(secondLabelSizeX);
        const bool tenthLabels = secondLabels && w >= 12 * millisecondLabelSizeX;
        // Counting in whole tenths keeps the positions free of accumulated error. Starting at the
        // full second left of the edge, 20 for a left edge at 2.37, still draws labels that begin
        // outside the view and reach into it.
        const int first = std::max(0, 10 * int(std::floor(t0)));
        const int last = std::max(first, int(std::floor(10.0f * t1)));
        for (int i = first; i <= last; ++i) {
            const bool whole = i % 10 == 0;
            if (i == 0 || (!whole && !tenths))
                continue;
            const int x = editor.EnvelopeToPixelX(float(i) / 10.0f) + offsetX;
            if (whole)
                c.DrawLine(float(x), 0.0f, float(x), h, Theme::BlackColor, compact ? 1 : 3);
            else
                c.DrawLine(float(x), 0.0f, float(x), h, Theme::BlackColor.Transparent(LightLineAlpha));
            if (whole ? secondLabels : tenthLabels)
                label(StringFormatters::SecondsCompactFormatter.Format(float(i) / 10.0f, StringFormatMode::Display), x);
        }
        return;
    }
    const CurveEnvelope* envelope = GetCurveEnvelope();
    if (!envelope)
        return;
    // Both the step width and the line positions divide by the grid count, so 0 is raised to 1.
    const int g = std::max(1, envelope->GridX());
    const int stepWidth = editor.EnvelopeToPixelX(1.0f / float(g)) - editor.EnvelopeToPixelX(0.0f);
    // The last step reduces to the whole duration, which is often short, so the step before it
    // serves as the estimate for a long label. Its beat form is used for every unit.
    const int widest = font ? font->MeasureString(BeatFormLabel(*envelope, g - 1, QuarterNoteSign)) : 0;
    const bool showLabels = labels && float(stepWidth) > 1.2f * float(widest);
    // Starts at 1 because time 0 gets no line, and includes the last step, which marks the end of
    // the curve.
    for (int i = 1; i <= g; ++i) {
        const int x = editor.EnvelopeToPixelX(float(i) / float(g)) + offsetX;
        c.DrawLine(float(x), 0.0f, float(x), h, Theme::BlackColor);
        if (showLabels)
            label(GridLabel(i), x);
    }
}

void CurveViewport::RenderBackground(GraphicsBase& g)
{
    Viewport::RenderBackground(g);
    const CurveEnvelope* envelope = GetCurveEnvelope();
    // The section index has a meaning only on a curve envelope's grid; -1 means the pointer is
    // over no section.
    if (adsr || !envelope || !paintMode || paintHoverSectionX < 0)
        return;
    const float gridX = float(envelope->GridX());
    // Section 3 of a 16-step grid covers times 3/16 to 4/16. Each edge goes through the same
    // time-to-pixel mapping as the grid lines, so the highlight lines up with them.
    g.BackgroundCommandList().FillRectangle(
        float(Editor().EnvelopeToPixelX(float(paintHoverSectionX) / gridX)), 0.0f,
        float(Editor().EnvelopeToPixelX(float(paintHoverSectionX + 1) / gridX)), float(Height()),
        Theme::DarkGreyColor4.Transparent(PaintHighlightAlpha));
}

void CurveViewport::FlattenVisibleSegments()
{
    // Cleared before the early return, so that a missing or too short curve leaves no points or
    // segments of an earlier drawing behind.
    curvePointFloats = 0;
    firstDrawnSegment = endDrawnSegment = 0;
    const Curve* curve = GetCurve();
    const Envelope* envelope = EditedEnvelope();
    if (!curve || curve->Vertices().size() < 2)
        return;
    const auto& v = curve->Vertices();
    const int segments = int(v.size()) - 1;
    const float t0 = Editor().PixelXToEnvelope(0), t1 = Editor().PixelXToEnvelope(Width());
    const auto byTime = [](const PointF& p, float t) { return p.x < t; };
    // The segment holding the left edge and the one holding the right edge,
    // each with one neighbour more.
    const int left = int(std::upper_bound(v.begin(), v.end(), t0, [](float t, const PointF& p) { return t < p.x; }) -
                         v.begin()) - 1;
    // Both searches need vertices sorted by time. For vertices at 0, 0.25, 0.5, 0.75 and 1 and a
    // view from 0.3 to 0.6, left is 1 and right is 3; with the neighbours, segments 0 to 3 are
    // drawn.
    const int right = int(std::lower_bound(v.begin(), v.end(), t1, byTime) - v.begin());
    firstDrawnSegment = std::clamp(left - 1, 0, segments - 1);
    // At least one segment remains even when the view lies wholly beyond the curve.
    endDrawnSegment = std::clamp(right + 1, firstDrawnSegment + 1, segments);
    // Room for a full subdivision of each segment plus the one start point. Narrow segments need
    // less. The buffer grows but does not shrink, so its size says nothing about how much is
    // valid.
    const size_t needed = size_t(endDrawnSegment - firstDrawnSegment) * FloatsPerVertex + 2;
    if (curvePoints.size() < needed)
        curvePoints.resize(needed);
    const float range = envelope->GridRange();
    // Maps grid values to 0..1: for a range of -1 to 1 the scale and bias are both 0.5, so value 0
    // lands at 0.5.
    const float scale = 1.0f / range, bias = -envelope->MinGridValue() / range;
    // The scroll offset is left out because the columns serve only to group points, not to place
    // them.
    const float pixelsPerTime = Editor().ZoomX() * float(Width()) * BaseScaleX();
    int n = 0;
    ColumnRuns runs(curvePoints, n);
    const auto column = [&](float time) { return int(std::floor(time * pixelsPerTime)); };
    const PointF start = v[size_t(firstDrawnSegment)];
    // Writes the shared start point once; after this each segment adds only what follows its own
    // start.
    runs.Append(start.x, start.y * scale + bias, column(start.x));
    for (int i = firstDrawnSegment; i < endDrawnSegment; ++i) {
        const PointF a = v[size_t(i)], b = v[size_t(i) + 1];
        if ((b.x - a.x) * pixelsPerTime < MinSubdividedSegmentPixels) {
            runs.Append(b.x, b.y * scale + bias, column(b.x));
            continue;
        }
        runs.Break();
        // The first segment writes its start point, which is already there.
        if (i == 0) {
            // One point larger than a segment's usual share, to hold the start point that the copy
            // then skips.
            std::array<float, FloatsPerVertex + 2> first{};
            const int written = curve->SubdivideSegment(0, first, scale, bias);
            std::copy(first.begin() + 2, first.begin() + written, curvePoints.begin() + n);
            n += written - 2;
            continue;
        }
        // The result is the number of floats written. Adding it to n also tells runs, which refers
        // to n, where its next point belongs.
        n += curve->SubdivideSegment(i, std::span<float>(curvePoints).subspan(size_t(n)), scale, bias);
    }
    curvePointFloats = n;
}

void CurveViewport::RenderCurve(GraphicsBase& g)
{
    CommandList& c = g.DefaultCommandList();
    const Envelope* envelope = EditedEnvelope();
    if (!envelope || !GetCurve())
        return;
    FlattenVisibleSegments();
    const float m = float(Editor().TopDownMargins());
    const float valueHeight = (float(Height()) - 2.0f * m) * Editor().ZoomY();
    const float sx = Editor().ZoomX() * float(Width()) * BaseScaleX();
    // Negative because values grow upwards and pixels downwards. At height 220, margin 10, zoom 1
    // and no scroll, value 0 lands at pixel 210 and value 1 at 10.
    const float sy = -valueHeight;
    const float tx = -float(Editor().ScrollX());
    const float ty = valueHeight + m - float(Editor().ScrollY());
    const Color color = Editor().EnvelopeColor();
    const int points = curvePointFloats / 2;
    if (points >= 2) {
        c.PushTransform(tx, ty, sx, sy);
        // The viewport's lower edge in curve units, so that the fill also covers the margin below
        // value 0: in the same example (220 - 210) / -200 = -0.05.
        const float bottom = (float(Height()) - ty) / sy;
        // Chunks share their end points so the line has no gaps.
        for (int start = 0; start < points - 1; start += PointsPerChunk - 1) {
            const int count = std::min(PointsPerChunk, points - start);
            const std::span<const float> chunk(curvePoints.data() + 2 * start, size_t(2 * count));
            c.FillAreaBelowCurve(chunk, bottom, color.Transparent(FillAlpha));
            c.DrawNiceSmoothLine(chunk, color, compact ? 2 : 4);
        }
        // Handles and playing values are placed in pixels, so the curve's transform has to be gone
        // before they are drawn.
        c.PopTransform();
    }
    RenderPreviewValues(c);
    RenderVertices(c);
}

void CurveViewport::RenderVertices(CommandList& c)
{
    // Relies on RenderCurve having checked that there is a curve.
    const Curve& curve = *GetCurve();
    const auto& v = curve.Vertices();
    const CurveViewportPixelMapping px(Editor());
    const Color color = Editor().EnvelopeColor();
    const bool capturing = captureVertexIndex >= 0;
    // A handle being dragged keeps the highlight whatever the pointer hovers over.
    const int highlighted = capturing ? captureVertexIndex : hoverVertexIndex;
    const bool highlightedIsPow = capturing ? captureVertexIsPow : hoverVertexIsPow;
    // A segment range has one more vertex than segments. With a single vertex the range is empty
    // and this still yields 1, so that vertex is drawn.
    const int end = std::min(endDrawnSegment + 1, int(v.size()));
    const auto draw = [&](const TextureAtlasRef& image, Point p, Color tint) {
        c.DrawTextureAtlasCentered(image, float(p.x), float(p.y), 1.0f, tint);
    };
    // The highlighted number counts segments when it stands for a curvature handle, so the vertex
    // with the same number must still be drawn here.
    for (int i = firstDrawnSegment; i < end; ++i)
        if (i != highlighted || highlightedIsPow)
            draw(imgVertex, px.Of(v[size_t(i)]), color);
    for (int i = firstDrawnSegment; i < endDrawnSegment; ++i)
        if (CurveSegmentHasHandle(curve, i) && (i != highlighted || !highlightedIsPow))
            draw(imgPowVertex, px.Of(CurveHandlePosition(curve, i)), color);
    // The highlighted handle goes on top.
    if (highlighted < 0)
        return;
    // The index is checked against the current vertex count before use, and a segment also needs
    // its end vertex. The drawn range is not consulted.
    if (highlightedIsPow && highlighted + 1 < int(v.size()) && CurveSegmentHasHandle(curve, highlighted))
        draw(imgPowVertex, px.Of(CurveHandlePosition(curve, highlighted)), Theme::WhiteColor);
    else if (!highlightedIsPow && highlighted < int(v.size()))
        draw(imgVertex, px.Of(v[size_t(highlighted)]), Theme::WhiteColor);
}

void CurveViewport::RenderPreviewValues(CommandList& c)
{
    std::array<EnvelopeTimeValue, EditorUtils::MaxReadbackEnvelopeValues> values{};
    // Only the first count entries are filled and read. RenderCurve calls this before
    // RenderVertices, so editing handles cover the markers.
    const int count = GetPlayingEnvelopeValues(values);
    const Color color = Editor().EnvelopeColor();
    for (int i = 0; i < count; ++i) {
        const Point p = Editor().EnvelopeToPixel(PointF(values[size_t(i)].Time, values[size_t(i)].Value));
        c.DrawLine(float(p.x), float(p.y), float(p.x), float(Height()), color, 3);
        c.DrawTextureAtlasCentered(imgVertex, float(p.x), float(p.y), 1.0f, color);
    }
}

void CurveViewport::OnRender(GraphicsBase& g)
{
    RenderBackground(g);
    // Each grid draws its own labels only when the editor lacks the scale or the time ruler for
    // that axis.
    RenderHorizontalGrid(g.BackgroundCommandList(), Width(), Editor().GetScale() == nullptr, false);
    RenderVerticalGrid(g.BackgroundCommandList(), Height(), 0, Editor().GetTimeline() == nullptr, false);
    RenderCurve(g);
    int alpha = 255;
    RenderEditingContextLabel(g, alpha);
}

} // namespace ostra
