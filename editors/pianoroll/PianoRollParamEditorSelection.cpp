// The selected notes' values changed together: the "equal" handle gives
// them one value, the resize handle moves them all by the same amount, and
// the value dialog stores a typed value. Curves are left as they are.
#include <algorithm>
#include <set>

#include "app/OstraStudio.h"
#include "controls/dialogs/ValueInputDialog.h"
#include "controls/window/ControlWindow.h"
#include "editors/frame/EditorUtils.h"
#include "editors/pianoroll/PianoRollCaptureGizmo.h"
#include "editors/pianoroll/PianoRollParamEditor.h"
#include "editors/pianoroll/PianoRollViewport.h"
#include "model/instruments/Instrument.h"
#include "model/parameters/ParameterInfo.h"
#include "model/parameters/ParameterValue.h"
#include "model/project/Project.h"
#include "model/project/UndoRedoManager.h"
#include "model/song/InstrumentChannel.h"
#include "model/song/Note.h"
#include "model/song/PianoRollTrack.h"
#include "model/song/Song.h"
#include "platform/formatters/StringFormatters.h"

namespace ostra {

namespace {

// Each distinct note once: a pattern placed twice shows its notes twice.
std::vector<Note*> DistinctSelectedNotes(const PianoRoll& roll)
{
    // Visiting a note once matters for relative changes: a note of 40 moved by 10 through two
    // placements would otherwise end at 60 instead of 50. Locations that no longer resolve to a
    // note are skipped, and the order of the selection is kept.
    std::vector<Note*> notes;
    std::set<const Note*> seen;
    for (const auto& [location, payload] : roll.SelectedNotes().Entries())
        if (Note* note = roll.Track()->GetNoteAt(location); note && seen.insert(note).second)
            notes.push_back(note);
    return notes;
}

} // namespace

std::unique_ptr<CaptureGizmo> PianoRoll::ParamEditor::CreateGizmo(CaptureOperation* op, float gizmoScale,
                                                                  TextureAtlasRef img)
{
    // The other methods downcast their gizmos with an unchecked static_cast, so whatever is
    // returned here must be a NoteParamCaptureGizmo.
    return std::make_unique<NoteParamCaptureGizmo>(op, gizmoScale, img);
}

// Places both handles beside the earliest selected note, at the height of its value. Active is
// first reset to whether the handle is being dragged, so each early return below leaves idle
// handles hidden. While either one is dragged nothing is repositioned: the drag methods move
// DisplayPosition themselves and measure from the ParamValue stored here.
void PianoRoll::ParamEditor::UpdateGizmos()
{
    auto* equal = static_cast<NoteParamCaptureGizmo*>(setSelectionValues.Gizmo());
    auto* resize = static_cast<NoteParamCaptureGizmo*>(moveSelectionValues.Gizmo());
    if (!equal || !resize)
        return;
    equal->Active = IsCaptureOperationActive(&setSelectionValues);
    resize->Active = IsCaptureOperationActive(&moveSelectionValues);
    if (!pianoRoll.Track() || equal->Active || resize->Active)
        return;
    const ParameterInfo* param = pianoRoll.NoteParam();
    // One note has nothing to be equal to or to move along with, so the handles need at least two
    // selected notes, and they are not offered in curve mode.
    if (!param || InCurveMode() || pianoRoll.SelectedNotes().Size() < 2)
        return;
    int32_t tickMin = 0, tickMax = 0, noteMin = 0, noteMax = 0;
    PatternNoteIndex locations[4];
    if (!pianoRoll.GetSelectedNotesRange(tickMin, tickMax, noteMin, noteMax, locations))
        return;
    // Slot 0 holds the location of the note that starts first; see GetSelectedNotesRange.
    const Note* earliest = pianoRoll.Track()->GetNoteAt(locations[0]);
    if (!earliest)
        return;
    const float v = earliest->GetParameterValue(param->Id(), pianoRoll.Channel());
    const int32_t r = equal->Radius * 5 / 2;
    const int32_t column = int32_t(pianoRoll.GetViewport().TickToPixelX(tickMin, true)) - 2 * r;
    // The left limit is applied last and wins in a narrow lane. With a radius of 8, r is 20: a
    // first note at pixel 30 gives column -10, which is raised to 16, and the second handle lands
    // r further right at 36.
    const int32_t x = std::max(2 * equal->Radius, std::min(column, Width() - 2 * r));
    const int32_t y = int32_t(ParameterValueToPixelY(v));
    const InstrumentChannel* channel = pianoRoll.Channel();
    const Color color = channel && channel->GetInstrument() ? channel->GetInstrument()->GetColor() : equal->GizmoColor;
    int32_t offset = 0;
    for (NoteParamCaptureGizmo* gizmo : {equal, resize}) {
        gizmo->Active = true;
        gizmo->VirtualPosition = gizmo->DisplayPosition = Point(x + offset, y);
        gizmo->NoteIndex = locations[0];
        gizmo->ParamValue = v;
        gizmo->GizmoColor = color;
        offset = r;
    }
}

// Opens one undo transaction over the patterns that hold selected notes. On false nothing was
// opened, so the caller must leave the notes unchanged.
bool PianoRoll::ParamEditor::BeginSelectionStep()
{
    OstraStudio* app = OstraStudio::StaticInstance;
    UndoRedoManager* undo = app ? app->UndoRedoManager() : nullptr;
    if (!undo || !pianoRoll.Track() || !pianoRoll.NoteParam() || !pianoRoll.AnyNotesSelected())
        return false;
    undo->BeginTransaction(pianoRoll.GetSelectionScopeAndIds());
    return true;
}

// Adds the same delta to each selected note on every pointer move. The delta is the total since
// the drag began, because ParamValue stays fixed meanwhile, so it has to be added to the starting
// values and not to the result of the previous move.
void PianoRoll::ParamEditor::MoveSelectionValues(PointerEventArgs& e, CaptureOperationState state)
{
    OstraStudio* app = OstraStudio::StaticInstance;
    UndoRedoManager* undo = app ? app->UndoRedoManager() : nullptr;
    auto* gizmo = static_cast<NoteParamCaptureGizmo*>(moveSelectionValues.Gizmo());
    const ParameterInfo* param = pianoRoll.NoteParam();
    if (!undo || !gizmo || !param || !pianoRoll.Track())
        return;
    // As if the pointer held the handle's centre.
    const float y = float(e.Y() + captureToGizmoVirtualPos.y);
    const float delta = PixelYToParameterValue(y, false) - gizmo->ParamValue;
    Project& project = *pianoRoll.Song()->Project();
    project.LockPlayerWrite();
    if (state == CaptureOperationState::Starting) {
        if (!BeginSelectionStep()) {
            // The lock is already held at this point, so this exit has to release it.
            project.UnlockPlayerWrite();
            return;
        }
    } else if (undo->HasTransactionInProgress()) {
        // Goes back to the values from the start of the drag before adding the new total. With the
        // handle at 60 and the pointer at 70 and then 75, a note of 40 becomes 50 and then 55;
        // without the restore it would reach 65. It also lets a note that was held at a limit
        // regain its distance to the others when the drag turns back.
        undo->RestoreTransaction();
    }
    // std::clamp needs its lower bound first, so the two limits are ordered below in case a
    // parameter's minimum is the larger number.
    const float lo = param->GetMinValue(nullptr), hi = param->GetMaxValue(nullptr);
    for (Note* note : DistinctSelectedNotes(pianoRoll)) {
        const float value = std::clamp(note->GetParameterValue(param->Id(), pianoRoll.Channel()) + delta,
                                       std::min(lo, hi), std::max(lo, hi));
        // Snapping applies to each note's result and not to the delta, so spacing between notes
        // can change slightly while snapping is on.
        note->SetParameterValue(param->Id(), ParameterValue(SnapParameterValue(value)));
    }
    gizmo->DisplayPosition.y = e.Y() + captureToGizmoDisplayPos.y;
    StampTrack();
    MarkDirty();
    if (state == CaptureOperationState::Ending && undo->HasTransactionInProgress())
        undo->EndTransaction();
}

// Gives all selected notes the value under the pointer. The value is absolute, so unlike
// MoveSelectionValues it needs no restore between moves: each move simply overwrites the last.
void PianoRoll::ParamEditor::SetSelectionValues(PointerEventArgs& e, CaptureOperationState state)
{
    OstraStudio* app = OstraStudio::StaticInstance;
    UndoRedoManager* undo = app ? app->UndoRedoManager() : nullptr;
    auto* gizmo = static_cast<NoteParamCaptureGizmo*>(setSelectionValues.Gizmo());
    const ParameterInfo* param = pianoRoll.NoteParam();
    if (!undo || !gizmo || !param || !pianoRoll.Track())
        return;
    const float value =
        SnapParameterValue(PixelYToParameterValue(float(e.Y() + captureToGizmoVirtualPos.y), true));
    if (state == CaptureOperationState::Starting && !BeginSelectionStep())
        return;
    Project& project = *pianoRoll.Song()->Project();
    project.LockPlayerWrite();
    for (Note* note : DistinctSelectedNotes(pianoRoll))
        note->SetParameterValue(param->Id(), ParameterValue(value));
    gizmo->DisplayPosition.y = e.Y() + captureToGizmoDisplayPos.y;
    StampTrack();
    MarkDirty();
    // The final pointer position is applied before the transaction closes, so the whole drag is
    // one undo step.
    if (state == CaptureOperationState::Ending && undo->HasTransactionInProgress())
        undo->EndTransaction();
}

void PianoRoll::ParamEditor::EnterValue()
{
    const ParameterInfo* param = pianoRoll.NoteParam();
    if (!param || !pianoRoll.Track() || !pianoRoll.AnyNotesSelected() || !ParentWindow())
        return;
    // The dialog starts from the first entry of the selection, whose value the other notes need
    // not share. front() is valid because AnyNotesSelected was checked above.
    const Note* first = pianoRoll.Track()->GetNoteAt(pianoRoll.SelectedNotes().Entries().front().first);
    if (!first)
        return;
    const StringFormatter& format = param->Formatter() ? *param->Formatter() : StringFormatters::FloatFormatterAuto;
    valueDialog = std::make_unique<ValueInputDialog>(*ParentWindow(), param->LocalizedName(),
                                                     first->GetParameterValue(param->Id(), pianoRoll.Channel()),
                                                     param->GetMinValue(nullptr), param->GetMaxValue(nullptr), format);
    // The answer comes later through the callback, so the dialog is kept in a member and not in a
    // local.
    valueDialog->ShowDialogAsync([this](DialogResult result) {
        if (result == DialogResult::OK && valueDialog)
            ApplyEnteredValue(valueDialog->GetValue());
    });
}

// Looks up the parameter and selection again, since either may have changed while the dialog was
// open. The typed value is clamped to the parameter's range but not snapped, so it is stored as
// precisely as it was entered.
void PianoRoll::ParamEditor::ApplyEnteredValue(float value)
{
    const ParameterInfo* param = pianoRoll.NoteParam();
    OstraStudio* app = OstraStudio::StaticInstance;
    UndoRedoManager* undo = app ? app->UndoRedoManager() : nullptr;
    if (!param || !undo || !BeginSelectionStep())
        return;
    const float lo = param->GetMinValue(nullptr), hi = param->GetMaxValue(nullptr);
    value = std::clamp(value, std::min(lo, hi), std::max(lo, hi));
    pianoRoll.Song()->Project()->LockPlayerWrite();
    for (Note* note : DistinctSelectedNotes(pianoRoll))
        note->SetParameterValue(param->Id(), ParameterValue(value));
    StampTrack();
    undo->EndTransaction();
    MarkDirty();
}

} // namespace ostra
