/*
 * Connects the shared ruler to the automation editor by answering its questions about song, track,
 * columns and time selection. Conversions go through the viewport, so ruler and curve share one
 * scroll and zoom. The selection itself lives in the editor: a drag on the ruler updates it there,
 * and the ruler reads it back from there. Seeking goes straight to the application.
 */
#include "editors/instrument/automation/AutomationTimeline.h"

#include <cmath>

#include "app/OstraStudio.h"
#include "editors/instrument/automation/AutomationViewport.h"
#include "model/song/AutomationTrack.h"
#include "model/song/Song.h"

namespace ostra {

const LocalizedTexts AutomationEditor::Timeline::Texts{"AutomationEditor.Timeline",
                                                       {{"SeekTooltip", &SeekTooltip},
                                                        {"TimeSelectionTooltip", &TimeSelectionTooltip},
                                                        {"MoreOptionsTooltip", &MoreOptionsTooltip},
                                                        {"SelectAllContext", &SelectAllContext},
                                                        {"SelectPatternContext", &SelectPatternContext}}};

// The base is constructed before the editor member is bound, so its arguments come from the
// parameter. The editor's corner control must already exist at this point.
AutomationEditor::Timeline::Timeline(const ControlContext& ctx, AutomationEditor& owner)
    : EditorTimeline(ctx, owner, owner.Corner(), {SelectAllContext, SelectPatternContext},
                     PatternSearchMode::Default),
      editor(owner)
{
    SetToolTip("<MouseLeft><Drag> " + SeekTooltip.Value() + " - <MouseRight><Drag> " + TimeSelectionTooltip.Value() +
               " - <MouseRight> " + MoreOptionsTooltip.Value());
}

void AutomationEditor::Timeline::OnTouchClick(PointerEventArgs& e)
{
    // The tap's column has the scroll added, is snapped in automatic mode and then limited to the
    // song.
    if (OstraStudio* app = OstraStudio::StaticInstance; app && editor.Track())
        app->SeekSong(editor.GetViewport().PixelXToTick(e.X(), true, true, SnapMode::Auto));
}

void AutomationEditor::Timeline::Tick(float delta)
{
    ClippedControl::Tick(delta);
    if (!ParentWindow())
        return;
    // Hover is tested on each tick and not only on pointer moves, so it also changes when the head
    // passes under a resting pointer. A drag keeps it on even after the pointer leaves the ruler.
    const Point p = WindowToControl(LastPointerPosition());
    editor.SetHoverPlayHead((ClientRectangle().Contains(p) && IsPositionOverPlayhead(p.x)) ||
                            IsPlayheadDragActive());
}

bool AutomationEditor::Timeline::TakesPresses() const { return editor.Track() != nullptr; }

const ostra::Song* AutomationEditor::Timeline::EditedSong() const { return editor.Song(); }

const ostra::Track* AutomationEditor::Timeline::EditedTrack() const { return editor.Track(); }

// The position flag becomes the viewport's scroll switch: true gives a column on screen, false a
// column in the whole content. The reverse conversion uses it the same way.
float AutomationEditor::Timeline::TickToColumn(int32_t tick, bool asPosition) const
{
    return editor.GetViewport().TickToPixelX(tick, asPosition);
}

int32_t AutomationEditor::Timeline::ColumnToTick(int32_t x, bool asPosition, bool clamp, SnapMode mode) const
{
    return editor.GetViewport().PixelXToTick(x, asPosition, clamp, mode);
}

void AutomationEditor::Timeline::GetVisibleBars(int32_t& firstBar, int32_t& lastBar) const
{
    editor.GetViewport().GetVisibleArea(firstBar, lastBar);
}

// Both bounds are written even when the result is false; a cleared rectangle gives -1 for each. A
// rectangle with value limits is not reported as a time selection.
bool AutomationEditor::Timeline::GetTimeSelection(int32_t& tickMin, int32_t& tickMax) const
{
    tickMin = editor.SelectionRectTickMin();
    tickMax = editor.SelectionRectTickMax();
    return editor.IsSelectionRectValidAndTimeOnly();
}

void AutomationEditor::Timeline::UpdateTimeSelection(Point pointer)
{
    // The tick captured at the start of the drag is the fixed anchor. The NaN value is never read,
    // because the last argument asks for time only.
    editor.UpdateSelection(pointer, captureTick, std::nanf(""), true);
}

void AutomationEditor::Timeline::ClearTimeSelection() { editor.ClearSelectionRect(); }

void AutomationEditor::Timeline::SelectAllInEditor() { editor.SelectAll(); }

void AutomationEditor::Timeline::SelectPatternInstance(int32_t instance) { editor.SelectNotesInPattern(instance); }

void AutomationEditor::Timeline::RenderPlayHead(GraphicsBase& g, int32_t height, int32_t columnOffset)
{
    editor.RenderPlayHead(g, true, height, columnOffset);
}

int32_t AutomationEditor::Timeline::CornerColumnOffset() const { return editor.ScaleSizeX(); }

} // namespace ostra
