// Where the grid's handles stand: the end of a slide and a manual release
// point of the note under the pointer, and the copy handle below the lower
// right of a selection of several notes. None while any drag runs (but the
// one being dragged), without a track or without an instrument.
#include <limits>

#include "controls/capture/CaptureOperation.h"
#include "controls/window/ControlWindow.h"
#include "editors/pianoroll/PianoRollCaptureGizmo.h"
#include "editors/pianoroll/PianoRollViewport.h"
#include "model/instruments/Instrument.h"
#include "model/song/InstrumentChannel.h"
#include "model/song/Note.h"
#include "model/song/NoteIterator.h"
#include "model/song/PianoRollTrack.h"

namespace ostra {

std::unique_ptr<CaptureGizmo> PianoRoll::Viewport::CreateGizmo(CaptureOperation* op, float scale, TextureAtlasRef img)
{
    return std::make_unique<PianoRollCaptureGizmo>(op, scale, img);
}

// The slide ends after the note's length plus its extension: a note at tick 100 with duration 40
// and extension 10 gives the column of tick 150, on the row of the slide's target and not of the
// note's own value.
Point PianoRoll::Viewport::SlideGizmoPosition(int32_t noteStart, const Note& note) const
{
    return Point(int32_t(TickToPixelX(noteStart + note.Duration() + note.SlideExtension(), true)),
                 int32_t(NoteValueToPixelY(note.SlideNoteTarget(), true, true)));
}

// The release is counted from the note's start, not its end, and the point lies one row height
// above the y of the note's own value.
Point PianoRoll::Viewport::ReleaseGizmoPosition(int32_t noteStart, const Note& note) const
{
    return Point(int32_t(TickToPixelX(noteStart + note.ManualRelease(), true)),
                 int32_t(NoteValueToPixelY(note.Value(), true, true)) - pianoRoll.NoteSizeY());
}

// The pointer is converted once for both handles that search near it, and without a window the
// origin stands in for it. The copy handle follows the selection, so it takes no pointer.
void PianoRoll::Viewport::UpdateGizmos()
{
    const Point pointer = ParentWindow() ? WindowToControl(ParentWindow()->LastPointerPosition()) : Point();
    UpdateSlideGizmo(pointer);
    UpdateReleaseGizmo(pointer);
    UpdateCopyGizmo();
}

namespace {

const Instrument* InstrumentOf(const InstrumentChannel* channel) { return channel ? channel->GetInstrument() : nullptr; }

// Among the notes sounding at the pointer's tick (slide extensions counted)
// that qualify, selected ones when any are selected, the one whose handle is
// nearest the pointer takes the gizmo.
template <typename Qualifies, typename DisplayPosition>
bool PlaceNearestGizmo(PianoRollTrack& track, const PianoRoll& roll, int32_t tick, Point pointer, Qualifies qualifies,
                       DisplayPosition displayPosition, PianoRollCaptureGizmo& gizmo)
{
    // As soon as anything is selected, unselected notes are passed over even right under the
    // pointer, so a selection elsewhere means no handle here.
    const bool anySelected = roll.AnyNotesSelected();
    float best = std::numeric_limits<float>::max();
    bool found = false;
    for (NoteIterator it = track.GetNoteIterator(
             tick, tick, NoteIteratorFlags::IncludeStartOverlap | NoteIteratorFlags::IncludeSlideExtensions);
         !it.Done(); it.Next()) {
        const Note& note = *it.Note();
        const PatternNoteIndex location = it.Index();
        if (!qualifies(note) || (anySelected && !roll.IsNoteSelected(location)))
            continue;
        const Point display = displayPosition(it.Tick(), note);
        const float distance = Point::Distance(display, pointer);
        // The first candidate is taken whatever its distance, and a tie keeps the earlier one,
        // because only a strictly smaller distance replaces it.
        if (found && distance >= best)
            continue;
        best = distance;
        found = true;
        // Written only for a better candidate. When no note qualifies the gizmo keeps its old
        // position and note, so callers must go by the returned flag.
        gizmo.DisplayPosition = display;
        gizmo.NoteIndex = location;
    }
    return found;
}

} // namespace

void PianoRoll::Viewport::UpdateSlideGizmo(Point pointer)
{
    auto& gizmo = static_cast<PianoRollCaptureGizmo&>(*moveSlideNote.Gizmo());
    // During a drag this leaves the gizmo active only if it is the one being dragged, and the
    // return below keeps its position as it is. With no drag it is false here, so an early return
    // hides the handle.
    gizmo.Active = captureOperation == &moveSlideNote;
    const Instrument* instrument = InstrumentOf(pianoRoll.Channel());
    if (captureOperation || !pianoRoll.Track() || !instrument)
        return;
    const int32_t tick = PixelXToTick(pointer.x, true, false, SnapMode::Off);
    const int32_t shift = gizmo.Radius * 3 / 2;
    // Nearness is measured from the drawn place, one and a half radii left of the slide's end: 15
    // pixels for a radius of 10.
    gizmo.Active = PlaceNearestGizmo(
        *pianoRoll.Track(), pianoRoll, tick, pointer, [](const Note& note) { return note.IsSlideNote(); },
        [&](int32_t start, const Note& note) { return SlideGizmoPosition(start, note) - Point(shift, 0); }, gizmo);
    if (!gizmo.Active)
        return;
    // Undoes the shift, so VirtualPosition is the exact end of the slide while DisplayPosition
    // stays beside it.
    gizmo.VirtualPosition = gizmo.DisplayPosition + Point(shift, 0);
    gizmo.GizmoColor = instrument->GetColor();
}

void PianoRoll::Viewport::UpdateReleaseGizmo(Point pointer)
{
    auto& gizmo = static_cast<PianoRollCaptureGizmo&>(*moveManualRelease.Gizmo());
    gizmo.Active = captureOperation == &moveManualRelease;
    const Instrument* instrument = InstrumentOf(pianoRoll.Channel());
    if (captureOperation || !pianoRoll.Track() || !instrument || !ReleaseModeIsManual())
        return;
    const int32_t tick = PixelXToTick(pointer.x, true, false, SnapMode::Off);
    const int32_t shift = gizmo.Radius;
    // Here the drawn place is one radius above the release point, and VirtualPosition below takes
    // that radius off again.
    gizmo.Active = PlaceNearestGizmo(
        *pianoRoll.Track(), pianoRoll, tick, pointer, [](const Note& note) { return note.HasManualRelease(); },
        [&](int32_t start, const Note& note) { return ReleaseGizmoPosition(start, note) - Point(0, shift); }, gizmo);
    if (!gizmo.Active)
        return;
    gizmo.VirtualPosition = gizmo.DisplayPosition + Point(0, shift);
    gizmo.GizmoColor = instrument->GetColor();
}

void PianoRoll::Viewport::UpdateCopyGizmo()
{
    auto& gizmo = static_cast<PianoRollCaptureGizmo&>(*copyNote.Gizmo());
    gizmo.Active = captureOperation == &copyNote;
    const Instrument* instrument = InstrumentOf(pianoRoll.Channel());
    if (captureOperation || !pianoRoll.Track())
        return;
    int32_t tickMin = 0, tickMax = 0, noteMin = 0, noteMax = 0;
    PatternNoteIndex locations[4];
    if (pianoRoll.SelectedNotes().Size() < 2 || !instrument ||
        !pianoRoll.GetSelectedNotesRange(tickMin, tickMax, noteMin, noteMax, locations))
        return;
    const Note* earliest = pianoRoll.Track()->GetNoteAt(locations[0]);
    const int32_t column = int32_t(TickToPixelX(tickMax, true));
    // Both positions share the column where the selection's range ends. The virtual one lies on
    // the row of the note in locations[0], which is also the note the gizmo carries, while the
    // drawn one hangs off the row of noteMin.
    gizmo.VirtualPosition = Point(column, int32_t(NoteValueToPixelY(earliest->Value(), true, true)));
    gizmo.DisplayPosition = Point(column, int32_t(NoteValueToPixelY(noteMin, true, false)) + gizmo.Radius * 3 / 2);
    gizmo.NoteIndex = locations[0];
    gizmo.GizmoColor = instrument->GetColor();
    gizmo.Active = true;
}

} // namespace ostra
