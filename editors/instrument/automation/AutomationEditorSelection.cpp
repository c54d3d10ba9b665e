// The vertex selection and the selection rectangle of the automation editor.
#include <algorithm>
#include <cmath>

#include "editors/instrument/automation/AutomationEditor.h"
#include "editors/instrument/automation/AutomationViewport.h"
#include "model/song/AutomationPattern.h"
#include "model/song/AutomationTrack.h"
#include "model/song/Song.h"

namespace ostra {

// Turns an instance index into its pattern, or null without a track or for an index out of range,
// so callers can pass an unchecked index. The cast relies on an automation track's instances
// holding automation patterns.
AutomationPattern* AutomationEditor::InstancePattern(int32_t instanceIndex) const
{
    if (!track || instanceIndex < 0 || instanceIndex >= int32_t(track->PatternInstances().size()))
        return nullptr;
    return static_cast<AutomationPattern*>(track->PatternInstances()[size_t(instanceIndex)].Pattern);
}

// Keys pair an instance index with a vertex index, so a pattern placed twice with 3 vertices adds
// 6 keys. The selection rectangle is left as it is.
void AutomationEditor::SelectAll()
{
    selectedVertices.Clear();
    if (track)
        // Vertices past an instance's end are selected too.
        for (int32_t i = 0; i < int32_t(track->PatternInstances().size()); i++)
            if (const AutomationPattern* pattern = InstancePattern(i))
                for (int32_t j = 0; j < int32_t(pattern->Vertices().size()); j++)
                    selectedVertices.Add(MakeVertexKey(i, j));
    Redraw();
}

void AutomationEditor::SelectNotesInPattern(int32_t instanceIndex)
{
    selectedVertices.Clear();
    if (const AutomationPattern* pattern = InstancePattern(instanceIndex))
        for (int32_t j = 0; j < int32_t(pattern->Vertices().size()); j++)
            selectedVertices.Add(MakeVertexKey(instanceIndex, j));
    Redraw();
}

void AutomationEditor::ClearSelection()
{
    if (selectedVertices.Empty())
        return;
    selectedVertices.Clear();
    Redraw();
}

void AutomationEditor::SetSelection(const VertexSelection& selection)
{
    selectedVertices = selection;
    Redraw();
}

// A press on a vertex that is already selected keeps the whole selection, so a following drag can
// move the group. Otherwise the vertex replaces both the selection and the rectangle, and true
// reports that change.
bool AutomationEditor::SelectSingleVertexIfNotInSelection(VertexKey key)
{
    if (selectedVertices.Contains(key))
        return false;
    selectedVertices.Clear();
    ClearSelectionRect();
    selectedVertices.Add(key);
    Redraw();
    return true;
}

// Pointer moves call this repeatedly, so an unchanged key returns before asking for a redraw.
void AutomationEditor::SetHoverLocation(VertexKey key)
{
    if (hoverVertex == key)
        return;
    hoverVertex = key;
    Redraw();
}

void AutomationEditor::SetHoverPlayHead(bool on)
{
    if (hoverPlayHead == on)
        return;
    hoverPlayHead = on;
    Redraw();
}

// NaN in both value bounds marks a rectangle that spans time only.
bool AutomationEditor::IsSelectionRectValidAndTimeOnly() const
{
    return IsSelectionRectValid() && std::isnan(selectionRectParamValMin) && std::isnan(selectionRectParamValMax);
}

void AutomationEditor::ClearSelectionRect()
{
    // NaN compares unequal even to itself, so the value bounds are tested with isnan; a plain
    // comparison would report a change on each call.
    const bool changed = selectionRectTickMin != -1 || selectionRectTickMax != -1 ||
                         !std::isnan(selectionRectParamValMin) || !std::isnan(selectionRectParamValMax);
    selectionRectTickMin = selectionRectTickMax = -1;
    selectionRectParamValMin = selectionRectParamValMax = std::nanf("");
    if (changed)
        Redraw();
}

// Sets a rectangle with value bounds. An empty tick range clears the rectangle and returns before
// the vertices are reselected, while equal value bounds are accepted as a flat rectangle.
void AutomationEditor::SetSelectionRect(int32_t tickMin, int32_t tickMax, float valueMin, float valueMax, bool update)
{
    // A NaN bound fails the comparison too.
    if (tickMin >= tickMax || !(valueMin <= valueMax)) {
        ClearSelectionRect();
        return;
    }
    // The comparison needs the old bounds, so it comes before they are overwritten.
    if (selectionRectTickMin != tickMin || selectionRectTickMax != tickMax || selectionRectParamValMin != valueMin ||
        selectionRectParamValMax != valueMax)
        Redraw();
    selectionRectTickMin = tickMin;
    selectionRectTickMax = tickMax;
    selectionRectParamValMin = valueMin;
    selectionRectParamValMax = valueMax;
    if (update)
        SelectVerticesInSelectionRect();
}

// Ticks are half open and values are closed: with ticks 0 to 480 a vertex at 480 is outside, but
// one exactly on the upper value is inside. NaN value bounds let each value pass.
bool AutomationEditor::VertexInSelectionRect(int32_t absoluteTick, float value) const
{
    if (absoluteTick < selectionRectTickMin || absoluteTick >= selectionRectTickMax)
        return false;
    if (std::isnan(selectionRectParamValMin) || std::isnan(selectionRectParamValMax))
        return true;
    return selectionRectParamValMin <= value && value <= selectionRectParamValMax;
}

void AutomationEditor::SelectVerticesInSelectionRect()
{
    selectedVertices.Clear();
    Redraw();
    if (!track || !IsSelectionRectValid())
        return;
    // The search starts with the instance at the left edge, or the next one if that tick lies in a
    // gap.
    const int32_t first = track->FindPatternInstanceIndexAtTick(selectionRectTickMin, PatternSearchMode::NextIfNotFound);
    if (first < 0)
        return;
    for (int32_t i = first; i < int32_t(track->PatternInstances().size()); i++) {
        const int32_t start = track->GetPatternInstanceStartTick(i);
        // Instances are taken to be in start order, so the first one at or past the right edge
        // ends the search.
        if (start >= selectionRectTickMax)
            break;
        const int32_t length = track->GetPatternInstanceLengthInTick(i);
        const AutomationPattern* pattern = InstancePattern(i);
        if (!pattern)
            continue;
        const auto& vertices = pattern->Vertices();
        // Vertex ticks are relative to the instance and taken as ascending. The loop stops at the
        // instance's length, so vertices hidden past its end are not picked here, unlike in
        // SelectAll.
        for (int32_t j = 0; j < int32_t(vertices.size()) && vertices[size_t(j)].Tick < length; j++)
            if (VertexInSelectionRect(start + vertices[size_t(j)].Tick, vertices[size_t(j)].Value))
                selectedVertices.Add(MakeVertexKey(i, j));
    }
}

void AutomationEditor::UpdateSelection(Point pointer, int32_t anchorTick, float anchorValue, bool timeOnly)
{
    // The pointer tick is read unsnapped because the direction of snapping depends on which side
    // of the anchor it falls.
    const int32_t t = viewport->PixelXToTick(pointer.x, true, true, SnapMode::Off);
    // The lower edge snaps down and the upper edge up, so the rectangle covers whole grid cells in
    // either drag direction. With cells of 120 ticks, an anchor at 130 and a pointer at 250 give
    // 120 to 360.
    const int32_t tickMin = SnapTick(std::min(t, anchorTick), SnapMode::Down);
    const int32_t tickMax = SnapTick(std::max(t, anchorTick), SnapMode::Up);
    if (!timeOnly) {
        const float v = viewport->PixelYToParameterValue(pointer.y, true, false);
        const float valueMin = SnapParameterValue(std::min(v, anchorValue), SnapMode::Down);
        const float valueMax = SnapParameterValue(std::max(v, anchorValue), SnapMode::Up);
        SetSelectionRect(tickMin, tickMax, valueMin, valueMax, true);
        return;
    }
    // Time-only bounds are stored here directly, since SetSelectionRect would treat their NaN
    // values as invalid and clear the rectangle.
    if (tickMin >= tickMax) {
        ClearSelectionRect();
        return;
    }
    if (selectionRectTickMin != tickMin || selectionRectTickMax != tickMax)
        Redraw();
    selectionRectTickMin = tickMin;
    selectionRectTickMax = tickMax;
    selectionRectParamValMin = selectionRectParamValMax = std::nanf("");
    SelectVerticesInSelectionRect();
}

} // namespace ostra
