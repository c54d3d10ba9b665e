/*
 * Turns the snap switch, the chosen preset and the Alt key into snapped ticks and step sizes for
 * the editor.
 */
#include <algorithm>

#include "editors/frame/EditorUtils.h"
#include "editors/frame/SnapPreset.h"
#include "editors/pianoroll/PianoRoll.h"
#include "model/song/Song.h"

namespace ostra {

bool PianoRoll::AltHeld() const
{
    return ParentWindow() && HasModifier(GetModifierKeys(), ModifierKeys::Alt);
}

// Clamping keeps the stored index inside the preset table, which the lookups below index without a
// check.
void PianoRoll::SetSnapPresetIndex(int32_t index) { snapPreset = std::clamp(index, 0, SnapPreset::Count - 1); }

int32_t PianoRoll::SnapTick(int32_t tick, SnapMode mode) const
{
    const ostra::Song* song = Song();
    // Alt bypasses the grid.
    if (!song || !snapTickEnabled || AltHeld() || mode == SnapMode::Off)
        return tick;
    return EditorUtils::SnapTick(*song, tick, SnapPreset::Presets[size_t(snapPreset)], mode);
}

int32_t PianoRoll::GetSnapSizeAtTick(int32_t tick) const
{
    const ostra::Song* song = Song();
    // One tick rather than zero, so a move by this step, as in TranslateNotes, still shifts the
    // notes.
    if (!song || !snapTickEnabled || AltHeld())
        return 1;
    return EditorUtils::GetSnapSizeAtTick(*song, tick, SnapPreset::Presets[size_t(snapPreset)]);
}

} // namespace ostra
