/*
 * Draws the parameter lane and its value axis, once per frame, from the track and the roll's
 * current parameter. OnRender paints the background and grids, then lets RenderValues pick the
 * notes that can show in the visible bars and pass them one by one to DrawValue, with captions and
 * gizmos following. RenderValues must store the frame's value mapping in valueRows before the
 * first DrawValue call, because DrawValue reads its rows from there. RenderScale draws into the
 * separate scale control but uses this lane's size and mapping, so both show the same value at the
 * same height.
 */
#include <algorithm>
#include <cmath>

#include "editors/frame/EditorUtils.h"
#include "editors/frame/SnapPreset.h"
#include "editors/pianoroll/PianoRollParamEditor.h"
#include "editors/pianoroll/PianoRollParamEditorScale.h"
#include "editors/pianoroll/PianoRollViewport.h"
#include "model/instruments/Instrument.h"
#include "model/parameters/ParameterInfo.h"
#include "model/song/InstrumentChannel.h"
#include "model/song/Note.h"
#include "model/song/NoteParameterCurve.h"
#include "model/song/PianoRollPattern.h"
#include "model/song/PianoRollTrack.h"
#include "render/CommandList.h"
#include "render/DpiScaling.h"
#include "render/GraphicsBase.h"
#include "render/Theme.h"
#include "render/text/Font.h"
#include "render/text/Fonts.h"

namespace ostra {

namespace {

// The note's own value, else the channel's default, found once per frame
// rather than once per note.
float OwnOrDefault(const Note& note, int32_t paramId, float channelDefault)
{
    // The list may be absent when a note has no values of its own. The first entry with the id
    // wins.
    if (const auto& values = note.ParameterValues())
        for (const NoteParameterValue& value : *values)
            if (value.ParamId == paramId)
                return value.Value;
    return channelDefault;
}

} // namespace

// The result is a snapshot of height, scroll position, zoom and margins, so it has to be taken
// again after any of these change. The current parameter must not be null.
ParameterValueRows PianoRoll::ParamEditor::CurrentValueRows() const
{
    return ParameterValueRows::For(*pianoRoll.NoteParam(), nullptr, Height(), ScrollY(), zoomY, topDownMargins);
}

void PianoRoll::ParamEditor::OnRender(GraphicsBase& g)
{
    PianoRollTrack* track = pianoRoll.Track();
    const ParameterInfo* param = pianoRoll.NoteParam();
    int32_t firstOctave = 0, octaveBound = 0, firstBar = 0, lastBar = 0;
    pianoRoll.GetViewport().GetVisibleArea(firstOctave, octaveBound, firstBar, lastBar);
    CommandList& background = g.BackgroundCommandList();
    background.FillAndDrawRectangle(0.0f, 0.0f, float(Width() - 1), float(Height() - 1), Theme::DarkGreyColor2,
                                    Theme::BlackColor);
    // RenderValues and CurrentValueRows dereference the track and the parameter without checking,
    // so this test guards them too. Without either one the lane shows only its background and
    // gizmos.
    if (track && param) {
        const Viewport& grid = pianoRoll.GetViewport();
        EditorUtils::RenderPianoRollVerticalGrid(
            background, GetTheme(), *track, SnapPreset::Presets[size_t(pianoRoll.SnapPresetIndex())],
            [&grid](int32_t ticks, bool asPosition) { return grid.TickToPixelX(ticks, asPosition); }, firstBar,
            lastBar, Height());
        EditorUtils::RenderParameterHorizontalGrid(background, GetFonts().FontSmall, Context(), *param, nullptr,
                                                   Width(), VirtualSizeYWithoutTopDownMargins(), false, false, true,
                                                   true, [this](float v) { return ParameterValueToPixelY(v); });
        RenderValues(g, firstBar, lastBar);
        const int32_t at = Dpi().ScaleForFont(20);
        CommandList& c = g.DefaultCommandList();
        if (const Font* medium = GetFonts().FontMedium) {
            c.DrawText(param->LocalizedName(), medium, float(at), float(at), Theme::LightGreyColor1);
            // The mode label sits one line below the parameter's name: with a margin of 20 and a
            // line height of 18 it starts at y 38.
            if (InCurveMode() && GetFonts().FontSmall)
                c.DrawText(CurveEditModeLabel.Value(), GetFonts().FontSmall, float(at),
                           float(at + medium->LineHeight()), Theme::LightGreyColor1);
        }
    }
    RenderGizmos(g.ForegroundCommandList());
    ScrollContainer::OnRender(g);
}

// Works out once what is the same for all notes (colour, default value, edited and hovered note)
// and then visits instances from left to right. Track and parameter must be set.
void PianoRoll::ParamEditor::RenderValues(GraphicsBase& g, int32_t firstBar, int32_t lastBar)
{
    PianoRollTrack& track = *pianoRoll.Track();
    CommandList& c = g.DefaultCommandList();
    const InstrumentChannel* channel = pianoRoll.Channel();
    // A missing channel or instrument falls back to light grey.
    const Color color =
        channel && channel->GetInstrument() ? channel->GetInstrument()->GetColor() : Theme::LightGreyColor1;
    const bool curveMode = InCurveMode();
    PatternNoteIndex editedLocation;
    int32_t editedStart = 0;
    // Stays null outside curve mode, so no note then compares equal to it in the draw call below.
    const Note* edited = curveMode ? EditedNote(editedLocation, editedStart) : nullptr;
    const Note* hovered = nullptr;
    // A negative hover tick or note value means the pointer is over no note position, so there is
    // nothing to look up.
    if (pianoRoll.HoverTick() >= 0 && pianoRoll.HoverNoteValue() >= 0) {
        PatternNoteIndex location;
        int32_t start = 0;
        hovered = track.FindNotePlayingAt(pianoRoll.HoverTick(), pianoRoll.HoverNoteValue(), location, start);
    }
    const float channelDefault = channel ? channel->GetPerNoteDefaultParameterValue(pianoRoll.NoteParam()->Id()) : 0.0f;
    valueRows = CurrentValueRows();
    auto draw = [&](int32_t instanceStart, Note& note, PatternNoteIndex location) {
        DrawValue(c, instanceStart, note, pianoRoll.IsNoteSelected(location), &note == hovered && !curveMode,
                  curveMode, &note == edited, color, channelDefault);
    };
    // Notes that begin left of the visible bars can still reach into them, and the main loop would
    // miss them. Each cached location names its own instance, so GetNoteAt supplies the matching
    // start tick. An index below zero means that no instance comes before.
    auto drawLongNotesBefore = [&](int32_t instance) {
        if (instance < 0)
            return;
        for (PatternNoteIndex location : track.GetCachedLongNotes(instance)) {
            int32_t start = 0;
            if (Note* note = track.GetNoteAt(location, start))
                draw(start, *note, location);
        }
    };
    const auto& instances = track.PatternInstances();
    const int32_t first = track.FindPatternInstanceIndexAtBar(firstBar, PatternSearchMode::NextIfNotFound);
    // No instance lies at or after the first bar, but a long note may still ring into view, so the
    // last instance is asked. On an empty track that index is -1 and nothing is drawn.
    if (first < 0) {
        drawLongNotesBefore(int32_t(instances.size()) - 1);
        return;
    }
    drawLongNotesBefore(first - 1);
    // Stopping at the first instance past lastBar relies on the instances being in order of their
    // bars.
    for (int32_t i = first; i < int32_t(instances.size()) && instances[size_t(i)].Bar <= lastBar; i++) {
        const auto* pattern = static_cast<const PianoRollPattern*>(instances[size_t(i)].Pattern);
        const int32_t start = track.GetPatternInstanceStartTick(i);
        const int32_t length = track.GetPatternInstanceLengthInTick(i);
        const auto& notes = pattern->Notes();
        // Notes are in tick order, so the first one at or past the instance's length ends the
        // loop: with a length of 768, a note at tick 768 is not drawn.
        for (int32_t k = 0; k < int32_t(notes.size()) && notes[size_t(k)]->Tick() < length; k++)
            draw(start, *notes[size_t(k)], PatternNoteIndex(i, k));
    }
}

// Draws a stem from the lane's bottom up to the note's value with a marker on top, then follows
// the value to the right: one level line without a curve, otherwise one segment per vertex. x and
// y hold the point reached so far.
void PianoRoll::ParamEditor::DrawValue(CommandList& c, int32_t instanceStart, Note& note, bool selected, bool hovered,
                                       bool curveMode, bool edited, Color color, float channelDefault)
{
    const ParameterInfo& param = *pianoRoll.NoteParam();
    const Viewport& grid = pianoRoll.GetViewport();
    const int32_t noteStart = instanceStart + note.Tick();
    float x = grid.TickToPixelX(noteStart, true);
    float y = valueRows.Row(OwnOrDefault(note, param.Id(), channelDefault));
    const bool strong = selected || hovered;
    // In curve mode every note but the edited one is faint.
    const Color lineColor = strong ? Theme::WhiteColor : curveMode ? Color::FromArgb(0x10, color) : color;
    const int width = strong ? 3 : 1;
    c.DrawLine(x, y, x, float(Height() - 1), lineColor, width, strong);
    const bool startHovered = edited && curveMode && hoverCurveVertexIndex == StartHandle;
    c.DrawTextureAtlasCentered(startHovered ? bmpVertexHover : bmpVertex, x, y, 0.0f, 0.0f, 1.0f, lineColor);
    const NoteParameterCurve* curve = note.GetParameterCurve(param.Id(), false, pianoRoll.Channel());
    // Without vertices the note's value holds for its whole duration.
    if (!curve || curve->Vertices.empty()) {
        c.DrawLine(x, y, grid.TickToPixelX(noteStart + note.Duration(), true), y, lineColor, width, strong);
        return;
    }
    for (size_t i = 0; i < curve->Vertices.size(); i++) {
        const float x2 = grid.TickToPixelX(noteStart + curve->Vertices[i].TickOffset, true);
        const float y2 = valueRows.Row(curve->Vertices[i].Value);
        // An interpolated curve slopes straight to the next vertex. Otherwise the old value holds
        // until the vertex and then jumps: going from 10 to 30 at offset 48 draws a level line at
        // 10 up to tick 48 and a vertical one to 30.
        if (curve->Interpolated) {
            c.DrawLine(x, y, x2, y2, lineColor, width, true);
        } else {
            c.DrawLine(x, y, x2, y, lineColor, width, strong);
            c.DrawLine(x2, y, x2, y2, lineColor, width, strong);
        }
        const bool vertexHovered = edited && curveMode && hoverCurveVertexIndex == int32_t(i);
        c.DrawTextureAtlasCentered(vertexHovered ? bmpVertexHover : bmpVertex, x2, y2, 0.0f, 0.0f, 1.0f, lineColor);
        // This vertex is where the next segment starts.
        x = x2;
        y = y2;
    }
}

// Width and height come from the scale control, while the rows come from this lane's virtual size
// and ParameterValueToPixelY, so zooming or scrolling the lane moves the axis with it.
void PianoRoll::ParamEditor::RenderScale(GraphicsBase& g)
{
    CommandList& c = g.BackgroundCommandList();
    c.FillRectangle(0.0f, 0.0f, float(scale.Width()), float(scale.Height()), Theme::DarkGreyColor3);
    if (const ParameterInfo* param = pianoRoll.NoteParam())
        EditorUtils::RenderParameterHorizontalGrid(c, GetFonts().FontSmall, Context(), *param, nullptr, scale.Width(),
                                                   VirtualSizeYWithoutTopDownMargins(), true, true, true, true,
                                                   [this](float v) { return ParameterValueToPixelY(v); });
}

} // namespace ostra
