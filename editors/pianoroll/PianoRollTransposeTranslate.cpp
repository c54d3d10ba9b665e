// The editor's note keys: Up and Down transpose the selected notes by a
// semitone (an octave with Ctrl), Right and Left move them by one snap step
// (four with Ctrl); the select-all shortcut selects every note, and the snap
// shortcuts switch snapping or choose a snap preset.
#include "editors/frame/EditorUtils.h"
#include "editors/frame/ShortcutMatch.h"
#include "editors/pianoroll/PianoRoll.h"
#include "model/project/Project.h"
#include "model/song/PianoRollTrack.h"
#include "model/song/Song.h"
#include "platform/settings/Settings.h"

namespace ostra {

void PianoRoll::TransposeNotes(int32_t deltaValue)
{
    if (!track || !AnyNotesSelected())
        return;
    Song()->Project()->LockPlayerWrite();
    MoveSelectedNotes(0, deltaValue, NoteActionHint::Transpose, false, true);
    UnlockPlayerWriteStampingTrack();
}

void PianoRoll::TranslateNotes(bool right, bool large)
{
    if (!track || !AnyNotesSelected())
        return;
    const int32_t step = GetSnapSizeAtTick(track->GetPatternInstanceStartTick(GetSelectionMinPatternInstanceIndex()));
    Song()->Project()->LockPlayerWrite();
    MoveSelectedNotes((large ? 4 : 1) * (right ? 1 : -1) * step, 0, NoteActionHint::Translate, false, true);
    UnlockPlayerWriteStampingTrack();
}

bool PianoRoll::HandleNoteKeys(KeyEventArgs& e)
{
    if (!IsKeyboardFocusEditor())
        return false;
    if (AnyNotesSelected() && HandleArrowKey(e))
        return true;
    if (Settings::SelectAllShortcut && ShortcutMatches(*Settings::SelectAllShortcut, e)) {
        SelectAll();
    } else if (Settings::SnapBeatToggleShortcut && ShortcutMatches(*Settings::SnapBeatToggleShortcut, e)) {
        SetSnapTickEnabled(!SnapTickEnabled());
    } else if (const int32_t preset = EditorUtils::MatchesSnapPresetShortcut(e); preset >= 0) {
        SetSnapPresetIndex(preset);
    } else {
        return false;
    }
    e.MarkHandled();
    return true;
}

bool PianoRoll::HandleArrowKey(KeyEventArgs& e)
{
    const bool ctrl = HasModifier(e.Modifiers(), ModifierKeys::Control);
    switch (e.Key()) {
    case Keys::Right:
        TranslateNotes(true, ctrl);
        break;
    case Keys::Left:
        TranslateNotes(false, ctrl);
        break;
    case Keys::Down:
        TransposeNotes(ctrl ? -12 : -1);
        break;
    case Keys::Up:
        TransposeNotes(ctrl ? 12 : 1);
        break;
    default:
        return false;
    }
    e.MarkHandled();
    return true;
}

} // namespace ostra
