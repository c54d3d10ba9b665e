#pragma once
#include "model/Track.h"
#include "platform/localization/LocalizedTexts.h"

namespace ostra {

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
    // Drops per-note values and curves of parameters the channel no longer
    // lists from every note of every pattern.
    void RemoveUnusedPerNoteParameters();
};

} // namespace ostra
