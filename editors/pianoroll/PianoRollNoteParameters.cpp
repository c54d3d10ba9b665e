// Which of the channel's per-note parameters the lane shows, and the value
// type (fixed, stepped curve, smooth curve) of the selected notes.
#include <algorithm>

#include "app/OstraStudio.h"
#include "editors/pianoroll/PianoRoll.h"
#include "model/parameters/ParameterFlags.h"
#include "model/parameters/ParameterInfo.h"
#include "model/project/Project.h"
#include "model/project/UndoRedoManager.h"
#include "model/song/InstrumentChannel.h"
#include "model/song/Note.h"
#include "model/song/NoteParameterCurve.h"
#include "model/song/PianoRollTrack.h"
#include "model/song/Song.h"

namespace ostra {

// Rebuilds the list from the channel and keeps the shown parameter if the new list still has it.
// Otherwise the first one is shown, or the lane is closed when the list is empty. Without a track
// the old list stays.
void PianoRoll::UpdateNoteParameterList()
{
    InstrumentChannel* channel = Channel();
    if (!track)
        return;
    noteParamsList.clear();
    noteParamStrings.clear();
    // The id is kept, not the pointer, because the new channel may describe the same parameter by
    // another object. 0 stands for no parameter.
    const int32_t currentId = noteParam ? noteParam->Id() : 0;
    noteParam = nullptr;
    if (channel)
        for (const ControllerParamId& pair : channel->PerNoteParameters()) {
            const ParameterInfo* description = channel->FindControllerParameter(pair);
            if (!description)
                continue;
            // Several controller ids may lead to the same parameter, which is listed once.
            const bool listed = std::any_of(noteParamsList.begin(), noteParamsList.end(),
                                            [&](const ParameterInfo* p) { return p->Id() == description->Id(); });
            if (listed)
                continue;
            // Both lists grow together, so one index fits the parameter and its name.
            noteParamsList.push_back(description);
            noteParamStrings.push_back(description->LocalizedName());
        }
    if (currentId != 0) {
        const auto same = std::find_if(noteParamsList.begin(), noteParamsList.end(),
                                       [currentId](const ParameterInfo* p) { return p->Id() == currentId; });
        noteParam = same != noteParamsList.end() ? *same : nullptr;
    }
    if (noteParam)
        return;
    if (noteParamsList.empty())
        ShowNoteParameterEditor(false);
    else
        noteParam = noteParamsList.front();
}

int32_t PianoRoll::GetNoteParameterIndex() const
{
    if (!noteParam)
        return -1;
    for (size_t i = 0; i < noteParamsList.size(); i++)
        if (noteParamsList[i]->Id() == noteParam->Id())
            return int32_t(i);
    return -1;
}

// An index outside the list clears the shown parameter instead of keeping the old one, and the
// false result tells SetNoteParameterId to close the lane.
bool PianoRoll::SetNoteParameterIndex(int32_t index)
{
    const bool inside = index >= 0 && index < int32_t(noteParamsList.size());
    noteParam = inside ? noteParamsList[size_t(index)] : nullptr;
    MarkDirty();
    return inside;
}

// Id 0 asks for the first parameter. An id that is not listed leaves the index at -1, which clears
// the parameter and closes the lane, and so does id 0 on an empty list.
void PianoRoll::SetNoteParameterId(int32_t id)
{
    int32_t index = id == 0 ? 0 : -1;
    for (size_t i = 0; id != 0 && i < noteParamsList.size(); i++)
        if (noteParamsList[i]->Id() == id)
            index = int32_t(i);
    if (!SetNoteParameterIndex(index))
        ShowNoteParameterEditor(false);
}

void PianoRoll::ShowNoteParameterEditor(bool show)
{
    if (showNoteParams == show)
        return;
    showNoteParams = show;
    UpdateLayout();
    MarkDirty();
}

void PianoRoll::SetParamCurveEditMode(bool on)
{
    paramCurveEditMode = on;
    MarkDirty();
}

// The track, the parameter and its curve flag are needed in any case; the arguments add
// conditions. Even with all three false at least one note must be selected.
bool PianoRoll::CanEditPerNoteParameterCurve(bool requireEditMode, bool requireCurve, bool requireSingle) const
{
    if (!track || !noteParam || !noteParam->HasFlag(ParameterFlags::PerNoteParameterAllowCurve))
        return false;
    const bool selected = requireSingle ? selectedNotes.Size() == 1 : !selectedNotes.Empty();
    const bool editable = requireEditMode ? selected && paramCurveEditMode : selected;
    return requireCurve ? editable && GetNoteParameterValueType() > 0 : editable;
}

// The first selected note answers for the whole selection: 0 without a curve or with an empty one,
// 1 for a stepped and 2 for an interpolated curve.
int32_t PianoRoll::GetNoteParameterValueType() const
{
    if (selectedNotes.Empty() || !track || !noteParam)
        return 0;
    Note* note = track->GetNoteAt(selectedNotes.Entries().front().first);
    const NoteParameterCurve* curve = note ? note->GetParameterCurve(noteParam->Id(), false, Channel()) : nullptr;
    if (!curve || curve->Vertices.empty())
        return 0;
    return curve->Interpolated ? 2 : 1;
}

void PianoRoll::SetNoteParameterValueType(int32_t type)
{
    OstraStudio* app = OstraStudio::StaticInstance;
    UndoRedoManager* undo = app ? app->UndoRedoManager() : nullptr;
    if (!CanEditPerNoteParameterCurve(false, false, false) || !undo || !Song() || !Song()->Project())
        return;
    const auto& entries = selectedNotes.Entries();
    // One note needs only its pattern in the undo step; several may lie in different patterns, so
    // the track is covered.
    if (entries.size() == 1) {
        const auto& instance = track->PatternInstances()[size_t(entries.front().first.PatternInstanceIndex)];
        undo->BeginTransaction(TransactionScope::Pattern, instance.Pattern->Id());
    } else {
        undo->BeginTransaction(TransactionScope::Track, track->Id());
    }
    Project& project = *Song()->Project();
    project.LockPlayerWrite();
    for (const auto& [location, value] : entries) {
        Note* note = track->GetNoteAt(location);
        if (!note)
            continue;
        // Type 0 removes the curve. Types 1 and 2 differ only in the Interpolated flag, so
        // switching between them here leaves the vertices alone.
        if (type == 0)
            note->ClearParameterCurve(noteParam->Id());
        else if (NoteParameterCurve* curve = note->GetParameterCurve(noteParam->Id(), true, Channel()))
            curve->Interpolated = type == 2;
    }
    // The version is raised as the lock is released, so the player notices that the track changed.
    project.UnlockPlayerWrite([this] { track->IncrementPlayerVersion(); });
    undo->EndTransaction();
    MarkDirty();
}

void PianoRoll::SetNoteActiveParameterValue(Note& note, float value) const
{
    if (!noteParam)
        return;
    const float min = noteParam->GetMinValue(nullptr);
    const float max = noteParam->GetMaxValue(nullptr);
    // Keep this order: the call is given the new value but not the old one, which the note still
    // holds until the next line replaces it.
    note.ApplyDeltaToCurve(noteParam->Id(), value, min, max);
    note.SetParameterValue(noteParam->Id(), ParameterValue(value));
}

} // namespace ostra
