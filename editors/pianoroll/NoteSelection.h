#pragma once
// The selected notes of the piano roll: note locations with a value each,
// iterated in the order they were added (the first is the first selected).
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "model/song/PatternNoteIndex.h"

namespace ostra {

class NoteSelection {
public:
    using Entry = std::pair<PatternNoteIndex, int32_t>;

    bool Empty() const { return entries.empty(); }
    int32_t Size() const { return int32_t(entries.size()); }
    bool Contains(PatternNoteIndex location) const { return positions.count(Key(location)) != 0; }
    // Does nothing when the location is already selected.
    void Add(PatternNoteIndex location, int32_t value = 0);
    void Remove(PatternNoteIndex location);
    void Clear();
    const std::vector<Entry>& Entries() const { return entries; }

private:
    static std::pair<int32_t, int32_t> Key(PatternNoteIndex l) { return {l.PatternInstanceIndex, l.NoteIndex}; }

    std::vector<Entry> entries;
    std::map<std::pair<int32_t, int32_t>, size_t> positions;
};

} // namespace ostra
