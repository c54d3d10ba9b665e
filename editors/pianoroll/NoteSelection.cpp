/*
 * Keeps entries in the order they were added, with a map from location to vector index beside
 * them, so lookups need no scan.
 */
#include "editors/pianoroll/NoteSelection.h"

namespace ostra {

void NoteSelection::Add(PatternNoteIndex location, int32_t value)
{
    if (positions.emplace(Key(location), entries.size()).second)
        entries.emplace_back(location, value);
}

void NoteSelection::Remove(PatternNoteIndex location)
{
    auto found = positions.find(Key(location));
    if (found == positions.end())
        return;
    entries.erase(entries.begin() + std::ptrdiff_t(found->second));
    // Erasing shifts the later entries down by one, so the stored indices are rebuilt.
    positions.clear();
    for (size_t i = 0; i < entries.size(); i++)
        positions.emplace(Key(entries[i].first), i);
}

void NoteSelection::Clear()
{
    entries.clear();
    positions.clear();
}

} // namespace ostra
