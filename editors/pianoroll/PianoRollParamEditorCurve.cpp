// Curve mode: the vertices of the one selected note's curve are created,
// moved and deleted with the pointer. A drag starts again from the model
// before it on every update, so it is one undo step.
#include <algorithm>

#include "app/OstraStudio.h"
#include "editors/frame/SnapMode.h"
#include "editors/pianoroll/PianoRollParamEditor.h"
#include "editors/pianoroll/PianoRollViewport.h"
#include "model/parameters/ParameterInfo.h"
#include "model/project/Project.h"
#include "model/project/UndoRedoManager.h"
#include "model/song/Note.h"
#include "model/song/NoteParameterCurve.h"
#include "model/song/PianoRollTrack.h"
#include "model/song/Song.h"

namespace ostra {

// The grabbed index plays no part here: with move false, each update places a new vertex at the
// pointer on the restored curve, so a creating drag slides one vertex along instead of leaving a
// trail of them.
void PianoRoll::ParamEditor::CreateVertex(PointerEventArgs& e, CaptureOperationState state)
{
    VertexRoutine(e.Position(), false, state);
}

// Expects captureCurveVertexIndex to hold the grabbed handle: StartHandle or an index into the
// curve as it was before the drag. With NoVertex no branch of VertexRoutine matches, and the step
// is aborted at the end.
void PianoRoll::ParamEditor::MoveVertex(PointerEventArgs& e, CaptureOperationState state)
{
    VertexRoutine(e.Position(), true, state);
}

// Keeps the vertices in ascending order of TickOffset with at most one per offset. With vertices
// at 48, 96 and 192, offset 100 inserts before 192 and returns 2, while offset 96 overwrites the
// value there and returns 1.
int32_t PianoRoll::ParamEditor::PlaceCurveVertex(NoteParameterCurve& curve, int32_t offset, float value,
                                                 int32_t duration)
{
    offset = std::clamp(offset, 0, duration);
    // The note's first tick belongs to its own value, not to the curve.
    if (offset < 1)
        return -1;
    auto& vertices = curve.Vertices;
    const auto at = std::find_if(vertices.begin(), vertices.end(),
                                 [offset](const NoteParameterVertex& v) { return v.TickOffset >= offset; });
    // Nothing is ever appended behind the last vertex, so the curve's end point stays last. An
    // empty curve also ends up here.
    if (at == vertices.end())
        return -1;
    const int32_t index = int32_t(at - vertices.begin());
    if (at->TickOffset == offset)
        at->Value = value;
    else
        vertices.insert(at, NoteParameterVertex{uint16_t(offset), value});
    return index;
}

// Runs for every state of both drags, and the ending update applies the pointer position once more
// before it closes the step. The work between LockPlayerWrite and StampTrack must not return
// early, because StampTrack is what releases the lock.
void PianoRoll::ParamEditor::VertexRoutine(Point p, bool move, CaptureOperationState state)
{
    OstraStudio* app = OstraStudio::StaticInstance;
    UndoRedoManager* undo = app ? app->UndoRedoManager() : nullptr;
    const ParameterInfo* param = pianoRoll.NoteParam();
    PatternNoteIndex location;
    int32_t s = 0;
    Note* note = EditedNote(location, s);
    PianoRollTrack* track = pianoRoll.Track();
    if (!undo || !note || !param || !track || !pianoRoll.Song() || !pianoRoll.Song()->Project())
        return;
    Project& project = *pianoRoll.Song()->Project();
    const bool updating = state != CaptureOperationState::Starting;
    const int32_t tick =
        pianoRoll.SnapTick(pianoRoll.GetViewport().PixelXToTick(p.x, true, true, SnapMode::Off), SnapMode::Auto);
    const float value = SnapParameterValue(PixelYToParameterValue(float(p.y), true));
    const auto& instance = track->PatternInstances()[size_t(location.PatternInstanceIndex)];

    project.LockPlayerWrite();
    // Undoing the previous update is what keeps captureCurveVertexIndex valid: the index counts
    // vertices before the drag, and after an erase and insert it could name a different one. It
    // also brings back a neighbour the dragged vertex had replaced in passing.
    if (updating && undo->HasTransactionInProgress()) {
        undo->RestoreTransaction();
        undo->AbortTransaction();
    }
    undo->BeginTransaction(TransactionScope::Pattern, instance.Pattern->Id());
    // Restoring may have rebuilt the notes: find the edited one again.
    note = track->GetNoteAt(location, s);
    NoteParameterCurve* curve = note ? note->GetParameterCurve(param->Id(), false, pianoRoll.Channel()) : nullptr;
    hoverCurveVertexIndex = NoVertex;
    vertexStepChanged = false;
    if (curve && !curve->Vertices.empty()) {
        // Vertices count ticks from the note's start, and the note counts from its instance.
        // Pointer tick 1000 with an instance at 768 and a note at 96 gives offset 136.
        const int32_t offset = tick - s - note->Tick();
        const int32_t k = captureCurveVertexIndex;
        const int32_t last = int32_t(curve->Vertices.size()) - 1;
        // Tested before the inner case, so a curve with a single vertex treats it as the end
        // point: only its value follows the pointer and the time is pinned to the duration.
        if (move && k == last) {
            // The last vertex stays at the note's end.
            curve->Vertices[size_t(k)] = NoteParameterVertex{uint16_t(note->Duration()), value};
            hoverCurveVertexIndex = k;
            vertexStepChanged = true;
        } else if (move && k == StartHandle) {
            pianoRoll.SetNoteActiveParameterValue(*note, value);
            hoverCurveVertexIndex = k;
            vertexStepChanged = true;
        } else if (move && k >= 0 && k < last) {
            // An inner vertex moved to or left of the note's first tick stays
            // where it was rather than vanishing.
            if (std::clamp(offset, 0, note->Duration()) >= 1) {
                // The vertex is taken out first so that it can't match its own old offset. Dropped
                // on a neighbour it merges with it: moving 48 onto 96 in 48, 96, 192 leaves 96 and
                // 192, with the new value at 96.
                curve->Vertices.erase(curve->Vertices.begin() + k);
                const int32_t placed = PlaceCurveVertex(*curve, offset, value, note->Duration());
                hoverCurveVertexIndex = placed;
                vertexStepChanged = placed >= 0;
            }
        } else if (!move) {
            const int32_t placed = PlaceCurveVertex(*curve, offset, value, note->Duration());
            hoverCurveVertexIndex = placed;
            vertexStepChanged = placed >= 0;
        }
    }
    StampTrack();
    MarkDirty();
    // Until the drag ends the transaction stays open, since the next update needs it to restore
    // from.
    if (state != CaptureOperationState::Ending)
        return;
    track->InvalidateCumulativeCache(location.PatternInstanceIndex);
    // A drag that changed nothing, such as one with no curve to edit, is aborted so that it leaves
    // no empty undo step.
    if (vertexStepChanged)
        undo->EndTransaction();
    else
        undo->AbortTransaction();
}

// Does nothing unless the point hits an inner vertex. Both StartHandle (-1) and NoVertex (the
// smallest int32_t) are negative, so the one test for index below zero covers the start handle and
// a miss alike.
void PianoRoll::ParamEditor::DeleteSingleCurveVertex(Point p)
{
    OstraStudio* app = OstraStudio::StaticInstance;
    UndoRedoManager* undo = app ? app->UndoRedoManager() : nullptr;
    bool isLast = false;
    const int32_t index = FindCurveVertexAtPosition(p, isLast);
    PatternNoteIndex location;
    int32_t s = 0;
    Note* note = EditedNote(location, s);
    const ParameterInfo* param = pianoRoll.NoteParam();
    PianoRollTrack* track = pianoRoll.Track();
    // The start handle and the last vertex belong to the curve for good.
    if (!undo || !note || !param || !track || index < 0 || isLast)
        return;
    NoteParameterCurve* curve = note->GetParameterCurve(param->Id(), false, pianoRoll.Channel());
    if (!curve || index >= int32_t(curve->Vertices.size()))
        return;
    undo->BeginTransaction(TransactionScope::Pattern,
                           track->PatternInstances()[size_t(location.PatternInstanceIndex)].Pattern->Id());
    pianoRoll.Song()->Project()->LockPlayerWrite();
    curve->Vertices.erase(curve->Vertices.begin() + index);
    StampTrack();
    track->InvalidateCumulativeCache(location.PatternInstanceIndex);
    undo->EndTransaction();
    // Indices behind the erased vertex have shifted down by one, so the old hover index could now
    // highlight the wrong vertex.
    hoverCurveVertexIndex = NoVertex;
    MarkDirty();
}

} // namespace ostra
