/*
 * Supplies what is particular to a piano-roll track: its pattern type, its emptiness test and the
 * cache of notes that sound past each instance's end. The cache is a chain, since an instance's
 * list is built from the list before it, so UpdateCumulativeCache fills entries in ascending order
 * from the first stale one.
 */
#include "model/song/PianoRollTrack.h"

#include <algorithm>
#include <set>

#include "model/song/InstrumentChannel.h"
#include "model/song/PianoRollCumulativeCache.h"
#include "model/song/PianoRollPattern.h"
#include "model/song/TrackPatternFactory.h"
#include "model/song/TrackType.h"

namespace ostra {

const LocalizedTexts PianoRollTrack::Texts{"PianoRollTrack", {{"TrackNameLabel", &TrackNameLabel}}};

HashName PianoRollTrack::TypeName() const
{
    return TrackType::PianoRoll;
}

// The index counts from zero and the label from one.
std::string PianoRollTrack::LocalizedName() const
{
    return TrackNameLabel.Format(IndexInChannel() + 1);
}

// Only the exact type is accepted; the static_casts on instance patterns in this class depend on
// that.
bool PianoRollTrack::IsPatternCompatible(const Pattern& pattern) const
{
    return typeid(pattern) == typeid(PianoRollPattern);
}

bool PianoRollTrack::IsPatternInstanceEmpty(int32_t index) const
{
    const PatternInstance& instance = PatternInstances().at(size_t(index));
    const auto* pattern = static_cast<const PianoRollPattern*>(instance.Pattern);
    if (!pattern || pattern->Notes().empty())
        return true;
    // The first note has the lowest tick, so it decides for all: in an instance 480 ticks long, a
    // first note at 480 means nothing is played.
    return pattern->Notes().front()->Tick() >= GetPatternInstanceLengthInTick(index);
}

Pattern* PianoRollTrack::CreatePattern()
{
    return CreatePianoRollPattern();
}

PianoRollPattern* PianoRollTrack::CreatePianoRollPattern()
{
    return AddNewPattern<PianoRollPattern>();
}

std::unique_ptr<CumulativeCache> PianoRollTrack::CreateCumulativeCache() const
{
    return std::make_unique<PianoRollCumulativeCache>();
}

void PianoRollTrack::UpdateCumulativeCache(int32_t index)
{
    const int32_t last = std::min(index, int32_t(PatternInstances().size()) - 1);
    // With entries valid through 2 and a request for 5, this fills 3, 4 and 5. A maximum of -1
    // starts at 0.
    for (int32_t i = std::max(MaxValidCachePatternIndex() + 1, 0); i <= last; ++i)
        FillLongNotes(i);
    SetMaxValidCachePatternIndex(index);
}

// Slide extensions always count here: whether a query counts them is decided
// when it reads the list.
void PianoRollTrack::FillLongNotes(int32_t index)
{
    auto& instances = PatternInstances();
    auto& cache = static_cast<PianoRollCumulativeCache&>(*instances[size_t(index)].Cache);
    const int32_t instanceStart = GetPatternInstanceStartTick(index);
    const int32_t instanceLength = GetPatternInstanceLengthInTick(index);
    cache.LastNotes.clear();
    if (index > 0) {
        const auto& previous = static_cast<const PianoRollCumulativeCache&>(*instances[size_t(index - 1)].Cache);
        // Entries are copied unchanged, so a note spanning several instances still resolves
        // through the instance that placed it.
        for (const PatternNoteIndex& carried : previous.LastNotes) {
            int32_t start = 0;
            const Note* note = GetNoteAt(carried, start);
            if (note && start + note->TickEnd() + note->SlideExtension() >= instanceStart + instanceLength)
                cache.LastNotes.push_back(carried);
        }
    }
    const auto* pattern = static_cast<const PianoRollPattern*>(instances[size_t(index)].Pattern);
    // Without a pattern the instance still passes on the notes it received.
    if (!pattern)
        return;
    const auto& notes = pattern->Notes();
    // Ticks here are relative to the instance. With a length of 480, a note from 400 to 500 is
    // carried, while one at 480 is not played and ends the loop, as later notes start no earlier.
    for (size_t j = 0; j < notes.size() && notes[j]->Tick() < instanceLength; ++j)
        if (notes[j]->TickEnd() + notes[j]->SlideExtension() > instanceLength)
            cache.LastNotes.emplace_back(index, int32_t(j));
}

CumulativeCache* PianoRollTrack::ValidateCumulativeCacheEntry(int32_t index)
{
    return PatternInstances().at(size_t(index)).Cache.get();
}

// If the channel is not an InstrumentChannel, the set stays empty and notes are cleared against an
// empty set.
void PianoRollTrack::RemoveUnusedPerNoteParameters()
{
    std::set<int32_t> used;
    if (const auto* channel = dynamic_cast<const InstrumentChannel*>(GetChannel()))
        for (const ControllerParamId& pair : channel->PerNoteParameters())
            used.insert(pair.ParamId);
    // Walks the patterns rather than their instances, so each is handled once, even when placed
    // several times or not at all.
    for (const auto& pattern : Patterns())
        if (auto* notes = pattern->AsPianoRoll())
            for (const auto& note : notes->Notes())
                note->ClearUnusedValues(used);
}

} // namespace ostra
