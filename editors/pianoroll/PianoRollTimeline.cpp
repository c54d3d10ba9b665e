/*
 * Fits the shared editor timeline to the piano roll by answering its questions from the editor and
 * passing its actions back. Column and tick conversions, visible bars and the time selection all
 * come from the piano roll or its viewport, so the timeline lines up with the grid and keeps no
 * selection of its own. The hover state of the play head is refreshed on each Tick.
 */
#include "editors/pianoroll/PianoRollTimeline.h"

#include "editors/pianoroll/PianoRollViewport.h"
#include "model/song/PianoRollTrack.h"
#include "model/song/Song.h"

namespace ostra {

const LocalizedTexts PianoRoll::Timeline::Texts{"PianoRoll.Timeline",
                                                {{"SeekTooltip", &SeekTooltip},
                                                 {"TimeSelectionTooltip", &TimeSelectionTooltip},
                                                 {"MoreOptionsTooltip", &MoreOptionsTooltip},
                                                 {"SelectAllContext", &SelectAllContext},
                                                 {"SelectPatternContext", &SelectPatternContext}}};

PianoRoll::Timeline::Timeline(const ControlContext& ctx, PianoRoll& editor)
    : EditorTimeline(ctx, editor, editor.Corner(), {SelectAllContext, SelectPatternContext},
                     PatternSearchMode::FailIfNotFound),
      pianoRoll(editor)
{
    SetToolTip("<MouseLeft><Drag> " + SeekTooltip.Value() + " - <MouseRight><Drag> " + TimeSelectionTooltip.Value());
}

void PianoRoll::Timeline::Tick(float delta)
{
    ClippedControl::Tick(delta);
    if (!ParentWindow())
        return;
    // The pointer is polled here instead of on move events, so a play head that runs under a
    // resting pointer is noticed too.
    const Point p = WindowToControl(LastPointerPosition());
    // Outside the timeline only a running drag keeps the play head lit, so it does not flicker off
    // when the pointer slips out in mid-drag.
    const bool over = ClientRectangle().Contains(p) ? IsPositionOverPlayhead(p.x) : IsPlayheadDragActive();
    pianoRoll.SetHoverPlayHead(over);
}

// The play head can be dragged even while no track is open.
bool PianoRoll::Timeline::TakesPresses() const { return true; }

const ostra::Song* PianoRoll::Timeline::EditedSong() const { return pianoRoll.Song(); }

const ostra::Track* PianoRoll::Timeline::EditedTrack() const { return pianoRoll.Track(); }

float PianoRoll::Timeline::TickToColumn(int32_t tick, bool asPosition) const
{
    return pianoRoll.TickToViewportPixelX(tick, asPosition);
}

int32_t PianoRoll::Timeline::ColumnToTick(int32_t x, bool asPosition, bool clamp, SnapMode mode) const
{
    return pianoRoll.ViewportPixelXToTick(x, asPosition, clamp, mode);
}

void PianoRoll::Timeline::GetVisibleBars(int32_t& firstBar, int32_t& lastBar) const
{
    // The viewport reports octaves and bars together; the octaves are dropped here.
    int32_t firstOctave = 0, octaveBound = 0;
    pianoRoll.GetViewport().GetVisibleArea(firstOctave, octaveBound, firstBar, lastBar);
}

bool PianoRoll::Timeline::GetTimeSelection(int32_t& tickMin, int32_t& tickMax) const
{
    // Both ticks are written even when the result is false, so a caller has to test the result
    // before using them.
    tickMin = pianoRoll.SelectionTickMin();
    tickMax = pianoRoll.SelectionTickMax();
    return pianoRoll.IsSelectionRectValidAndTimeOnly();
}

void PianoRoll::Timeline::UpdateTimeSelection(Point pointer)
{
    // The grid's rectangle selection passes its pressed note value and false here; -1 and true ask
    // for a selection by time alone.
    pianoRoll.UpdateSelection(pointer, captureTick, -1, true);
}

void PianoRoll::Timeline::ClearTimeSelection() { pianoRoll.ClearSelectionRect(); }

void PianoRoll::Timeline::SelectAllInEditor() { pianoRoll.SelectAll(); }

void PianoRoll::Timeline::SelectPatternInstance(int32_t instance) { pianoRoll.SelectNotesInPattern(instance); }

void PianoRoll::Timeline::RenderPlayHead(GraphicsBase& g, int32_t height, int32_t columnOffset)
{
    pianoRoll.RenderPlayHead(g, true, height, columnOffset);
}

// The piano keys take up this width to the left of the grid.
int32_t PianoRoll::Timeline::CornerColumnOffset() const { return pianoRoll.PianoSizeX(); }

} // namespace ostra
