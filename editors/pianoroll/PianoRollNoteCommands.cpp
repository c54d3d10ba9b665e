// The group commands on notes arrive with the next step of the editor; the
// grid and the menus already call them, so each says it did nothing.
#include <string>

#include "editors/pianoroll/PianoRoll.h"
#include "platform/log/Log.h"

namespace ostra {

void PianoRoll::NotImplementedYet(const char* command) const
{
    Log::LogMessage(LogSeverity::Warning, std::string("PianoRoll: ") + command + " is not available yet");
}

bool PianoRoll::CanPaste() const { return false; }
void PianoRoll::Copy() { NotImplementedYet("Copy"); }
void PianoRoll::Cut() { NotImplementedYet("Cut"); }
void PianoRoll::Paste() { NotImplementedYet("Paste"); }
void PianoRoll::Delete() { NotImplementedYet("Delete"); }
void PianoRoll::MoveSelectedNotes(int32_t, int32_t, NoteActionHint, bool, bool)
{
    NotImplementedYet("MoveSelectedNotes");
}
void PianoRoll::TransposeNotes(int32_t) { NotImplementedYet("TransposeNotes"); }
void PianoRoll::TranslateNotes(bool, bool) { NotImplementedYet("TranslateNotes"); }
void PianoRoll::DeleteSelectedNotes(bool, bool) { NotImplementedYet("DeleteSelectedNotes"); }
void PianoRoll::DeleteSingleNote(PatternNoteIndex) { NotImplementedYet("DeleteSingleNote"); }
void PianoRoll::ToggleNoteAttack(PatternNoteIndex, bool) { NotImplementedYet("ToggleNoteAttack"); }
void PianoRoll::ToggleArpeggio(PatternNoteIndex, bool) { NotImplementedYet("ToggleArpeggio"); }
void PianoRoll::ToggleManualRelease(PatternNoteIndex, bool) { NotImplementedYet("ToggleManualRelease"); }
void PianoRoll::SetSlideNote(PatternNoteIndex, bool, int32_t) { NotImplementedYet("SetSlideNote"); }

} // namespace ostra
