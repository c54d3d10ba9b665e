// Dragging a slide's end handle, or a note with the slide key held: the
// target follows the pointer's row, the extension its tick past the note's
// end (only while the instrument releases at the note's end). Other selected
// notes follow by the same interval.
#include <algorithm>

#include "editors/pianoroll/PianoRollCaptureGizmo.h"
#include "editors/pianoroll/PianoRollViewport.h"
#include "model/instruments/Instrument.h"
#include "model/song/InstrumentChannel.h"
#include "model/song/Note.h"
#include "model/song/PianoRollTrack.h"

namespace ostra {

void PianoRoll::Viewport::MoveSlideNote(PointerEventArgs& e, CaptureOperationState state)
{
    SlideRoutine(e, state, false);
}

void PianoRoll::Viewport::CreateSlideNote(PointerEventArgs& e, CaptureOperationState state)
{
    SlideRoutine(e, state, true);
}

namespace {

bool ExtensionAllowed(const InstrumentChannel* channel)
{
    // Without an instrument a slide gets no extension, as in release mode.
    const Instrument* instrument = channel ? channel->GetInstrument() : nullptr;
    return instrument && instrument->ReleaseMode() == 0;
}


} // namespace

void PianoRoll::Viewport::SlideRoutine(PointerEventArgs& e, CaptureOperationState state, bool create)
{
    auto* gizmo = create ? nullptr : static_cast<PianoRollCaptureGizmo*>(moveSlideNote.Gizmo());
    const PatternNoteIndex location = create ? captureNoteIndex : gizmo->NoteIndex;
    const bool multi = pianoRoll.IsNoteSelected(location) && pianoRoll.SelectedNotes().Size() > 1;
    if (!LockForHandleDrag(location, multi, state))
        return;
    PianoRollTrack& track = *pianoRoll.Track();
    const bool extensionAllowed = ExtensionAllowed(pianoRoll.Channel());
    int32_t instanceStart = 0;
    Note& note = *track.GetNoteAt(location, instanceStart);
    const int32_t noteEnd = instanceStart + note.Tick() + note.Duration();
    Point pointer = e.Position();
    if (gizmo) {
        Point display = pointer + captureToGizmoDisplayPos;
        const int32_t endColumn = int32_t(TickToPixelX(noteEnd, true)) + gizmoVirtualToDisplayPos.x;
        display.x = extensionAllowed ? std::max(display.x, endColumn) : endColumn;
        gizmo->DisplayPosition = display;
        pointer = pointer + captureToGizmoVirtualPos;
    } else {
        captureSlideTarget = note.Value();
    }
    const int32_t target = std::clamp(PixelYToNoteValue(pointer.y, true, false), 12, 119);
    const int32_t extension =
        extensionAllowed
            ? std::clamp(PixelXToTick(pointer.x, true, false, SnapMode::Down) - noteEnd, 0, Note::MaxDuration)
            : 0;
    note.SetSlideNoteTarget(target);
    note.SetSlideExtension(extension);
    if (multi) {
        const int32_t interval = target - captureSlideTarget;
        const int32_t extensionDelta = extension - captureSlideExtension;
        for (Note* other : pianoRoll.OtherSelectedNotes(&note)) {
            if (create) {
                // Every note slides by the same interval from its own value.
                other->SetSlideNoteTarget(std::clamp(other->Value() + interval, 12, 119));
                other->SetSlideExtension(extension);
            } else if (other->IsSlideNote()) {
                other->SetSlideNoteTarget(std::clamp(other->SlideNoteTarget() + interval, 12, 119));
                other->SetSlideExtension(extensionAllowed ? other->SlideExtension() + extensionDelta : 0);
            }
        }
    }
    UnlockAfterHandleDrag(location, state);
}

} // namespace ostra
