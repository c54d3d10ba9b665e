/*
 * Reads held keys, key texts and key colours for drawing, and falls back to empty results when
 * there is no application instance or instrument.
 */
#include "editors/pianoroll/KeyboardReadback.h"

#include <algorithm>

#include "app/OstraStudio.h"
#include "model/instruments/Instrument.h"

namespace ostra {

bool HeldKeys::Contains(int32_t noteValue) const
{
    return std::find(notes.begin(), notes.begin() + count, noteValue) != notes.begin() + count;
}

HeldKeys ReadHeldKeys()
{
    HeldKeys held;
    // The count is clamped to the array's 12 slots, so Contains cannot search past its end.
    if (OstraStudio* app = OstraStudio::StaticInstance)
        held.count = std::clamp(app->GetPlayingNotes(held.notes), 0, int32_t(held.notes.size()));
    return held;
}

bool ComputerKeyTextsShown()
{
    OstraStudio* app = OstraStudio::StaticInstance;
    return app && app->IsQwertyPianoEnabled();
}

std::optional<std::string> ComputerKeyText(int32_t noteValue)
{
    if (!ComputerKeyTextsShown())
        return std::nullopt;
    return OstraStudio::StaticInstance->GetRecordingKeyString(noteValue);
}

bool ReadKeyColors(const Instrument* instrument, std::span<Color, 120> colors)
{
    // Cleared first, so no colour from an earlier read survives in the caller's span.
    std::fill(colors.begin(), colors.end(), Color());
    return instrument && instrument->GetKeyColors(colors);
}

} // namespace ostra
