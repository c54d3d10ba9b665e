#pragma once
// Names one note of a track: an instance index and an index into that
// instance's pattern's notes.
#include <cstdint>
#include <string>

namespace ostra {

class ProjectBuffer;

struct PatternNoteIndex {
    int32_t PatternInstanceIndex = -1;
    int32_t NoteIndex = -1;

    static const PatternNoteIndex Invalid;

    constexpr PatternNoteIndex() = default;
    constexpr PatternNoteIndex(int32_t instanceIndex, int32_t noteIndex)
        : PatternInstanceIndex(instanceIndex), NoteIndex(noteIndex)
    {
    }

    bool IsValid() const { return PatternInstanceIndex >= 0 && NoteIndex >= 0; }
    friend bool operator==(const PatternNoteIndex&, const PatternNoteIndex&) = default;
    int GetHashCode() const;
    std::string ToString() const;
    void Serialize(ProjectBuffer& buffer);
};

inline constexpr PatternNoteIndex PatternNoteIndex::Invalid{-1, -1};

} // namespace ostra
