/*
 * Holds a pattern's notes with the edits and searches that work on them. Notes gives a read-only
 * list, but the notes themselves can be changed through its pointers; after changing a tick or
 * value that way, call SortNotes before the next search or insertion.
 */
#pragma once
// A pattern of notes, kept sorted by tick then value; two notes may share
// both.
#include <memory>
#include <vector>

#include "model/song/Note.h"
#include "model/song/Pattern.h"

namespace ostra {

class PianoRollPattern : public Pattern {
public:
    PianoRollPattern() = default;
    PianoRollPattern(ostra::Track* track, int32_t id, int32_t nameIndex) : Pattern(track, id, nameIndex) {}

    const std::vector<std::unique_ptr<Note>>& Notes() const { return notes_; }

    int32_t AddNote(std::unique_ptr<Note> note);
    // Stored unchecked, as given.
    int32_t CreateNote(int32_t value, int32_t tick, int32_t duration);
    int32_t FindNoteIndex(const Note& note) const;
    void DeleteNote(const Note* note);
    void DeleteNoteAt(int32_t index);
    void SortNotes();
    bool GetMinMaxNoteValue(int32_t& min, int32_t& max) const;
    Note* FindNotePlayingAt(int32_t tick, int32_t value, int32_t& index) const;
    Note* FindNoteAt(int32_t tick, int32_t value, int32_t& index) const;
    void RemoveDuplicatedNotes();

    Pattern* Clone(ostra::Track& target) const override;
    int32_t GetComparisonHash(bool minimal, ProjectBufferFlags flags) override;
    void Serialize(ProjectBuffer& buffer) override;

private:
    int SearchTickAndValue(int32_t tick, int32_t value, bool& found) const;

    // Held by pointer, so a note's address survives insertions and sorting until that note is
    // erased.
    std::vector<std::unique_ptr<Note>> notes_;
};

} // namespace ostra
