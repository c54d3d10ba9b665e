/*
 * Hashes, prints and serializes the position of a note in a track. The hash combines the same two
 * fields that equality compares, so equal indices hash alike.
 */
#include "model/song/PatternNoteIndex.h"

#include "model/project/ProjectBuffer.h"
#include "platform/Utils.h"

namespace ostra {

int PatternNoteIndex::GetHashCode() const
{
    return Utils::HashCombine(PatternInstanceIndex, NoteIndex);
}

std::string PatternNoteIndex::ToString() const
{
    return "PatternInstanceIndex=" + std::to_string(PatternInstanceIndex) + ", NoteIndex=" + std::to_string(NoteIndex);
}

void PatternNoteIndex::Serialize(ProjectBuffer& buffer)
{
    buffer.Serialize(PatternInstanceIndex);
    buffer.Serialize(NoteIndex);
}

} // namespace ostra
