// Drawing of the automation viewport: the grids, the selection rectangle,
// per instance the curve through its vertices, and under it the area of the
// value in force, which runs on across instances.
#include <cmath>

#include "editors/frame/EditorUtils.h"
#include "editors/frame/SnapPreset.h"
#include "editors/instrument/automation/AutomationViewport.h"
#include "model/song/AutomationPattern.h"
#include "model/song/AutomationTrack.h"
#include "model/song/Channel.h"
#include "model/song/Song.h"
#include "render/CommandList.h"
#include "render/text/Fonts.h"
#include "render/GraphicsBase.h"
#include "render/Theme.h"

namespace ostra {

// Paints the viewport from back to front: background and grids, selection rectangle, automation
// curves, then the context label and the play head. The visible bars found first limit both the
// vertical grid and the walk over the pattern instances. That walk fills two kinds of scratch
// buffers kept as members: the curve buffers start again for each visible instance, while the area
// buffer grows across all of them and is filled once at the end. Without a parameter, the
// horizontal grid and the curves are left out.
void AutomationEditor::Viewport::OnRender(GraphicsBase& g)
{
    AutomationTrack* track = editor.Track();
    const ParameterInfo* param = editor.Parameter();
    if (!track || !editor.Song())
        return;
    int32_t firstBar = 0, lastBar = 0;
    GetVisibleArea(firstBar, lastBar);
    CommandList& background = g.BackgroundCommandList();
    background.FillRectangle(0.0f, 0.0f, float(Width()), float(Height()), Theme::DarkGreyColor2);
    background.DrawRectangle(0.0f, 0.0f, float(Width() - 1), float(Height() - 1), Theme::BlackColor);
    EditorUtils::RenderPianoRollVerticalGrid(
        background, GetTheme(), *track, SnapPreset::Presets[size_t(editor.SnapPresetIndex())],
        [this](int32_t ticks, bool asPosition) { return TickToPixelX(ticks, asPosition); }, firstBar, lastBar,
        Height());
    if (param)
        EditorUtils::RenderParameterHorizontalGrid(
            background, GetFonts().FontSmall, Context(), *param, editor.ParameterOwner(), Width(),
            editor.VirtualSizeYWithoutTopDownMargins(), false, false, true, true,
            [this](float v) { return ParameterValueToPixelY(v); });
    RenderSelectionRect(g);
    if (param)
        RenderPatterns(g, firstBar, lastBar);
    EditorUtils::RenderEditingContextLabel(*this, editor.EditContext());
    editor.RenderPlayHead(g, false, Height(), 0);
}

void AutomationEditor::Viewport::RenderSelectionRect(GraphicsBase& g)
{
    if (!editor.IsSelectionRectValid())
        return;
    const float x0 = TickToPixelX(editor.SelectionRectTickMin(), true);
    const float x1 = TickToPixelX(editor.SelectionRectTickMax(), true);
    // A NaN bound means no limit in value, so the rectangle then reaches the viewport's edge on
    // that side.
    const float y0 = std::isnan(editor.SelectionRectValueMin()) ? 0.0f
                                                                 : ParameterValueToPixelY(editor.SelectionRectValueMin());
    const float y1 = std::isnan(editor.SelectionRectValueMax()) ? float(Height())
                                                                 : ParameterValueToPixelY(editor.SelectionRectValueMax());
    g.DefaultCommandList().FillRectangle(x0, std::min(y0, y1), x1, std::max(y0, y1),
                                         Color::FromArgb(0x10, Theme::LightGreyColor1));
}

// Each point takes two floats, so the last y is at size - 1 and the last x at size - 2; the code
// below relies on this layout.
void AutomationEditor::Viewport::AddAreaPoint(float x, float y)
{
    scratchArea.push_back(x);
    scratchArea.push_back(y);
}

// Keeps one colour per two coordinates. Colour p belongs to the line from point p - 1 to point p,
// so the first point's colour draws no line of its own.
void AutomationEditor::Viewport::AddCurvePoint(float x, float y, Color color)
{
    scratchCurveVerts.push_back(x);
    scratchCurveVerts.push_back(y);
    scratchCurveColors.push_back(color);
}

void AutomationEditor::Viewport::RenderPatterns(GraphicsBase& g, int32_t a, int32_t b)
{
    AutomationTrack* track = editor.Track();
    const ostra::Song* song = editor.Song();
    CommandList& c = g.DefaultCommandList();
    const Color channelColor = track->GetChannel() ? track->GetChannel()->GetColor() : Theme::LightGreyColor1;
    const bool interpolate = track->Interpolate();
    const auto& instances = track->PatternInstances();
    const int32_t count = int32_t(instances.size());
    // Must not be called while the area is empty, as the index would wrap around; its callers
    // check or add a point first.
    auto lastY = [this] { return scratchArea[scratchArea.size() - 1]; };
    const ParameterValueRows axis = Axis();

    scratchArea.clear();
    // If no instance lies at or after the first bar, the search result is raised to 0 and the loop
    // skips the instances that end before the view.
    const int32_t start = std::max(track->FindPatternInstanceIndexAtBar(a, PatternSearchMode::NextIfNotFound), 0);
    const int32_t previous = track->FindPatternInstanceIndexAtBar(a - 1, PatternSearchMode::PreviousIfNotFound);
    int32_t valueTick = 0;
    float value = track->GetCachedFinalValue(previous, valueTick);
    // When the view starts inside an instance, both searches give the same index and no point is
    // added yet; the loop then adds the carried value before the first vertex.
    if (previous < start)
        AddAreaPoint(TickToPixelX(valueTick, true), axis.Row(value));

    int32_t nextTick = -1;
    float nextValue = 0.0f;
    for (int32_t i = start; i < count; i++) {
        const PatternInstance& instance = instances[size_t(i)];
        const auto* pattern = static_cast<const AutomationPattern*>(instance.Pattern);
        const int32_t s = track->GetPatternInstanceStartTick(i);
        const int32_t length = track->GetPatternInstanceLengthInTick(i);
        const auto& vertices = pattern->Vertices();
        if (a >= instance.Bar + instance.Len)
            continue;
        // Past the right edge only the first vertex in force matters, as the target the area runs
        // towards. Instances without one are passed over until one is found.
        if (b < instance.Bar) {
            if (!vertices.empty() && vertices.front().Tick < length) {
                nextTick = s + vertices.front().Tick;
                nextValue = vertices.front().Value;
                break;
            }
            continue;
        }
        scratchCurveVerts.clear();
        scratchCurveColors.clear();
        // Vertices at or beyond the instance's length are not shown. Stopping at the first such
        // tick relies on the vertices being in ascending order.
        for (int32_t j = 0; j < int32_t(vertices.size()) && vertices[size_t(j)].Tick < length; j++) {
            const AutomationVertex& v = vertices[size_t(j)];
            const VertexKey key = MakeVertexKey(i, j);
            const bool hovered = editor.HoverVertex() == key;
            const bool selected = editor.IsVertexSelected(key);
            const float x = TickToPixelX(s + v.Tick, true);
            const float y = axis.Row(v.Value);
            // The area begins with the value the previous instances left behind, unless the vertex
            // sits at the song's very first tick, where nothing comes before it.
            if (scratchArea.empty() && !(instance.Bar == 0 && v.Tick == 0)) {
                int32_t carriedTick = 0;
                const float carried = track->GetCachedFinalValue(i - 1, carriedTick);
                AddAreaPoint(TickToPixelX(carriedTick, true), axis.Row(carried));
            }
            // Without interpolation the value holds until the next vertex and then jumps: points
            // (10, 50) and (40, 20) give (10, 50), (40, 50), (40, 20).
            if (!interpolate) {
                if (!scratchArea.empty())
                    AddAreaPoint(x, lastY());
                // The horizontal step keeps the colour of the segment before it.
                if (!scratchCurveVerts.empty())
                    AddCurvePoint(x, scratchCurveVerts.back(), scratchCurveColors.back());
            }
            AddAreaPoint(x, y);
            // A line turns white only if both its ends are selected; the vertex image turns white
            // for its own selection or hover.
            const bool segmentSelected = selected && j > 0 && editor.IsVertexSelected(MakeVertexKey(i, j - 1));
            AddCurvePoint(x, y, segmentSelected ? Theme::WhiteColor : channelColor);
            c.DrawTextureAtlasCentered(imgVertex, x, y, 1.0f, selected || hovered ? Theme::WhiteColor : channelColor);
        }
        // The lines join the vertices of one instance only.
        for (size_t p = 1; p < scratchCurveColors.size(); p++)
            c.DrawLine(scratchCurveVerts[2 * p - 2], scratchCurveVerts[2 * p - 1], scratchCurveVerts[2 * p],
                       scratchCurveVerts[2 * p + 1], scratchCurveColors[p], 3, true);
    }

    // An area that already ends at or past the right edge needs no extension.
    const bool reachesRight = !scratchArea.empty() && scratchArea[scratchArea.size() - 2] >= float(Width());
    if (!reachesRight) {
        // Still empty when the visible instances hold no vertex in force, or when all instances
        // end before the view. The final value of the instance found, or else of the last one,
        // then starts the area.
        if (scratchArea.empty()) {
            int32_t fromTick = 0;
            float from = track->GetDefaultParameterValue();
            if (count > 0) {
                int32_t index = track->FindPatternInstanceIndexAtBar(a, PatternSearchMode::NextIfNotFound);
                from = track->GetCachedFinalValue(index < 0 ? count - 1 : index, fromTick);
            }
            AddAreaPoint(TickToPixelX(fromTick, true), axis.Row(from));
        }
        // With no later vertex the last value runs on to the song's end. Otherwise the area
        // continues to the vertex beyond the edge, sloping when interpolated and holding its level
        // until there when not.
        if (nextTick < 0) {
            const float endX = TickToPixelX(song->LengthInTicks(), true);
            AddAreaPoint(endX, lastY());
            if (!interpolate)
                AddAreaPoint(endX, lastY());
        } else {
            const float nextX = TickToPixelX(nextTick, true);
            if (!interpolate)
                AddAreaPoint(nextX, lastY());
            AddAreaPoint(nextX, axis.Row(nextValue));
        }
    }
    // Four floats are two points, the least that span an area.
    if (scratchArea.size() >= 4)
        c.FillAreaBelowCurve(scratchArea, axis.Row(editor.ParameterMin()),
                             Color::FromArgb(0x20, channelColor), interpolate);
}

} // namespace ostra
