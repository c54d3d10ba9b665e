// The computer keyboard as a three-octave piano.
#include <algorithm>

#include "app/OstraStudio.h"
#include "controls/events/KeyEventArgs.h"
#include "platform/settings/Settings.h"

namespace ostra {

namespace {

// One hour, so in practice it is the key release that ends a note.
constexpr float HeldNoteSeconds = 3600.0f;
constexpr int32_t MaxRecordingOctave = 8;

// The first note shortcut with a binding of exactly this key and these
// modifiers, the first binding tested before the second.
int FindQwertyNoteIndex(const KeyEventArgs& e)
{
    for (int i = 0; i < Settings::NumQwertyNoteShortcuts; ++i) {
        const Shortcut* shortcut = Settings::QwertyNoteShortcuts[size_t(i)];
        if (shortcut && (shortcut->Matches(e, 0) || shortcut->Matches(e, 1)))
            return i;
    }
    return -1;
}

} // namespace

// Returns true for a key that belongs to the piano, even when nothing is played, so that the
// caller can treat it as handled. Key repeats are swallowed, otherwise a held key would start its
// note again and again.
bool OstraStudio::HandleQwertyPianoKey(KeyEventArgs& e, bool keyDown, bool repeat)
{
    const int index = FindQwertyNoteIndex(e);
    if (index < 0)
        return false;
    if (keyDown && repeat)
        return true;
    const int key = static_cast<int>(e.Key());
    if (keyDown) {
        // With octave 3, the shortcut at index 4 gives 4 + 36 = 40. Results outside the playable
        // range are moved to its nearest end, so several keys can share a note there.
        const int32_t note =
            std::clamp(index + 12 * baseRecordingOctave, OstraStudio::MinPlayableNote, OstraStudio::MaxPlayableNote);
        // The note is remembered under its key, so the release stops the note that was started and
        // need not work it out again from the octave.
        heldQwertyNotes[key] = note;
        PlayInstrumentNote(note, nullptr, HeldNoteSeconds);
        return true;
    }
    const auto held = heldQwertyNotes.find(key);
    // There is no entry when the octave was changed while the key was down; the release is then
    // handled without stopping anything.
    if (held != heldQwertyNotes.end()) {
        const int32_t note = held->second;
        heldQwertyNotes.erase(held);
        StopOrReleaseIntrumentNote(note, nullptr);
    }
    return true;
}

void OstraStudio::ChangeQwertyOctave(int32_t delta)
{
    // At octave 8 a step up stays at 8, but held notes are still stopped. The map is emptied with
    // them, so later key releases find nothing to stop.
    baseRecordingOctave = std::clamp(baseRecordingOctave + delta, 0, MaxRecordingOctave);
    MarkWindowDirty();
    StopAllInstrumentNotes(false);
    heldQwertyNotes.clear();
}

void OstraStudio::ToggleQwertyPiano()
{
    qwertyPiano = !qwertyPiano;
    MarkWindowDirty();
}

std::optional<std::string> OstraStudio::GetRecordingKeyString(int32_t noteValue) const
{
    // The reverse of the sum in HandleQwertyPianoKey: with octave 3, note 40 gives shortcut 4,
    // while note 35 gives -1 and has no key.
    const int32_t index = noteValue - 12 * baseRecordingOctave;
    if (index < 0 || index >= Settings::NumQwertyNoteShortcuts)
        return std::nullopt;
    const Shortcut* shortcut = Settings::QwertyNoteShortcuts[size_t(index)];
    if (!shortcut)
        return std::nullopt;
    const bool first = shortcut->IsShortcutValid(0);
    const bool second = shortcut->IsShortcutValid(1);
    // Both bindings are shown, with three spaces between them; with one valid binding only that
    // one is shown.
    if (first && second)
        return shortcut->ToDisplayString(0) + "   " + shortcut->ToDisplayString(1);
    if (first)
        return shortcut->ToDisplayString(0);
    if (second)
        return shortcut->ToDisplayString(1);
    return std::nullopt;
}

} // namespace ostra
