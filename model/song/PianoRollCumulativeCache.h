#pragma once
#include <vector>

#include "model/base/CumulativeCache.h"
#include "model/song/PatternNoteIndex.h"

namespace ostra {

// The notes still sounding at the end of a piano-roll instance: its own notes
// reaching past its end and notes carried from earlier instances, each named
// by the instance that placed it.
class PianoRollCumulativeCache : public CumulativeCache {
public:
    std::vector<PatternNoteIndex> LastNotes;

    void CopyFrom(const CumulativeCache& other) override
    {
        LastNotes = static_cast<const PianoRollCumulativeCache&>(other).LastNotes;
    }
    bool IsEqual(const CumulativeCache& other) const override
    {
        const auto* same = dynamic_cast<const PianoRollCumulativeCache*>(&other);
        return same && same->LastNotes == LastNotes;
    }
    void Invalidate() override { LastNotes.clear(); }
};

} // namespace ostra
