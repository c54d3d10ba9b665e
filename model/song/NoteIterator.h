#pragma once
// Walks the notes of a piano-roll track that start inside a window of song
// ticks, across its instances: first the notes carried from earlier
// instances that still sound at the window's start (when asked for), then
// the notes of each instance in instance order and pattern order. It holds
// indices into the live track, so it is valid only while the track does not
// change.
#include <cstdint>

#include "model/song/NoteIteratorFlags.h"
#include "model/song/PatternNoteIndex.h"

namespace ostra {

class Note;
class PianoRollTrack;

class NoteIterator {
public:
    NoteIterator(PianoRollTrack& track, int32_t tickStart, int32_t tickEnd, NoteIteratorFlags flags);

    bool Done() const { return noteIndex_ < 0; }
    void MarkDone() { noteIndex_ = -1; }
    ostra::Note* Note() const;
    // Where the current note lives; (-1, -1) when done.
    ostra::PatternNoteIndex Index() const;
    // The raw cursor: while carried notes are reported it names a position
    // in an instance's cache, not a note, so users read Index.
    int32_t PatternInstanceIndex() const { return instanceIndex_; }
    int32_t NoteIndex() const { return noteIndex_; }
    ostra::PatternNoteIndex PatternNoteIndex() const { return {instanceIndex_, noteIndex_}; }
    bool Next();
    // Song tick at which the current note starts; 0 when done.
    int32_t Tick() const;
    int32_t Bar() const;

private:
    bool FindNextLongNote();
    bool FindNextNote();
    int32_t NoteEnd(const ostra::Note& note, int32_t start) const;

    PianoRollTrack* track_;
    int32_t instanceIndex_ = -1;
    int32_t noteIndex_ = -1;
    int32_t instanceIndexStart_ = -1;
    int32_t tickStart_;
    int32_t tickEnd_;
    bool includeStartOverlap_;
    bool includeSlideExtensions_;
    bool longNotes_ = false;
};

} // namespace ostra
