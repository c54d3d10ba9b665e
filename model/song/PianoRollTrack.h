#pragma once
#include <vector>

#include "model/song/NoteIteratorFlags.h"
#include "model/song/PatternNoteIndex.h"
#include "model/song/Track.h"
#include "platform/localization/LocalizedTexts.h"

namespace ostra {

class Note;
class NoteIterator;
class PianoRollPattern;

// An instrument channel's track of notes.
class PianoRollTrack : public Track {
public:
    static inline LocalizedString TrackNameLabel;
    static const LocalizedTexts Texts;

    using Track::Track;
    HashName TypeName() const override;
    std::string LocalizedName() const override;
    bool IsPatternCompatible(const Pattern& pattern) const override;
    // No notes, or the first starts at or after the instance's end.
    bool IsPatternInstanceEmpty(int32_t index) const override;
    Pattern* CreatePattern() override;
    PianoRollPattern* CreatePianoRollPattern();
    std::unique_ptr<CumulativeCache> CreateCumulativeCache() const override;
    void UpdateCumulativeCache(int32_t index) override;
    CumulativeCache* ValidateCumulativeCacheEntry(int32_t index) override;
    // Notes still sounding at the end of an instance (filled on demand);
    // none for an index outside the track.
    const std::vector<PatternNoteIndex>& GetCachedLongNotes(int32_t index);
    Note* GetNoteAt(PatternNoteIndex index) const;
    Note* GetNoteAt(PatternNoteIndex index, int32_t& instanceStartTick) const;
    // The note of that pitch starting exactly at the song tick.
    Note* FindNoteAt(int32_t tick, int32_t value, PatternNoteIndex& index) const;
    // The note of that pitch sounding at the song tick, from its own instance
    // or carried from an earlier one (slide extensions not counted).
    Note* FindNotePlayingAt(int32_t tick, int32_t value, PatternNoteIndex& index, int32_t& noteStartTick);
    Note* FindLongNoteExtendingAt(int32_t tick, int32_t value, PatternNoteIndex& index, int32_t& noteStartTick,
                                  int32_t instanceIndex);
    NoteIterator GetNoteIterator(int32_t tickStart, int32_t tickEnd, NoteIteratorFlags flags);
    // Drops per-note values and curves of parameters the channel no longer
    // lists from every note of every pattern.
    void RemoveUnusedPerNoteParameters();

private:
    void FillLongNotes(int32_t index);
};

} // namespace ostra
